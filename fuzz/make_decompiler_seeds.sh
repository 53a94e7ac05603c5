#!/usr/bin/env bash
# Builds the seed corpus of the decompiler's fuzz target from compiled files: those of the
# built-in scenario, and those of a short line, each laid out as the target reads them
# (see fuzz_decompiler.cpp): a byte of flags, the lengths of the route matrix file and of the
# station file, and the route matrix file, the station file and the track file.
#
# The route matrix file of the built-in line is 500 kB, past the fuzzer's largest input of
# 64 KiB: its seeds go without one, as after a build with --no-geometry. The short line's
# files all fit, its route matrix file too.
#
# Usage: make_decompiler_seeds.sh SCENARIO_BUILDER OUT_DIR
set -euo pipefail

program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# le32 N: N as four little-endian bytes.
le32() {
  printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"
  printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"
}

# seed NAME FLAGS ROUTE STATIONS TRACK: ROUTE is empty for a scenario without a route plan.
seed() {
  local name=$1 flags=$2 route=$3 stations=$4 track=$5 route_size=0
  if [ -n "$route" ]; then route_size=$(stat -c %s "$route"); fi
  {
    printf "\\x0$flags"
    le32 "$route_size"
    le32 "$(stat -c %s "$stations")"
    if [ -n "$route" ]; then cat "$route"; fi
    cat "$stations" "$track"
  } >"$out/$name-$flags"
}

# The built-in scenario's text files, compiled under the target's names (the station file
# holds the scenario's name) without the route plan.
mkdir "$work/builtin"
"$program" sources --dir "$work/builtin" >/dev/null 2>&1
mv "$work/builtin/Roccalta_ Valfiorita_linea.txt" "$work/builtin/Fuzz_linea.txt"
mv "$work/builtin/Roccalta_ Valfiorita_LINEA 7-.txt" "$work/builtin/Fuzz_L1-.txt"
"$program" compile --no-geometry --dir "$work/builtin" Fuzz L1 >/dev/null 2>&1
for flags in 0 1 2 4; do
  seed builtin "$flags" "" "$work/builtin/Fuzz_L1.sim" "$work/builtin/Fuzz_L1.dat"
done

# A short line with a curve, a gradient and two stations, compiled with its route plan: a
# route length of -5000 m leaves 2 000 m of track with the run-out, whose route matrix file
# (40 kB) fits the fuzzer's inputs.
mkdir "$work/short"
printf '%s\r\n' "[generale]" "lunghezza percorso, -5000" "[curve]" "curvad4, 300, 200" \
  "[pendenze]" "pendenza, 800, 5" "[fine]" >"$work/short/Fuzz_linea.txt"
printf '%s\r\n' "[generale]" "velocita, 0, 30" "aderenza, 0, 100" "[stazioni]" \
  "stazione, 100, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,0,0, PRIMA" \
  "stazione, 1200, 22, 400, 0,0,0, 0,0,0, 0,0,0, 1, 12,5,0, SECONDA" "[fine]" \
  >"$work/short/Fuzz_L1-.txt"
"$program" compile --dir "$work/short" Fuzz L1 >/dev/null 2>&1
for flags in 0 1 2 4; do
  seed short "$flags" "$work/short/Fuzz_linea.dat" "$work/short/Fuzz_L1.sim" \
    "$work/short/Fuzz_L1.dat"
done

echo "seeds: $(ls "$out" | wc -l) in $out"
