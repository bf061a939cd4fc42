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
    # 32-bit packages (wine32:i386) need their architecture known first.
    if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and testing the Linux program needs. The list window draws
# its preview with QtPdf; its keyboard test pastes names through the
# clipboard (xclip). The Debian package's dependencies on libraries are found
# by dpkg-shlibdeps (dpkg-dev), on the programs that file recognises, and the
# package is checked by lintian. The table of letter cases is made from the
# Unicode data (unicode-data). zlib checks a PNG design's rows, reads the
# forms' fonts and, with expat, the workbooks (zlib1g-dev, libexpat1-dev);
# the tests' workbooks are written by LibreOffice, openpyxl and xlsxwriter.
# The printed certificates' glyphs are listed by MuPDF's mutool
# (mupdf-tools). The guide is made into HTML by pandoc; printing is tested
# on a CUPS queue of the test's own that writes PDF files (cups, cups-client,
# printer-driver-cups-pdf). The QR codes are encoded by qrcodegen
# (libqrcodegencpp-dev) and read back in the tests by zbar (zbar-tools).
TAMSEL_BUILD_PACKAGES=(cmake ninja-build g++ time clang-format libgtest-dev qt6-base-dev qt6-pdf-dev
                       qt6-translations-l10n libxcb1-dev libutf8proc-dev pdftk-java poppler-utils qpdf python3
                       python3-fonttools fonts-dejavu-core fonts-dejavu-extra xvfb xdotool imagemagick xclip
                       dpkg-dev file lintian unicode-data zlib1g-dev mupdf-tools libexpat1-dev
                       libreoffice-calc-nogui python3-openpyxl python3-xlsxwriter pandoc cups cups-client
                       printer-driver-cups-pdf libqrcodegencpp-dev zbar-tools)

# What cross-building the Windows program and its installer (nsis) and
# testing them under Wine needs. Wine draws with its own fonts and the X
# extensions it recommends; the tests paste names through the clipboard
# (xclip). zlib is Debian's MinGW build (libz-mingw-w64-dev); expat is built
# from its Debian source (tools/fetch_debian_source.sh, with dpkg-dev's
# dpkg-source).
TAMSEL_WINDOWS_PACKAGES=(g++-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev nsis pandoc wine wine32:i386 fonts-wine
                         libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxfixes3:i386
                         libxinerama1:i386 libxcomposite1:i386 imagemagick xclip)

# The viewer tests draw the certificates with the browsers' PDF engines, npm
# packages (tests/viewers/): Debian's nodejs and npm install them, unless a
# Node.js with its own npm is there already. tests/viewers/install.sh brings
# a newer Node.js when the system's is too old for the engines (Debian 12's).
tamsel_require_npm() {
    command -v npm >/dev/null 2>&1 || tamsel_require_packages nodejs npm
}
