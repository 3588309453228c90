#!/usr/bin/env bash
# scripts/run.sh builds the program alone, with the data files it needs, and
# none of the test programs: the first start waits for the program only.
# Usage: RunBuildsProgramOnly.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$2
target=$(sed -n 's/.*build\.sh" "\$root\/build" --target \([A-Za-z_]*\).*/\1/p' "$root/scripts/run.sh")
if [ "$target" != brevanto ]; then
    echo "scripts/run.sh builds ${target:-every target}, not the program alone" >&2
    exit 1
fi
inputs=$(ninja -C "$build" -t inputs brevanto)
if grep -q '^tests/\|/tests/' <<<"$inputs"; then
    echo "the program's target depends on test files:" >&2
    grep '^tests/\|/tests/' <<<"$inputs" | head >&2
    exit 1
fi
if ! grep -q '/data/Brevanto.html$' <<<"$inputs"; then
    echo "the program's target does not copy the data files beside it" >&2
    exit 1
fi
