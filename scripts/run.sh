#!/usr/bin/env bash
# Installs the build's packages, builds the headless client and the local development server, starts the server
# on 127.0.0.1 (it serves data/ as the update and status server, the account platform and the game server) and runs
# the client against it: the launch, the login (a guest by default; --account NAME [--password P] for a named
# account), role creation on the first run, the home, campaign stage 1 played by the game's own auto battle to its
# settlement, and home again, with a summary at the end. The server keeps its state in build/release/devserver-state
# (DEVSERVER_STATE); --fresh starts it from an empty one. Other arguments go to the client (e.g. --help, --fast,
# --log, --no-road, --play FILE, --snapshot FILE.png). CLIENT_WRAPPER, when set, is a command the client runs under
# (the benchmark's timer).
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
state=${DEVSERVER_STATE:-$build/devserver-state}
args=()
for arg in "$@"; do
  case "$arg" in
    --help) exec "$build/client" --help ;;
    --fresh) rm -rf "$state" ;;
    *) args+=("$arg") ;;
  esac
done
url_file=$(mktemp)
server_log="$build/devserver.log"
"$build/devserver" --data data --state "$state" --url-file "$url_file" >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$url_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$url_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "run.sh: the development server did not start ($server_log)" >&2; exit 1; }
  sleep 0.1
done
[ -s "$url_file" ] || { echo "run.sh: the development server gave no address" >&2; exit 1; }
read -r -a wrapper <<<"${CLIENT_WRAPPER:-}"
"${wrapper[@]}" "$build/client" --server "$(cat "$url_file")" "${args[@]}"
