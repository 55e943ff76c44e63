#!/usr/bin/env bash
# Installs, builds, starts the local sample service and opens the client against it.
# It builds only what it runs (the client, its modules, the sample service, the assets and the
# sample media); scripts/test.sh builds everything else. `--web-player-demo` opens the clear-key
# web player on its own, on the sample's protected channel.
set -euo pipefail
cd "$(dirname "$0")/.."

# The client opens a window: without a display Qt aborts at start, so say so before installing
# or building anything. A platform chosen by hand (QT_QPA_PLATFORM=offscreen, say) is left alone.
display_missing() {
  case "${QT_QPA_PLATFORM:-xcb}" in xcb*|wayland*) ;; *) return 1 ;; esac
  [[ -n "${WAYLAND_DISPLAY:-}" ]] && return 1
  [[ -z "${DISPLAY:-}" ]] && return 0
  # A local display (":1", ":1.0", "unix:1") has its socket in /tmp/.X11-unix; a remote one is
  # taken on trust.
  if [[ "$DISPLAY" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
    [[ -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]] || return 0
  fi
  return 1
}
if display_missing; then
  echo "run.sh: no display to open the window on (DISPLAY=${DISPLAY:-<unset>})." >&2
  echo "Start a virtual one and run again, for example:" >&2
  echo "  Xvfb :1 -screen 0 1280x720x24 -nolisten tcp & DISPLAY=:1 scripts/run.sh" >&2
  echo "(or: xvfb-run -s \"-screen 0 1280x720x24\" scripts/run.sh)" >&2
  exit 2
fi

program=build/tavlion
targets="tavlion tavlion-sample-service"
if [[ "${1:-}" == --web-player-demo ]]; then
  program=build/tools/web-player-demo/tavlion-web-player-demo
  targets="tavlion-web-player-demo tavlion-sample-service"
  shift
fi
scripts/setup.sh
# TAVLION_SAMPLE_PORT=<n> scripts/run.sh moves the sample service (and the build that targets it)
# off a port that is taken; the value stays in the build's cache for later runs.
if [[ -n "${TAVLION_SAMPLE_PORT:-}" && -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DTAVLION_SAMPLE_PORT="$TAVLION_SAMPLE_PORT" >/dev/null
fi
TAVLION_BUILD_TARGETS="$targets" scripts/build.sh ${TAVLION_SAMPLE_PORT:+-DTAVLION_SAMPLE_PORT="$TAVLION_SAMPLE_PORT"}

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
  listening() { (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; }
  if ! listening; then
    build/tools/sample-service/tavlion-sample-service --port "$port" &
    service_pid=$!
    # The client starts only once the service answers: against a closed port it would show its
    # connection error instead of the catalogue.
    waited=0
    until listening; do
      if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "run.sh: the sample service stopped before it listened on port $port (see its messages above)." >&2
        exit 1
      fi
      if (( waited >= 600 )); then
        echo "run.sh: the sample service did not listen on port $port within 60 s." >&2
        exit 1
      fi
      sleep 0.1
      waited=$(( waited + 1 ))
    done
  fi
fi

"$program" "$@"
