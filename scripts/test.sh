#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the full build, then
# the model and services again under AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh"

"$root/scripts/build.sh" "$root/build-asan" -DBREVANTO_GUI=OFF -DBREVANTO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
"$root/scripts/build.sh" "$root/build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The real-port MIDI test must be there in both builds: it fails rather
# than skips without its JACK server, so a green run means it ran.
for dir in "$root/build-asan" "$root/build"; do
    listed=$(ctest --test-dir "$dir" -N)
    if ! grep -q ': midiports\.real_ports$' <<<"$listed"; then
        echo "the real-port MIDI test is missing from $dir" >&2
        exit 1
    fi
done

# A test that hangs fails after five minutes instead of using up CI's time.
echo "== sanitizer build (model, services)"
ctest --test-dir "$root/build-asan" --output-on-failure --timeout 300 -j "$jobs"
echo "== full build"
ctest --test-dir "$root/build" --output-on-failure --timeout 300 -j "$jobs"
