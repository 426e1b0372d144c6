#!/usr/bin/env bash
# The road's cost: the client's whole run with --fast from a fresh account (a fresh development server state and a
# fresh client home) through campaign stage 1 to its settlement and home again, RUNS times (default 3), built as
# scripts/run.sh builds it. Reports each run's wall time and the client's peak memory (resident set) and fails when
# a run fails or its peak is 200 MB or more. A report, not a timed test: run it on a quiet machine.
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
  if ! DEVSERVER_STATE="$work/state" CLIENT_WRAPPER="/usr/bin/time -o $work/time -f %e_%M" \
    bash scripts/run.sh --fast --home "$work/home" >"$work/out" 2>&1; then
    tail -n 20 "$work/out" >&2
    echo "bench/road.sh: run $run failed" >&2
    exit 1
  fi
  IFS=_ read -r seconds peak_kb <"$work/time"
  summary=$(grep -m1 '^client: role' "$work/out" || true)
  printf 'bench/road.sh: run %d: %6.2f s wall, peak %6.1f MB  %s\n' "$run" "$seconds" "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" \
    "${summary#client: }"
  ((peak_kb > worst)) && worst=$peak_kb
done
printf 'bench/road.sh: the highest peak of %d runs: %.1f MB (limit 200 MB)\n' "$runs" "$(awk -v k="$worst" 'BEGIN { print k / 1024 }')"
((worst < limit_kb)) || { echo "bench/road.sh: the client's peak memory is over 200 MB" >&2; exit 1; }
