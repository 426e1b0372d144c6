#!/usr/bin/env bash
# A fuzzing campaign: every libFuzzer target run to a given number of executions (default 10 million), as many at
# once as the core budget allows, each on a scratch copy of its corpus. The corpus and what a run found are then
# merged into an empty folder that replaces fuzz/corpus/<name> (libFuzzer's -merge keeps only the inputs that add
# coverage, so the corpus is minimised at every campaign); crashes, hangs and leaks are kept in
# the campaign folder and fail the script. Figures (executions, time, corpus size) go to <campaign>/summary.txt.
#
#   bash scripts/fuzz-campaign.sh [RUNS] [CORES]        e.g. bash scripts/fuzz-campaign.sh 20000 3
#   FUZZ_TARGETS="hash_list format" bash scripts/fuzz-campaign.sh    only those targets, built and run in that order
#   FUZZ_DEADLINE=$(date -d 04:00 +%s) bash scripts/fuzz-campaign.sh  no run goes on past that time
#   FUZZ_INSTANCES=4 bash scripts/fuzz-campaign.sh   each target as 4 processes sharing one scratch corpus
#   FUZZ_FLAGS=-detect_leaks=0 bash scripts/fuzz-campaign.sh   more libFuzzer flags for every run
#
# Instances (each a seed of its own and a share of the count) suit a target bound by waiting rather than by its
# own work, such as the development server's requests over a socket; a target's count is the sum of its instances'.
# The server's fuzzer wants -detect_leaks=0 as well: the server keeps what it serves (roles, log lines), so libFuzzer
# would scan the heap for leaks after nearly every input (40 times slower); a leak still fails the run at its exit.
#
# With a deadline each target runs until its count or the deadline (libFuzzer's -max_total_time), whichever comes
# first; what it found is merged either way, and a target short of its count fails the script with its figure.
#
# Builds in the fuzzing build of scripts/clang-build.sh (clang -O2, ASan + UBSan, libFuzzer; build/fuzz unless
# FUZZ_BUILD_DIR is set).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000000}
cores=${2:-${FUZZ_CORES:-3}}
source scripts/clang-build.sh
source scripts/fuzz-minimise-lib.sh
build=$clang_build_dir
campaign=${FUZZ_CAMPAIGN_DIR:-$build/campaign}

fuzz_targets
configure_fuzz_build "$build"
# Only the targets the campaign runs: every one of them when FUZZ_TARGETS is not set.
if [ -n "${FUZZ_TARGETS:-}" ]; then build_targets=("${targets[@]/#/fuzz_}"); else build_targets=(fuzzers); fi
cmake --build "$build" -j "${FUZZ_JOBS:-$cores}" --target "${build_targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$campaign"

# One target: fuzz a scratch corpus to the count, then merge what it found into the checked-in corpus.
run_one() {
  local name=$1 target="$build/fuzz/fuzz_$1" dir="$campaign/$1"
  rm -rf "$dir" && mkdir -p "$dir/corpus" "$dir/findings"
  cp fuzz/corpus/"$name"/* "$dir/corpus/" 2>/dev/null || true
  local start=$SECONDS status=0 limit=()
  if [ -n "${FUZZ_DEADLINE:-}" ]; then
    local left=$((FUZZ_DEADLINE - $(date +%s)))
    if [ "$left" -lt 60 ]; then
      printf '%-20s not run: the deadline has passed\n' "$name" >"$dir/summary"
      return
    fi
    limit=(-max_total_time="$left")
  fi
  # libFuzzer's instances share the scratch corpus: each reloads what the others found.
  local instances=${FUZZ_INSTANCES:-1} i pids=() flags
  read -r -a flags <<<"${FUZZ_FLAGS:-}"
  for ((i = 1; i <= instances; i++)); do
    "$target" -runs=$(((runs + instances - 1) / instances)) "${limit[@]}" "${flags[@]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" >"$dir/run$i.log" 2>&1 &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || status=$?; done
  local merged=0
  if [ "$status" -eq 0 ]; then
    # A minimising merge of the checked-in corpus and what the run found, into an empty folder: only inputs that add
    # coverage survive, so the corpus in the tree stays one a reader can list.
    local before
    before=$(find fuzz/corpus/"$name" -type f | wc -l)
    if minimise_corpus "$target" fuzz/corpus/"$name" "$dir/merge" "$dir/merge.log" "$dir/corpus"; then
      merged=$(($(find fuzz/corpus/"$name" -type f | wc -l) - before))
    else
      status=1
    fi
  fi
  local execs
  execs=$(cat "$dir"/run*.log | grep -o 'stat::number_of_executed_units: *[0-9]*' | grep -o '[0-9]*$' |
    awk '{ n += $1; seen = 1 } END { print seen ? n : "?" }')
  local findings
  findings=$(find "$dir/findings" -type f | wc -l)
  local short=""
  if ! [ "$execs" -ge "$runs" ] 2>/dev/null; then short=", short of $runs"; fi
  printf '%-20s %s executions in %d s, exit %d, %d findings, %+d corpus inputs, corpus %d%s\n' "$name" "$execs" \
    $((SECONDS - start)) "$status" "$findings" "$merged" "$(find fuzz/corpus/"$name" -type f | wc -l)" "$short" \
    >"$dir/summary"
  if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ] && [ -z "$short" ]; then touch "$dir/ok"; fi
}

failed=()
running=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz-campaign: no target fuzz_$name" >&2
    failed+=("$name")
    continue
  fi
  while [ "$running" -ge "$cores" ]; do
    wait -n || true
    running=$((running - 1))
  done
  echo "fuzz-campaign: $name to $runs executions"
  run_one "$name" &
  running=$((running + 1))
done
wait

: >"$campaign/summary.txt"
for name in "${targets[@]}"; do
  if [ -f "$campaign/$name/summary" ]; then cat "$campaign/$name/summary" >>"$campaign/summary.txt"; fi
  if [ -x "$build/fuzz/fuzz_$name" ] && [ ! -f "$campaign/$name/ok" ]; then failed+=("$name"); fi
done
cat "$campaign/summary.txt"
if ((${#failed[@]})); then
  echo "fuzz-campaign: failed: ${failed[*]} (logs and findings in $campaign/<name>/)" >&2
  exit 1
fi
