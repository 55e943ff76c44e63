#!/usr/bin/env bash
# Measures the time from process start to the client's first painted frame (median of several
# starts). Uses the current display, or a private Xvfb when there is none, and starts the sample
# service unless it runs already. Extra arguments go to bench_first_frame (--runs N, --limit MS).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j3 --target tavlion bench_first_frame bench_first_frame_reference tavlion-sample-service >/dev/null

pids=()
cleanup() { for p in "${pids[@]+"${pids[@]}"}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=":$(( 200 + RANDOM % 100 ))"
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 50); do [[ -e "/tmp/.X11-unix/X${DISPLAY#:}" ]] && break; sleep 0.1; done
fi
# The service listens where the build points the client: the build's TAVLION_SAMPLE_PORT.
port=$(sed -n 's/^TAVLION_SAMPLE_PORT:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null | head -n 1)
port=${port:-8443}
if ! (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
  build/tools/sample-service/tavlion-sample-service --port "$port" >/dev/null &
  pids+=($!)
  for _ in $(seq 1 50); do (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break; sleep 0.1; done
fi
build/bench/bench_first_frame "$@"
