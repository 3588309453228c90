#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: every layer and
# every test built with AddressSanitizer and UBSan in build-asan/, run with
# leak detection on; then the program alone built plainly in build/, so the
# shipped build is checked too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" "$root/build-asan" -DBREVANTO_GUI=ON -DBREVANTO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

# A leak fails the run unless it is in a system library the suppression
# file names; the first undefined behaviour ends the test (the build does
# not recover from it).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real-port MIDI test must be there: it fails rather than skips
# without its JACK server, so a green run means it ran. (grep reads the
# whole list: with -q it could stop early, and the listing, cut off, would
# fail the pipe.)
if ! ctest --test-dir "$root/build-asan" -N | grep ': midiports\.real_ports$' >/dev/null; then
    echo "the real-port MIDI test is missing from $root/build-asan" >&2
    exit 1
fi
# A test that hangs fails after five minutes instead of using up CI's time.
echo "== every test, under the sanitizers"
ctest --test-dir "$root/build-asan" --output-on-failure --timeout 300 -j "$jobs"

echo "== the program, plain build"
"$root/scripts/build.sh" "$root/build" --target brevanto --target brevanto_data
