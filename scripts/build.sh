#!/usr/bin/env bash
# Configures and builds into build/ (parallel, Ninja): everything, or only the targets named in
# TAVLION_BUILD_TARGETS (space-separated), as scripts/run.sh asks for what it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
# A CI build is thrown away after its tests: no debug information, no benchmarks.
ci_options=()
[[ "${CI:-}" == "true" ]] && ci_options=(-DTAVLION_DEBUG_INFO=OFF -DTAVLION_BENCHMARKS=OFF)
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${ci_options[@]+"${ci_options[@]}"} "$@"
fi
jobs=$(nproc)
# Keep memory in check on small machines: about 1.5 GiB per compiler.
mem_kb=$(awk '/MemTotal/ {print $2}' /proc/meminfo)
max_jobs=$(( mem_kb / 1500000 ))
(( max_jobs < 1 )) && max_jobs=1
(( jobs > max_jobs )) && jobs=$max_jobs
targets=()
[[ -n "${TAVLION_BUILD_TARGETS:-}" ]] && read -r -a targets <<<"$TAVLION_BUILD_TARGETS"
cmake --build build --parallel "$jobs" ${targets[@]+--target "${targets[@]}"}
