#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those
# missing; packages named as arguments are installed along with them.
set -euo pipefail

packages=(qt6-base-dev qt6-base-dev-tools librtmidi-dev libasound2-dev libjack-jackd2-dev
          libgtest-dev ninja-build cmake ccache pkg-config jackd2 g++ "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "jackd2 jackd2/realtime-priority boolean false" | $SUDO debconf-set-selections
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
