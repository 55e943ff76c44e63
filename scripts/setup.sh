#!/usr/bin/env bash
# Installs what the build, the client and the tests need on Debian 12. Safe to run again:
# it installs only what is missing and asks nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git openssl ca-certificates
  qt6-base-dev qt6-webengine-dev qt6-declarative-dev qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev
  libqt6opengl6-dev libgl-dev libmpv-dev libssl-dev libsimdjson-dev
  xvfb xauth libx11-dev libxext-dev libxtst-dev libxdamage-dev ffmpeg fonts-noto-core nodejs npm xdg-utils
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm may come from another Node.js install; only ask apt for it when there is none.
if command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == npm || "$p" == nodejs ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm assets (fonts). Reinstall only when the lock file changed since the last install.
stamp=node_modules/.tavlion-lock
if [[ ! -f "$stamp" ]] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: installing npm assets"
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
