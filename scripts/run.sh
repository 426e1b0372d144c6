#!/usr/bin/env bash
# Installs the build's packages, builds the headless client and the local development server, starts the server
# on 127.0.0.1 (it serves data/ as the update and status server, the account platform and the game server) and runs
# the client against it: the launch, then the login (a guest by default; --account NAME [--password P] for a named
# account, --no-login to stop at the login level). Arguments go to the client (e.g. --help, --fast).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BENCHMARKS=OFF >/dev/null
# The build's progress on one line; its full output goes to a log file, named when the build fails.
log="$build/run-build.log"
progress() {
  local line shown=0
  while IFS= read -r line; do
    if [[ -t 1 && $line =~ ^\[([0-9]+/[0-9]+)\] ]]; then
      printf '\rrun.sh: building %s ' "${BASH_REMATCH[1]}"
      shown=1
    fi
  done
  ((shown)) && printf '\n'
  return 0
}
if ! cmake --build "$build" -j "$(nproc)" --target client devserver 2>&1 | tee "$log" | progress; then
  grep -E 'error|FAILED' "$log" | head -n 20 >&2 || true
  echo "run.sh: the build failed; its full output is in $log" >&2
  exit 1
fi
for arg in "$@"; do
  [ "$arg" = "--help" ] && exec "$build/client" --help
done
url_file=$(mktemp)
"$build/devserver" --data data --state "${DEVSERVER_STATE:-$build/devserver-state}" --url-file "$url_file" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$url_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$url_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "run.sh: the development server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$url_file" ] || { echo "run.sh: the development server gave no address" >&2; exit 1; }
"$build/client" --server "$(cat "$url_file")" "$@"
