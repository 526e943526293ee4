#!/bin/sh
# Instructions per simulated second of one whole attempt per level (three-star replay), counted
# by callgrind over the whole process, loading included. Deterministic, so the figure does not
# depend on the machine's load. Usage: bench/instructions.sh [BUILD_DIR] [LEVEL...]
set -eu
build=${1:-build/release}
[ $# -gt 0 ] && shift
levels=${*:-"LA1 LA2 LA3 LA4 LA5 LA6 LA7 LA8 LB1 LB2 LB3 LB4 LB5 LB6 LB7 LB8"}
jobs=${JOBS:-3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {
    level=$1
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$level.out" \
        "$build/tamberlo-sim" --scene "$level" --taps "data/replays/$level-stars3.taps" \
        --prefs "$tmp/$level-prefs.json" --until-end >"$tmp/$level.outcome" 2>"$tmp/$level.log"
}
running=0
for level in $levels; do
    run "$level" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then wait -n 2>/dev/null || wait; running=$((running - 1)); fi
done
wait
printf '%-6s %8s %14s %10s\n' level seconds instructions per-second
for level in $levels; do
    ir=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$tmp/$level.log")
    frames=$(sed -n 's/.*"frames": *\([0-9]*\).*/\1/p' "$tmp/$level.outcome" | head -n 1)
    awk -v l="$level" -v ir="$ir" -v f="$frames" 'BEGIN {
        s = f / 60.0; printf "%-6s %8.1f %14d %9.2fM\n", l, s, ir, ir / s / 1e6 }'
    [ -n "${KEEP_OUTCOMES:-}" ] && cp "$tmp/$level.outcome" "$KEEP_OUTCOMES/$level.outcome"
done
