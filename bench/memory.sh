#!/usr/bin/env bash
# Peak resident memory of the game in a window at 1080 x 1920 under Xvfb: a few seconds of a
# busy round (level 50, the auto-player tapping), the dummy sound driver. The figure is the
# kernel's high-water mark of the game's resident set (getrusage's ru_maxrss, through
# /usr/bin/time), median of the runs.
# Usage: bench/memory.sh [path/to/wobblet] [runs] [seconds]
set -euo pipefail
game=$(realpath "${1:-build/wobblet}")
runs=${2:-3}
seconds=${3:-4}
data=$(mktemp -d)
report=$(mktemp)
said=$(mktemp)
trap 'rm -rf "$data" "$report" "$said"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT
display=:$((300 + RANDOM % 100))
Xvfb "$display" -noreset -screen 0 1200x2048x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
peaks=()
for ((i = 0; i < runs; ++i)); do
  # The game ends on the terminate signal as on a closed window; time reports the largest resident
  # set of what it waited for, which is the game.
  DISPLAY="$display" SDL_AUDIODRIVER=dummy /usr/bin/time -o "$report" -f 'peak %M' \
    timeout -s TERM -k 5 "$seconds" "$game" --data-dir "$data" --width 1080 --height 1920 --level 50 --autoplay \
    >"$said" 2>&1 || true
  # A game that found no display played headless: that is not the window's figure.
  grep -q "no display" "$said" && continue
  peak=$(sed -n 's/^peak \([0-9]*\)$/\1/p' "$report")
  [[ -n $peak ]] && peaks+=("$peak")
done
printf '%-36s peak resident %8s MB\n' "window 1080 x 1920 (goal <= 35 MB)" \
  "$( ((${#peaks[@]})) && printf '%s\n' "${peaks[@]}" | median | awk '{printf "%.1f", $1/1024}' || echo -)"
