#!/usr/bin/env bash
# Pictures of every window of Brevanto for the user guide.
# Usage: tools/screenshots.sh FOLDER [STYLE...]
# Starts the program under a virtual X server (Xvfb) on each style (by default
# two shared real styles, an SFF1 and an SFF2 one, so both CASM editors come
# up), opens every window in turn and writes one PNG per window into FOLDER.
# With --guide the pictures that data/Brevanto.html shows are also made small
# (64 colours, at most 800 pixels wide) and written into data/ beside it.
# Needs: xvfb (xvfb-run) and imagemagick (convert), and a built build/bin/brevanto.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
guide=0
if [ "${1:-}" = "--guide" ]; then guide=1; shift; fi
out=${1:?usage: tools/screenshots.sh [--guide] FOLDER [STYLE...]}
shift
styles=("$@")
if [ ${#styles[@]} -eq 0 ]; then
    shared="$root/../shared/styles"
    styles=("$shared/Samba_3.S506.STY" "$shared/ContempRock.S568.sty")
fi
program="$root/build/bin/brevanto"
[ -x "$program" ] || { echo "build the program first: scripts/build.sh build --target brevanto" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb (apt-get install xvfb)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for style in "${styles[@]}"; do
    [ -f "$style" ] || { echo "no such style: $style" >&2; exit 1; }
    # A fresh data folder each time: the windows open at their default sizes.
    rm -rf "${data:?}"/*
    # The style comes first: the program takes the first parameters that name a file.
    xvfb-run -a -s "-screen 0 1600x1000x24" \
        "$program" --screenshots "$out" "$(realpath "$style")" -path "$data"
done
if [ "$guide" = 1 ]; then
    command -v convert >/dev/null || { echo "needs imagemagick (apt-get install imagemagick)" >&2; exit 1; }
    # Only the pictures the guide shows are shipped.
    for name in $(grep -o '<img src="[^"]*"' "$root/data/Brevanto.html" | sed 's/^<img src="//; s/"$//'); do
        if [ ! -f "$out/$name" ]; then
            echo "the guide shows $name, which no window gave" >&2
            continue
        fi
        convert "$out/$name" -resize '800x>' -colors 64 "PNG8:$root/data/$name"
    done
fi
ls "$out"
