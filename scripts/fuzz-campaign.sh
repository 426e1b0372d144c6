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
#   FUZZ_CPUS=12-14 bash scripts/fuzz-campaign.sh   an instance on each of those cores (pinned), see below
#   FUZZ_MORE_CPUS=5-11 FUZZ_MORE_AT=$(date -d 23:30 +%s) ...   more instances on those cores from that time
#   FUZZ_UB=1 ...   with FUZZ_CPUS: the first instance in the ASan build, the others in the UBSan-only one
#
# Instances (each a seed of its own and a share of the count) suit a target bound by waiting rather than by its
# own work, such as the development server's requests over a socket; a target's count is the sum of its instances'.
# The server's fuzzer wants -detect_leaks=0 as well: the server keeps what it serves (roles, log lines), so libFuzzer
# would scan the heap for leaks after nearly every input (40 times slower); a leak still fails the run at its exit.
#
# With FUZZ_CPUS the instances are pinned, one to a core, and run until their executions together reach the count:
# each writes its count so far to <campaign>/<name>/progress.<core>.<n> (the targets that do; the others' figure
# is their log's last "#N"), `bash scripts/fuzz-campaign.sh --progress [NAME]` prints the total, and the campaign
# then interrupts them all. An instance that stops on a finding is started again on its core (its input is kept in
# findings/), and the corpus is merged whatever was found. FUZZ_UB=1 runs every instance but the first in the
# fuzzing build without AddressSanitizer (build/fuzz-ub: UBSan and coverage, several times the inputs a second);
# the first, and the merge, stay in the ASan build.
#
# With a deadline each target runs until its count or the deadline (libFuzzer's -max_total_time), whichever comes
# first; what it found is merged either way, and a target short of its count fails the script with its figure.
#
# Builds in the fuzzing build of scripts/clang-build.sh (clang -O2, ASan + UBSan, libFuzzer; build/fuzz unless
# FUZZ_BUILD_DIR is set).
set -euo pipefail
cd "$(dirname "$0")/.."

# The executions so far of each instance of a campaign's target, and their total.
progress() {
  local dir=$1 total=0 log n f
  for log in "$dir"/run*.log; do
    [ -e "$log" ] || continue
    f=$dir/progress.${log#"$dir"/run}
    f=${f%.log}
    n=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
    [ -n "$n" ] || n=$(cat "$f" 2>/dev/null || true)
    [ -n "$n" ] || n=$(grep -ao '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
    total=$((total + ${n:-0}))
  done
  echo "$total"
}
if [ "${1:-}" = --progress ]; then
  source scripts/clang-build.sh
  echo "$(progress "${FUZZ_CAMPAIGN_DIR:-$clang_build_dir/campaign}/${2:-feature_messages}") executions"
  exit 0
fi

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
ub_build=$build
if [ -n "${FUZZ_UB:-}" ]; then
  ub_build=$clang_ub_build_dir
  configure_fuzz_ub_build "$ub_build"
  cmake --build "$ub_build" -j "${FUZZ_JOBS:-$cores}" --target "${build_targets[@]}"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$campaign"

# A target's own libFuzzer flags, before FUZZ_FLAGS. The composed client's target reaches some 150,000 features an
# input, and libFuzzer's entropic schedule searches its list of rare features for each one: three quarters of the
# run. The plain schedule (coverage-guided as well) runs four times as many inputs.
target_flags() {
  case $1 in
    feature_messages) echo -entropic=0 ;;
  esac
}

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
  if [ -n "${FUZZ_CPUS:-}" ]; then
    run_pinned "$name" "$dir" || status=$?
  else
    run_shares "$name" "$dir" "${limit[@]}" || status=$?
  fi
  local merged=0
  if [ "$status" -eq 0 ] || [ -n "${FUZZ_CPUS:-}" ]; then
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
  summarise "$name" "$dir" "$start" "$status" "$merged"
}

# The cores of a taskset list (3,5-7 gives 3 5 6 7).
cpu_list() {
  local part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}

