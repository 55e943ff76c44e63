#!/usr/bin/env bash
# Installs, builds and runs every test. Widget tests run offscreen; tests that need a real
# X server (the player) use one Xvfb that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# The web view's sandbox refuses to run as root (containers, CI); only then is it turned off.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT INT TERM

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export TAVLION_TEST_DISPLAY="$display"

mkdir -p build/shots
cd build
# Most tests wait on timers, the network or the display more than on the processor, so at least
# four run at once (on two cores that halves the run).
jobs=$(nproc)
(( jobs < 4 )) && jobs=4
ctest --output-on-failure --timeout 600 -j "$jobs" "$@"
