#!/usr/bin/env bash
# Sets up, builds and plays Wobblet. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build
if [ $# -eq 0 ]; then
  set -- --headless --level 1 --taps 0.5,1.5,2.5
fi
exec build/wobblet "$@"
