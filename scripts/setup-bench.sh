#!/usr/bin/env bash
# Installs what the benchmarks need beyond the build and the tests (only
# what is missing): libsmf for the SMF benchmark's comparison, and
# Debian's python3-rtmidi, through which the player benchmark's Python
# peer plays.
set -euo pipefail
exec "$(dirname "$0")/setup.sh" libsmf-dev python3-rtmidi
