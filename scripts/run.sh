#!/usr/bin/env bash
# Installs the build's packages, builds the headless client and the local development server, starts the server
# on 127.0.0.1 (it serves data/ as the update and status server, the account platform and the game server) and runs
# the client against it: the launch, the login (a guest by default; --account NAME [--password P] for a named
# account), role creation on the first run, the home, campaign stage 1 played by the game's own auto battle to its
# settlement, and home again, with a summary at the end. The server keeps its state in build/release/devserver-state
# (DEVSERVER_STATE); --fresh starts it from an empty one. Other arguments go to the client (e.g. --help, --fast,
# --log, --no-road, --play FILE, --snapshot FILE.png). CLIENT_WRAPPER, when set, is a command the client runs under
# (the benchmark's timer).
# With --pvp it runs two clients (homes build/release/pvp-home-1 and -2, one guest role each) that meet in the PVP
# lobby, are paired by the server into a live duel room and fight the duel in its lock-step frames, each writing
# one digest line per room frame; it prints both results and fails when the two digest streams differ.
# With --team the two clients (homes build/release/team-home-1 and -2) ask for the same team stage, are paired into
# one room and play the stage in its live lock-step run, compared the same way; a lost team stage fails the run.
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
pair=""
for arg in "$@"; do
  case "$arg" in
    --help) exec "$build/client" --help ;;
    --fresh) rm -rf "$state" "$build"/pvp-home-1 "$build"/pvp-home-2 "$build"/team-home-1 "$build"/team-home-2 ;;
    --pvp) pair=pvp ;;
    --team) pair=team ;;
    *) args+=("$arg") ;;
  esac
done
url_file=$(mktemp)
server_log="$build/devserver.log"
# Two clients of a team stage meet each other however far one runs ahead: no stand-in partner then.
server_args=()
[[ $pair == team ]] && server_args=(--stand-in-after 0)
"$build/devserver" --data data --state "$state" --url-file "$url_file" "${server_args[@]}" >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$url_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$url_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "run.sh: the development server did not start ($server_log)" >&2; exit 1; }
  sleep 0.1
done
[ -s "$url_file" ] || { echo "run.sh: the development server gave no address" >&2; exit 1; }
read -r -a wrapper <<<"${CLIENT_WRAPPER:-}"
if [[ -z $pair ]]; then
  "${wrapper[@]}" "$build/client" --server "$(cat "$url_file")" "${args[@]}"
  exit
fi
# The duel or the team stage: the second client's output goes to a log, the first one's to the terminal.
url=$(cat "$url_file")
second_log="$build/$pair-2.log"
rm -f "$build/$pair-1.digest" "$build/$pair-2.digest"
"$build/client" --server "$url" --home "$build/$pair-home-2" "--$pair" --digest "$build/$pair-2.digest" "${args[@]}" \
  >"$second_log" 2>&1 &
second=$!
trap 'kill "$server" "$second" 2>/dev/null || true; rm -f "$url_file"' EXIT
status=0
"${wrapper[@]}" "$build/client" --server "$url" --home "$build/$pair-home-1" "--$pair" \
  --digest "$build/$pair-1.digest" "${args[@]}" || status=$?
wait "$second" || status=$?
grep '^client: ' "$second_log" | sed 's/^client: /run.sh: the other client: /' || true
if ((status != 0)); then
  echo "run.sh: a $pair client failed (the other client's log: $second_log)" >&2
  exit "$status"
fi
if ! cmp -s "$build/$pair-1.digest" "$build/$pair-2.digest" || [ ! -s "$build/$pair-1.digest" ]; then
  echo "run.sh: the two clients' digests differ; first difference:" >&2
  diff "$build/$pair-1.digest" "$build/$pair-2.digest" | head -n 3 >&2 || true
  exit 1
fi
what=$([[ $pair == pvp ]] && echo "fought the same duel" || echo "played the same team stage")
echo "run.sh: both clients $what: $(wc -l <"$build/$pair-1.digest") identical frame digests"
