#!/usr/bin/env bash
# Runs the benchmark suite, the start-up timings and the peak memory in a window (and, with --soak, the 100 000-round soak
# and a shorter one under LeakSanitizer), then prints every figure the issues set as a goal
# beside its goal. The goals are rows of bench/goals.txt; results are kept in build/figures/.
# Usage: tools/figures.sh [--soak] [--benchmark_filter=REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
soak=0
bench_args=()
for a in "$@"; do
  case $a in
    --soak) soak=1 ;;
    --benchmark_filter=*) bench_args+=("$a") ;;
    *) echo "usage: tools/figures.sh [--soak] [--benchmark_filter=REGEX]" >&2; exit 2 ;;
  esac
done

for target in wobblet wobblet_bench wobblet_soak; do tools/setup.sh build --target "$target" >/dev/null; done
out=build/figures
rm -rf "$out" && mkdir -p "$out"

echo "== the benchmark suite" >&2
# The window benchmarks draw into a real window: under Xvfb when it is there.
bench_env=(SDL_AUDIODRIVER=dummy)
if command -v Xvfb >/dev/null; then
  display=:$((190 + RANDOM % 100))
  Xvfb "$display" -noreset -screen 0 1280x2048x24 >/dev/null 2>&1 & xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  sleep 1
  bench_env+=(DISPLAY="$display")
else
  bench_env+=(SDL_VIDEODRIVER=dummy)
fi
env "${bench_env[@]}" build/wobblet_bench "${bench_args[@]}" \
  --benchmark_out="$out/bench.json" --benchmark_out_format=json >&2

if command -v Xvfb >/dev/null; then
  echo "== start-up" >&2
  bench/startup.sh build/wobblet | tee "$out/startup.txt" >&2
  echo "== peak memory in a window" >&2
  bench/memory.sh build/wobblet | tee "$out/memory.txt" >&2
else
  echo "== start-up and peak memory: not measured (no Xvfb; apt-get install xvfb)" >&2
fi

if [ "$soak" = 1 ]; then
  echo "== soak: 100 000 rounds" >&2
  build/wobblet_soak | tee "$out/soak.txt" >&2 || true
  echo "== soak under LeakSanitizer: 1 000 rounds" >&2
  tools/setup.sh build-sanitize --target wobblet_soak -DWOBBLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  # The sanitizer's own bookkeeping grows the resident set: only its leak report counts here.
  ASAN_OPTIONS=detect_leaks=1 build-sanitize/wobblet_soak --rounds 1000 --sample-at 100 --every 250 --allowed-growth 10 \
    >"$out/soak-lsan.txt" 2>&1 || true
  tail -n 3 "$out/soak-lsan.txt" >&2
fi

echo >&2
python3 tools/figures.py --goals bench/goals.txt --bench "$out/bench.json" --startup "$out/startup.txt" \
  --memory "$out/memory.txt" \
  --soak "$out/soak.txt" --leaks "$out/soak-lsan.txt"
