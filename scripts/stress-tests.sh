#!/usr/bin/env bash
# Runs the test suites several times in a row on a loaded machine: the tests must not depend on how fast the
# machine is (a fight, a download, a background save landing a frame later). Builds the named builds
# (scripts/build-config.sh), starts busy loops to load the machine, and runs each build's ctest RUNS times; every
# run's result is printed and kept in build/stress/. Exits 1 if any run failed.
#   --runs N       runs of each build (default 3)
#   --load N       busy loops beside the tests (default twice the cores)
#   --jobs N       parallel builds and test processes (default the cores)
#   --build B      asan or optimised; repeatable (default both)
#   --filter RE    only the tests whose names match (ctest -R)
#   --no-build     run the builds as they are
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3
load=$((2 * $(nproc)))
jobs=$(nproc)
builds=()
filter=()
build_them=1
while (($#)); do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build) builds+=("$2"); shift 2 ;;
    --filter) filter=(-R "$2"); shift 2 ;;
    --no-build) build_them=0; shift ;;
    -h | --help)
      sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *)
      echo "stress-tests.sh: unknown argument '$1' (see --help)" >&2
      exit 2 ;;
  esac
done
((${#builds[@]})) || builds=(optimised asan)
for n in "$runs" "$load" "$jobs"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "stress-tests.sh: '$n' is not a count" >&2; exit 2; }
done
source scripts/build-config.sh
dirs=()
for mode in "${builds[@]}"; do
  configure_build "$mode"
  ((build_them)) && cmake --build "$build" -j "$jobs"
  dirs+=("$build")
done

loaders=()
stop_load() {
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done
  loaders=()
}
trap stop_load EXIT
for _ in $(seq 1 "$load"); do
  bash -c 'while :; do :; done' &
  loaders+=($!)
done
echo "stress-tests.sh: $load busy loops on $(nproc) cores; $runs runs of ${builds[*]} with $jobs test processes"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p build/stress
failed=0
for dir in "${dirs[@]}"; do
  name=$(basename "$dir")
  for run in $(seq 1 "$runs"); do
    log="build/stress/$name-$run.log"
    start=$SECONDS
    if ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "${filter[@]}" >"$log" 2>&1; then
      echo "stress-tests.sh: $name run $run passed in $((SECONDS - start)) s ($(grep -o '[0-9]*% tests passed.*' "$log" || true))"
    else
      failed=1
      echo "stress-tests.sh: $name run $run FAILED in $((SECONDS - start)) s; see $log:" >&2
      grep -E '^\s+[0-9]+ - ' "$log" >&2 || true
    fi
  done
done
exit "$failed"
