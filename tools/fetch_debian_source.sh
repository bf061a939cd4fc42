#!/bin/bash
# Fetches and unpacks the source of the Debian package $1 into the folder $2
# (which then holds the package's own folder, e.g. $2/expat-2.5.0), through
# a sources list of its own: the machine's apt setup is left as it is. Used
# by the Windows build for the libraries Debian does not build for MinGW.
set -euo pipefail
package=$1
destination=$2
work=$destination/apt
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$destination"
. /etc/os-release
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$work/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $VERSION_CODENAME-security main
LIST
options=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Sandbox::User=root -qq)
apt-get "${options[@]}" update </dev/null
cd "$destination"
apt-get "${options[@]}" source --download-only "$package" </dev/null
dpkg-source --no-check -x "$package"_*.dsc >/dev/null
