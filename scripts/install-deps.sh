#!/bin/sh
# Installs the Debian packages the project builds and runs with, when missing.
# Runs apt-get only as root; otherwise it names what is missing and stops.
set -eu
PACKAGES="cmake ninja-build g++ clang libclang-rt-dev pkg-config libsqlite3-dev libjpeg-dev libssl-dev \
libcairo2-dev libfontconfig-dev fonts-liberation2 fontconfig libgtest-dev libgmock-dev libnss3-dev \
libpango1.0-dev libcups2-dev zlib1g-dev poppler-utils zbar-tools cups-daemon cups-client"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing Debian packages:$missing (run as root, or: sudo apt-get install$missing)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends $missing
