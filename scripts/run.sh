#!/usr/bin/env bash
# Installs, builds, starts the local sample service and opens the client against it.
# `--web-player-demo` opens the clear-key web player on the sample's protected channel instead.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/tavlion
if [[ "${1:-}" == --web-player-demo ]]; then
  program=build/tools/web-player-demo/tavlion-web-player-demo
  shift
fi
scripts/setup.sh
# TAVLION_SAMPLE_PORT=<n> scripts/run.sh moves the sample service (and the build that targets it)
# off a port that is taken; the value stays in the build's cache for later runs.
if [[ -n "${TAVLION_SAMPLE_PORT:-}" && -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DTAVLION_SAMPLE_PORT="$TAVLION_SAMPLE_PORT" >/dev/null
fi
scripts/build.sh ${TAVLION_SAMPLE_PORT:+-DTAVLION_SAMPLE_PORT="$TAVLION_SAMPLE_PORT"}

# The web view's sandbox refuses to run as root (containers, CI); only then is it turned off.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

service_pid=""
cleanup() { [[ -n "$service_pid" ]] && kill "$service_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

# With no API host configured the build points at the sample service on the port the build was
# configured with (TAVLION_SAMPLE_PORT); start it there unless it runs already.
cache_value() { sed -n "s/^$1:[A-Z]*=//p" build/CMakeCache.txt 2>/dev/null | head -n 1; }
if [[ -z "$(cache_value TAVLION_API_HOST)" ]]; then
  port=$(cache_value TAVLION_SAMPLE_PORT)
  port=${port:-8443}
  if ! (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
    build/tools/sample-service/tavlion-sample-service --port "$port" &
    service_pid=$!
    for _ in $(seq 1 50); do (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break; sleep 0.1; done
  fi
fi

"$program" "$@"
