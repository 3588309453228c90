#!/usr/bin/env bash
# Stops the JACK server that jack-start.sh started and removes its files in
# /dev/shm. Usage: jack-stop.sh SERVER-NAME STATE-FOLDER
set -uo pipefail
name=$1
state=$2
pidfile="$state/jackd.pid"
if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # Only our server: the number may belong to another process by now.
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "jackd" ]; then
        kill "$pid" 2>/dev/null
        timeout 10 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$pidfile"
fi
rm -rf /dev/shm/jack_"${name}"_* /dev/shm/jack_sem.*_"${name}"_*
exit 0