# FUZZ_CPUS: an instance pinned to each core, uncapped; interrupted once their executions reach the count or the
# deadline passes. One that stops on its own before that (a finding) starts again, at most 10 times a core.
run_pinned() {
  local name=$1 dir=$2 flags cpus=() more=() cpu status=0
  read -r -a flags <<<"$(target_flags "$name") ${FUZZ_FLAGS:-}"
  mapfile -t cpus < <(cpu_list "$FUZZ_CPUS")
  if [ -n "${FUZZ_MORE_CPUS:-}" ]; then mapfile -t more < <(cpu_list "$FUZZ_MORE_CPUS"); fi
  local -A pid=() starts=()
  # The client's device folders (and libFuzzer's scratch files) in the campaign's folder, not the system's.
  mkdir -p "$dir/tmp"
  start_on() {
    local cpu=$1 k=$((${starts[$1]:-0} + 1)) bin="$ub_build/fuzz/fuzz_$name" limit=()
    starts[$cpu]=$k
    if [ "$cpu" = "${cpus[0]}" ]; then bin="$build/fuzz/fuzz_$name"; fi
    if [ -n "${FUZZ_DEADLINE:-}" ]; then limit=(-max_total_time=$((FUZZ_DEADLINE - $(date +%s)))); fi
    TMPDIR="$dir/tmp" FUZZ_PROGRESS="$dir/progress.$cpu.$k" taskset -c "$cpu" "$bin" -runs="$runs" "${limit[@]}" \
      "${flags[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" \
      "$dir/corpus" >"$dir/run$cpu.$k.log" 2>&1 &
    pid[$cpu]=$!
  }
  for cpu in "${cpus[@]}"; do start_on "$cpu"; done
  local more_started='' reached=''
  while ((${#pid[@]})); do
    sleep 5
    if [ -z "$more_started" ] && ((${#more[@]})) && [ "$(date +%s)" -ge "${FUZZ_MORE_AT:-0}" ]; then
      if [ -z "$reached" ]; then for cpu in "${more[@]}"; do start_on "$cpu"; done; fi
      more_started=1
    fi
    if [ -z "$reached" ] && [ "$(progress "$dir")" -ge "$runs" ]; then
      reached=1
      # libFuzzer ends on SIGUSR1 as at its count: its figures printed, the target's exit handlers run.
      for cpu in "${!pid[@]}"; do kill -USR1 "${pid[$cpu]}" 2>/dev/null || true; done
    fi
    for cpu in "${!pid[@]}"; do
      kill -0 "${pid[$cpu]}" 2>/dev/null && continue
      local rc=0
      wait "${pid[$cpu]}" || rc=$?
      unset "pid[$cpu]"
      [ "$rc" -eq 0 ] && continue
      status=$rc
      # A finding before the count and the deadline: the core fuzzes on.
      if [ -z "$reached" ] && [ "${starts[$cpu]}" -le 10 ] &&
        { [ -z "${FUZZ_DEADLINE:-}" ] || [ "$(date +%s)" -lt "$((FUZZ_DEADLINE - 60))" ]; }; then
        start_on "$cpu"
      fi
    done
  done
  rm -rf "$dir/tmp"
  return "$status"
}

# Without FUZZ_CPUS: FUZZ_INSTANCES processes, each with its share of the count.
run_shares() {
  local name=$1 dir=$2 target="$build/fuzz/fuzz_$1" status=0
  shift 2
  # libFuzzer's instances share the scratch corpus: each reloads what the others found.
  local instances=${FUZZ_INSTANCES:-1} i pids=() flags
  read -r -a flags <<<"$(target_flags "$name") ${FUZZ_FLAGS:-}"
  for ((i = 1; i <= instances; i++)); do
    "$target" -runs=$(((runs + instances - 1) / instances)) "$@" "${flags[@]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" >"$dir/run$i.log" 2>&1 &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || status=$?; done
  return "$status"
}

summarise() {
  local name=$1 dir=$2 start=$3 status=$4 merged=$5
  local execs
  execs=$(cat "$dir"/run*.log | grep -ao 'stat::number_of_executed_units: *[0-9]*' | grep -o '[0-9]*$' |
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
