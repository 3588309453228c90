#!/usr/bin/env bash
# Pictures of every window of Brevanto for the user guide.
# Usage: tools/screenshots.sh [--guide] FOLDER [STYLE...]
# Starts the program under a virtual X server (Xvfb) on each style (by default
# two shared real styles, an SFF1 and an SFF2 one, so both CASM editors come
# up), opens every window in turn and writes one PNG per window, named after
# the window, into a folder of its own for each style: FOLDER/<style's file
# name without its extension>/Main.png, ... (a second style of the same name
# gets "-2", and so on), so no style's pictures take the place of another's.
# With --guide the pictures that data/Brevanto.html shows are also made small
# (64 colours, at most 800 pixels wide) and written into data/ beside it, each
# taken from the first style, in the order given, that has that window.
# Each style is copied into /tmp/Styles (or the folder BREVANTO_SHOT_STYLES
# names, which must not exist yet) before the program opens it, and the
# program runs from a copy of its folder there, so the pictures show only
# that neutral path.
# Needs: xvfb (xvfb-run) and imagemagick (convert), and a built program:
# build/bin/brevanto, or the one named by BREVANTO_PROGRAM.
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
program=${BREVANTO_PROGRAM:-$root/build/bin/brevanto}
[ -x "$program" ] || { echo "build the program first: scripts/build.sh build --target brevanto" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb (apt-get install xvfb)" >&2; exit 1; }
if [ "$guide" = 1 ]; then
    command -v convert >/dev/null || { echo "needs imagemagick (apt-get install imagemagick)" >&2; exit 1; }
fi
for style in "${styles[@]}"; do
    [ -f "$style" ] || { echo "no such style: $style" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
# The windows show the style's path: the styles are copied into a folder whose
# name says nothing of the machine they were taken on.
neutral=${BREVANTO_SHOT_STYLES:-/tmp/Styles}
if ! mkdir "$neutral" 2>/dev/null; then
    echo "$neutral is there already: move it away or name another folder in BREVANTO_SHOT_STYLES" >&2
    rm -rf "$data"
    exit 1
fi
# The program shows its own folder too (the definition files beside it): it
# runs from a copy of its folder inside the neutral one.
trap 'rm -rf "$data" "$neutral"' EXIT
cp -r "$(dirname "$program")" "$neutral/Brevanto"
program="$neutral/Brevanto/$(basename "$program")"
folders=()
for style in "${styles[@]}"; do
    # The style's file name without its last extension names its folder.
    name=$(basename "$style")
    name=${name%.*}
    folder="$out/$name"
    for ((n = 2; ; ++n)); do
        taken=0
        for used in "${folders[@]+"${folders[@]}"}"; do
            [ "$used" = "$folder" ] && taken=1
        done
        [ "$taken" = 0 ] && break
        folder="$out/$name-$n"
    done
    folders+=("$folder")
    # Pictures of an earlier run of this style never stay to be taken for this run's.
    rm -rf "$folder"
    mkdir -p "$folder"
    # A fresh data folder each time: the windows open at their default sizes.
    rm -rf "${data:?}"/*
    # The style comes first: the program takes the first parameters that name a file.
    find "$neutral" -maxdepth 1 -type f -delete
    cp "$style" "$neutral/"
    xvfb-run -a -s "-screen 0 1600x1000x24" \
        "$program" --screenshots "$folder" "$neutral/$(basename "$style")" -path "$data"
done
if [ "$guide" = 1 ]; then
    # Only the pictures the guide shows are shipped.
    for picture in $(grep -o '<img src="[^"]*"' "$root/data/Brevanto.html" | sed 's/^<img src="//; s/"$//'); do
        source=""
        for folder in "${folders[@]}"; do
            if [ -f "$folder/$picture" ]; then
                source="$folder/$picture"
                break
            fi
        done
        if [ -z "$source" ]; then
            echo "the guide shows $picture, which no window gave" >&2
            continue
        fi
        convert "$source" -resize '800x>' -colors 64 "PNG8:$root/data/$picture"
    done
fi
for folder in "${folders[@]}"; do
    echo "$folder:"
    ls "$folder"
done
