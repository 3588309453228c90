#!/usr/bin/env bash
# Runs bench_player on a private JACK server (dummy driver) and stops it.
#   bench/player/run.sh BUILD-DIR [PERIOD] [bench_player options...]
# PERIOD: frames per cycle (64 unless given). Needs python3-rtmidi for
# --peer (scripts/setup-bench.sh installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd); shift
period=${1:-64}; [ $# -gt 0 ] && shift
name="brevanto-bench-$(echo "$build" | md5sum | cut -c1-10)"
state="$build/bench/jack"
"$root/tests/midiports/jack-start.sh" "$name" "$state" "$period" >/dev/null
trap '"$root/tests/midiports/jack-stop.sh" "$name" "$state"' EXIT
JACK_DEFAULT_SERVER=$name JACK_NO_START_SERVER=1 "$build/bench/bench_player" "$@"
