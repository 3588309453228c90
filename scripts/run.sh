#!/usr/bin/env bash
# Installs what is missing, builds and starts Brevanto on a small demo style.
# Only the program and the data files beside it are built, so the window
# comes up without waiting for the tests; scripts/test.sh builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" --target brevanto
exec "$root/build/bin/brevanto" --demo "$@"
