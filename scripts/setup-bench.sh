#!/usr/bin/env bash
# Installs what the benchmarks need beyond the build and the tests (only
# what is missing): libsmf for the SMF benchmark's comparison, and
# Debian's python3-rtmidi, through which the player benchmark's Python
# peer plays.
set -euo pipefail
"$(dirname "$0")/setup.sh"
packages=(libsmf-dev python3-rtmidi)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
