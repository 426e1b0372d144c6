#!/usr/bin/env bash
# Roads from fresh accounts against one development server kept running for SECONDS (default 3600): each road is a
# new guest with a new role, played with --fast through campaign stage 1 and home again. Reports every road's result
# and the server's resident set, then the roads won and lost and the server's memory at the start, its highest and
# at the end. Fails when a road is not won. A server that keeps nothing per finished road stays flat.
# A report, not a timed test.
#   bash bench/road_soak.sh [SECONDS] [BUILD]   (BUILD: build/opt by default; it needs client and devserver)
set -euo pipefail
cd "$(dirname "$0")/.."
duration=${1:-3600}
build=${2:-build/opt}
for program in client devserver; do
  [ -x "$build/$program" ] || { echo "bench/road_soak.sh: no $build/$program (build it first)" >&2; exit 2; }
done
work=$(mktemp -d)
source scripts/devserver-lib.sh
trap 'kill "${devserver_pid:-}" 2>/dev/null; wait "${devserver_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_devserver bench/road_soak.sh "the server" 300 "$build" "$work/state" "$work/url" "$work/server.log" || exit 1
server=$devserver_pid
url=$(cat "$work/url")
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$server/status"; }
start_rss=$(rss_mb)
highest=$start_rss
won=0
lost=0
road=0
end=$((SECONDS + duration))
echo "bench/road_soak.sh: roads for ${duration} s against $url; the server starts at ${start_rss} MB"
while ((SECONDS < end)); do
  road=$((road + 1))
  rm -rf "$work/home"
  started=$SECONDS
  if "$build/client" --server "$url" --data data --home "$work/home" --fast >"$work/road.log" 2>&1; then
    won=$((won + 1))
    result=won
  else
    lost=$((lost + 1))
    result="failed ($(tail -n 1 "$work/road.log"))"
    cp "$work/road.log" "$work/failed-$road.log"
  fi
  kill -0 "$server" 2>/dev/null || { echo "bench/road_soak.sh: the server stopped after road $road" >&2; exit 1; }
  now=$(rss_mb)
  highest=$(awk -v a="$highest" -v b="$now" 'BEGIN { print (b > a) ? b : a }')
  echo "bench/road_soak.sh: road $road: $result in $((SECONDS - started)) s, server ${now} MB"
done
echo "bench/road_soak.sh: $road roads, $won won, $lost not won; server memory ${start_rss} MB at the start," \
  "${highest} MB at most, $(rss_mb) MB at the end"
((lost == 0))
