#!/usr/bin/env bash
# Installs, builds, starts the local sample service and opens the client against it.
# `--web-player-demo` opens the clear-key web player on the sample's protected channel instead
# (the live channel page does not open it yet).
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/tavlion
if [[ "${1:-}" == --web-player-demo ]]; then
  program=build/tools/web-player-demo/tavlion-web-player-demo
  shift
fi
scripts/setup.sh
scripts/build.sh

# The web view's sandbox refuses to run as root (containers, CI); only then is it turned off.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

service_pid=""
cleanup() { [[ -n "$service_pid" ]] && kill "$service_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

# With no API host configured the build points at the sample service; start it unless it runs already.
if grep -q '^TAVLION_API_HOST:STRING=$' build/CMakeCache.txt 2>/dev/null || ! grep -q '^TAVLION_API_HOST:' build/CMakeCache.txt; then
  if ! (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null; then
    build/tools/sample-service/tavlion-sample-service &
    service_pid=$!
    for _ in $(seq 1 50); do (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null && break; sleep 0.1; done
  fi
fi

"$program" "$@"
