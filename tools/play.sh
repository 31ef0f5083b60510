#!/usr/bin/env bash
# Sets up, builds and plays Wobblet. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build --target wobblet
exec build/wobblet "$@"
