#!/usr/bin/env bash
# The road's cost: the client's whole run with --fast from a fresh account (a fresh development server state and a
# fresh client home) through campaign stage 1 to its settlement and home again, RUNS times (default 3), built as
# scripts/run.sh builds it. Reports each run's wall time, the client's CPU time (user + system) and peak memory
# (resident set), and the frames it ran per wall second, and fails when a run fails or its peak is 200 MB or more.
# A report, not a timed test: run it on a quiet machine.
#   bash bench/road.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
limit_kb=$((200 * 1024))
[ -x /usr/bin/time ] || { echo "bench/road.sh: needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
worst=0
for run in $(seq 1 "$runs"); do
  rm -rf "$work/state" "$work/home"
  if ! DEVSERVER_STATE="$work/state" CLIENT_WRAPPER="/usr/bin/time -o $work/time -f %e_%M_%U_%S" \
    bash scripts/run.sh --fast --home "$work/home" >"$work/out" 2>&1; then
    tail -n 20 "$work/out" >&2
    echo "bench/road.sh: run $run failed" >&2
    exit 1
  fi
  IFS=_ read -r seconds peak_kb user_s system_s <"$work/time"
  summary=$(grep -m1 '^client: role' "$work/out" || true)
  # The client's own count of the frames it ran: "... after 12.3 s (456 frames)".
  frames=$(sed -n 's/.*(\([0-9][0-9]*\) frames).*/\1/p' <<<"$summary")
  printf 'bench/road.sh: run %d: %6.2f s wall, %6.2f s CPU, peak %6.1f MB, %s frames per wall second  %s\n' "$run" \
    "$seconds" "$(awk -v u="$user_s" -v s="$system_s" 'BEGIN { print u + s }')" \
    "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" \
    "$(awk -v f="${frames:-0}" -v w="$seconds" 'BEGIN { if (f > 0 && w > 0) printf "%.0f", f / w; else print "?" }')" \
    "${summary#client: }"
  ((peak_kb > worst)) && worst=$peak_kb
done
printf 'bench/road.sh: the highest peak of %d runs: %.1f MB (limit 200 MB)\n' "$runs" "$(awk -v k="$worst" 'BEGIN { print k / 1024 }')"
((worst < limit_kb)) || { echo "bench/road.sh: the client's peak memory is over 200 MB" >&2; exit 1; }
