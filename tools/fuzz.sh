#!/usr/bin/env bash
# Fuzzes each reader of outside input (tools/fuzz/FuzzTargets.h) with clang's libFuzzer for a
# bounded time, in a build folder of its own: build/fuzz. Each starts from the game's own files
# and what earlier runs found (build/fuzz/corpus). A crash, hang or leak fails the run and
# leaves its input in build/fuzz/findings/: fix the fault, then move the input to
# tests/fuzz/regressions/<reader>/ under a name that says what it found, so tests/fuzz replays it.
# Usage: tools/fuzz.sh [seconds per reader, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
tools/setup.sh build/fuzz --target wobblet_fuzzers -DCMAKE_CXX_COMPILER=clang++ -DWOBBLET_FUZZ=ON \
  -DWOBBLET_WERROR=OFF -DWOBBLET_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo

seeds() {
  case $1 in
    dataFile) echo resources/Scenes resources/PW ;;
    settingsDocument) echo resources/Json ;;
    remoteConfigAnswer) echo tools/config tests/fuzz/seeds/remoteConfigAnswer ;;
    emailTest) echo tests/fuzz/seeds/emailTest ;;
  esac
}

passed=0 failed=0
for reader in dataFile settingsDocument remoteConfigAnswer emailTest; do
  corpus=build/fuzz/corpus/$reader
  mkdir -p "$corpus" build/fuzz/findings
  log=build/fuzz/$reader.log
  # shellcheck disable=SC2046
  if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/fuzz/fuzz_$reader "$corpus" $(seeds $reader) \
      tests/fuzz/regressions/$reader -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/findings/$reader- -print_final_stats=1 >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $reader: $runs inputs in ${seconds} s, no fault; corpus $(ls "$corpus" | wc -l) inputs"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz $reader: FAULT (log: $log)"
    grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -n 8
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
