#!/usr/bin/env bash
# Start-up, median of 20 runs each: to the first drawn round frame (the game's own
# --print-first-frame stamp against the time the process was started) and the whole process
# (to its exit right after that frame); off-screen, and in a window under Xvfb with the dummy
# sound driver and with no sound device at all (a driver that cannot open).
# Usage: bench/startup.sh [path/to/wobblet] [runs]
set -euo pipefail
game=$(realpath "${1:-build/wobblet}")
runs=${2:-20}
data=$(mktemp -d)
stamps=$(mktemp)
trap 'rm -rf "$data" "$stamps"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT
common=(--data-dir "$data" --exit-after-first-frame --level 1)
# An older game without the stamp gives the whole process only.
if "$game" --help 2>/dev/null | grep -q -- --print-first-frame; then common+=(--print-first-frame); fi
"$game" --headless "${common[@]}" >/dev/null 2>&1 || true  # a warm file cache for every row
display=:$((90 + RANDOM % 100))
Xvfb "$display" -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "nan"; else print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() {
  local label=$1; shift
  local whole=() first=()
  for ((i = 0; i < runs; ++i)); do
    local t0=$(date +%s%N)
    env "$@" >"$stamps" 2>&1 || true
    whole+=($((($(date +%s%N) - t0) / 1000)))
    local stamp=$(sed -n 's/^first round frame at \([0-9]*\) ns$/\1/p' "$stamps" | head -1)
    [[ -n $stamp ]] && first+=($(((stamp - t0) / 1000)))
  done
  printf '%-36s first round frame %8s ms   whole process %8.1f ms\n' "$label" \
    "$( ((${#first[@]})) && printf '%s\n' "${first[@]}" | median | awk '{printf "%.1f", $1/1000}' || echo -)" \
    "$(printf '%s\n' "${whole[@]}" | median | awk '{print $1/1000}')"
}
measure "off-screen (goal <= 40 ms)" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless "${common[@]}"
measure "window, dummy sound (goal <= 100)" DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" "${common[@]}"
measure "window, no sound device (<= 100)" DISPLAY="$display" SDL_AUDIODRIVER=alsa "$game" "${common[@]}"
