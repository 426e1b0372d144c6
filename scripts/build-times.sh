#!/usr/bin/env bash
# The build's times, measured the way its budgets are stated: on CPUS (default 0-7, eight cores) with as many jobs,
# the compiler cache off, every program of the build (tests, apps, benchmarks) brought up to date.
#   incremental .cpp   one feature's source touched (FEATURE_SOURCE, default the pet module's)   budget 20 s
#   incremental .h     that feature's header touched (FEATURE_HEADER)                           budget 120 s
#   clean (--clean)    the whole optimised build from nothing, in a folder of its own, removed   budget 300 s
# The incremental figures are taken in the build the tests use (MODE: optimised, the default, or asan), which is
# first brought up to date with the cache on (not measured). A clean build loads the machine for minutes: ask for
# it only on a quiet one.
#   bash scripts/build-times.sh [--clean] [--no-incremental]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-config.sh

cpus=${CPUS:-0-7}
mode=${MODE:-optimised}
source_file=${FEATURE_SOURCE:-src/features/pet/Module_Pet.cpp}
header_file=${FEATURE_HEADER:-src/features/pet/Module_Pet.h}
clean=0
incremental=1
for arg in "$@"; do
  case "$arg" in
    --clean) clean=1 ;;
    --no-incremental) incremental=0 ;;
    --help)
      sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *) echo "build-times.sh: unknown argument $arg (--clean, --no-incremental)" >&2; exit 2 ;;
  esac
done
for f in "$source_file" "$header_file"; do
  [ -f "$f" ] || { echo "build-times.sh: $f does not exist" >&2; exit 2; }
done
# The cores of the list, counted: 0-7 or 0,2,4 alike.
jobs=$(taskset -c "$cpus" nproc)

results=()
# Builds $1 with the cores and the cache of a measurement; records the seconds under the label $2.
measure() {
  local dir=$1 label=$2 log start seconds
  log=$(mktemp)
  start=$(date +%s.%N)
  if ! CCACHE_DISABLE=1 taskset -c "$cpus" cmake --build "$dir" -j "$jobs" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    rm -f "$log"
    echo "build-times.sh: the build of $dir failed ($label)" >&2
    exit 1
  fi
  seconds=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
  local units
  units=$(grep -c '^\[[0-9]*/[0-9]*\] Building' "$log" || true)
  rm -f "$log"
  results+=("$(printf '%8s s  %-22s %4d units compiled' "$seconds" "$label" "$units")")
}

if ((incremental)); then
  configure_build "$mode"
  echo "build-times.sh: bringing $build up to date first (not measured)"
  cmake --build "$build" -j "$jobs" >/dev/null
  touch "$source_file"
  measure "$build" "touched $(basename "$source_file")"
  touch "$header_file"
  measure "$build" "touched $(basename "$header_file")"
fi

if ((clean)); then
  dir=build/build-times-clean
  rm -rf "$dir"
  trap 'rm -rf "$dir"' EXIT
  BUILD_DIR_OPTIMISED=$dir configure_build optimised
  measure "$dir" "clean optimised build"
fi

echo "build-times.sh: $jobs jobs on cores $cpus, compiler cache off, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${results[@]}"
echo "  budgets: 20 s after a feature's .cpp, 120 s after its header, 300 s for the clean optimised build"
