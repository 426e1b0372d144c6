#!/usr/bin/env bash
# Configures, builds and runs every test, in the three builds (or the one named): asan, the sanitizer build with the
# fuzz targets' corpora among its tests, optimised, and default, a fresh clone's plain configuration: a player's
# build, without the developer tools (scripts/build-config.sh). The build takes a job a core, fewer when the memory
# free is short (build_jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-layers.sh
bash scripts/check-wording.sh
bash scripts/check-format.sh
if (($# == 0)); then
  for mode in asan optimised default; do
    start=$SECONDS
    bash "$0" "$mode"
    echo "test.sh: the $mode build and its tests took $((SECONDS - start)) s"
  done
  exit 0
fi
case "$1" in
  asan | optimised | default) ;;
  *)
    echo "usage: $0 [asan|optimised|default]" >&2
    exit 2 ;;
esac
source scripts/build-config.sh
configure_build "$1"
build_start=$SECONDS
jobs=$(build_jobs)
cmake --build "$build" -j "$jobs"
# A clean build's time is the figure that grows with the game (CI starts from a clean clone).
echo "test.sh: the $1 build took $((SECONDS - build_start)) s with $jobs jobs on $(nproc) cores"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
