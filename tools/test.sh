#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built for play, once under the address and
# undefined-behaviour sanitizers; then fuzzes each reader of outside input for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)

tools/setup.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
tools/window-tests.sh build

tools/setup.sh build-sanitize -DWOBBLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

tools/fuzz.sh "${WOBBLET_FUZZ_SECONDS:-15}"
