# Installs the Debian packages given as arguments when any is missing
# (with sudo when not root). Sourced by the run and test commands.
tamsel_require_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installation des paquets manquants : ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and testing the Linux program needs.
TAMSEL_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev qt6-base-dev libxcb1-dev pdftk-java poppler-utils
                       python3 python3-fonttools fonts-dejavu-core fonts-dejavu-extra xvfb xdotool)
