#!/usr/bin/env bash
# Configures and builds one build folder.
# Usage: build.sh DIR [--target NAME] [cmake options...]
# Without --target everything is built: the program, its tests and data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
target=()
if [ "${1:-}" = "--target" ]; then
    target=(--target "$2"); shift 2
fi
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR="$root"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
else
    cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" "${target[@]}"
