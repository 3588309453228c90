#!/usr/bin/env bash
# Starts a private JACK server with the dummy driver, for the tests that
# need real MIDI ports. Usage: jack-start.sh SERVER-NAME STATE-FOLDER [PERIOD]
# (PERIOD: frames per cycle, 128 unless given).
set -euo pipefail
name=$1
state=$2
period=${3:-128}
export JACK_NO_START_SERVER=1
mkdir -p "$state"
here=$(dirname "$0")
# A server left over from an interrupted run, and its files, go first.
"$here/jack-stop.sh" "$name" "$state"

# setsid and the redirections keep CTest from waiting on the server's output.
# --sync: each cycle waits for every client, so on a busy machine a late
# client's port buffer is never read a second time.
setsid jackd --no-realtime --sync -n "$name" -d dummy -p "$period" </dev/null >"$state/jackd.log" 2>&1 &
pid=$!
echo "$pid" >"$state/jackd.pid"

if ! jack_wait -s "$name" -w -t 20 >"$state/jack_wait.log" 2>&1 \
   || ! JACK_DEFAULT_SERVER=$name jack_lsp >/dev/null 2>&1; then
    echo "JACK server '$name' did not come up:" >&2
    cat "$state/jackd.log" >&2
    "$here/jack-stop.sh" "$name" "$state"
    exit 1
fi
echo "JACK server '$name' runs as process $pid"
