#!/usr/bin/env bash
# Start-up of the whole process, median of 20 runs each: off-screen to the first drawn round
# frame, and in a window under Xvfb with the dummy sound driver and with no sound device at
# all (a driver that cannot open). Usage: bench/startup.sh [path/to/wobblet] [runs]
set -euo pipefail
game=$(realpath "${1:-build/wobblet}")
runs=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT
common=(--data-dir "$data" --exit-after-first-frame --level 1)
"$game" --headless "${common[@]}" >/dev/null 2>&1 || true  # a warm file cache for every row
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() {
  local label=$1; shift
  local times=()
  for ((i = 0; i < runs; ++i)); do
    local t0=$(date +%s%N)
    env "$@" >/dev/null 2>&1 || true
    times+=($((($(date +%s%N) - t0) / 1000)))
  done
  printf '%-44s %8.1f ms\n' "$label" "$(printf '%s\n' "${times[@]}" | median | awk '{print $1/1000}')"
}
measure "off-screen, first drawn round" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless "${common[@]}"
measure "window, dummy sound" DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" "${common[@]}"
measure "window, no sound device" DISPLAY="$display" SDL_AUDIODRIVER=alsa "$game" "${common[@]}"
