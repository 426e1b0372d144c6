#!/usr/bin/env bash
# The road's cost: the client's whole run with --fast from a fresh account (a fresh development server state and a
# fresh client home) through campaign stage 1 to its settlement and home again, RUNS times (default 3), built as
# scripts/run.sh builds it. Reports each run's wall time, the client's CPU time (user + system) and peak memory
# (resident set), and the frames it ran per wall second, and fails when a run fails or its peak is 200 MB or more.
# With --tour it plays scripts/run.sh --tour once instead and prints the same figures for each area (the first
# client of a two-player area). A report, not a timed test: run it on a quiet machine.
#   bash bench/road.sh [RUNS]
#   bash bench/road.sh --tour
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
limit_kb=$((200 * 1024))
[ -x /usr/bin/time ] || { echo "bench/road.sh: needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "SECONDS_PEAKKB_USER_SYSTEM" and the client's frame count: the figures of one line.
figures() {
  local seconds peak_kb user_s system_s
  IFS=_ read -r seconds peak_kb user_s system_s <<<"$1"
  printf '%6.2f s wall, %6.2f s CPU, peak %6.1f MB, %s frames per wall second' "$seconds" \
    "$(awk -v u="$user_s" -v s="$system_s" 'BEGIN { print u + s }')" \
    "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" \
    "$(awk -v f="${2:-0}" -v w="$seconds" 'BEGIN { if (f > 0 && w > 0) printf "%.0f", f / w; else print "?" }')"
}
# The highest peak so far, kept in this shell (figures runs in a subshell).
note_peak() {
  local peak_kb
  IFS=_ read -r _ peak_kb _ <<<"$1"
  ((peak_kb > worst)) && worst=$peak_kb
  return 0
}

worst=0
if [[ $runs == --tour ]]; then
  # The wrapper appends one line per client it wraps, in the order the tour plays its areas.
  status=0
  CLIENT_WRAPPER="/usr/bin/time -a -o $work/times -f %e_%M_%U_%S" bash scripts/run.sh --tour >"$work/out" 2>&1 ||
    status=$?
  mapfile -t times <"$work/times"
  n=0
  while IFS= read -r line; do
    area=$(awk '{ print $3 }' <<<"$line")
    [[ $line == *" x2 "* ]] && area+=" x2"
    log=${BUILD_DIR:-build/release}/tour-${area% x2}.log
    [[ $area == *" x2" ]] && log=${BUILD_DIR:-build/release}/tour-${area% x2}-x2.a.log
    frames=$(sed -n 's/^client: the play file .* passed in .* (\([0-9][0-9]*\) frames).*/\1/p' "$log" 2>/dev/null || true)
    time_line=${times[n]:-0_0_0_0}
    printf 'bench/road.sh: %-14s %s  %s\n' "$area" "$(figures "$time_line" "$frames")" \
      "$(grep -q FAILED <<<"$line" && echo FAILED || echo passed)"
    note_peak "$time_line"
    n=$((n + 1))
  done < <(grep '^run.sh: tour: ' "$work/out")
  tail -n 1 "$work/out"
  printf 'bench/road.sh: the highest peak of %d areas: %.1f MB (limit 200 MB)\n' "$n" \
    "$(awk -v k="$worst" 'BEGIN { print k / 1024 }')"
  ((status == 0)) || { echo "bench/road.sh: the tour failed" >&2; exit 1; }
  ((worst < limit_kb)) || { echo "bench/road.sh: the client's peak memory is over 200 MB" >&2; exit 1; }
  exit 0
fi
for run in $(seq 1 "$runs"); do
  rm -rf "$work/state" "$work/home"
  if ! DEVSERVER_STATE="$work/state" CLIENT_WRAPPER="/usr/bin/time -o $work/time -f %e_%M_%U_%S" \
    bash scripts/run.sh --fast --home "$work/home" >"$work/out" 2>&1; then
    tail -n 20 "$work/out" >&2
    echo "bench/road.sh: run $run failed" >&2
    exit 1
  fi
  summary=$(grep -m1 '^client: role' "$work/out" || true)
  # The client's own count of the frames it ran: "... after 12.3 s (456 frames)".
  frames=$(sed -n 's/.*(\([0-9][0-9]*\) frames).*/\1/p' <<<"$summary")
  time_line=$(<"$work/time")
  printf 'bench/road.sh: run %d: %s  %s\n' "$run" "$(figures "$time_line" "$frames")" "${summary#client: }"
  note_peak "$time_line"
done
printf 'bench/road.sh: the highest peak of %d runs: %.1f MB (limit 200 MB)\n' "$runs" "$(awk -v k="$worst" 'BEGIN { print k / 1024 }')"
((worst < limit_kb)) || { echo "bench/road.sh: the client's peak memory is over 200 MB" >&2; exit 1; }
