#!/usr/bin/env bash
# Runs the tests of the window's present on a real X server, which the dummy video driver
# cannot stand in for: a virtual one (Xvfb), on a display number it picks itself. It must not
# reset when a test lets go of its last connection, or the next test finds no server.
# Usage: tools/window-tests.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
said=$(mktemp)
trap 'rm -f "$said"; [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true' EXIT HUP INT TERM PIPE
Xvfb -displayfd 5 -noreset -screen 0 1280x1024x24 5>"$said" >/dev/null 2>&1 & xvfb=$!
for _ in $(seq 100); do [[ -s $said ]] && break; sleep 0.05; done
[[ -s $said ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -1 "$said") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$build/desktop_tests" --gtest_filter='X11ShmPresent*:WindowPresent*:WindowClose*'
