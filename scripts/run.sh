#!/usr/bin/env bash
# Installs the build's packages, builds the headless client and the local development server, starts the server
# on 127.0.0.1 (it serves data/ as the update and status server, the account platform and the game server) and runs
# the client against it: the launch, the login (a guest by default; --account NAME [--password P] for a named
# account), role creation on the first run, the home, campaign stage 1 played by the game's own auto battle to its
# settlement, and home again, with a summary at the end. The server keeps its state in build/release/devserver-state
# (DEVSERVER_STATE); --fresh starts it from an empty one. The client's home is build/release/client-home. Other
# arguments go to the client (e.g. --help, --fast, --log, --no-road, --play FILE, --snapshot FILE.png), checked first
# by the client's own rules. CLIENT_WRAPPER, when set, is a command the client runs under (the benchmark's timer);
# SKIP_BUILD=1 runs what the build folder (BUILD_DIR) holds, without installing or building.
# Bad arguments are refused before the build and before any state is removed, and one run.sh at a time holds a
# build folder.
# With --pvp it runs two clients (homes build/release/pvp-home-1 and -2, one guest role each) that meet in the PVP
# lobby, are paired by the server into a live duel room and fight the duel in its lock-step frames, each writing
# one digest line per room frame; it prints both results and fails when the two digest streams differ.
# With --team the two clients (homes build/release/team-home-1 and -2) ask for the same team stage, are paired into
# one room and play the stage in its live lock-step run, compared the same way; a lost team stage fails the run.
# With --tour it plays every play file of data/play/ on one role, one client run each from the login, and prints a
# line per area with its result and time; a failed area fails the tour (its log names it). The role is a new guest
# of each tour (or the role of --account NAME, whose login each file's guest login becomes; home
# build/release/tour-home) on a server state of its own (build/release/tour-state, --state to
# keep another), both made afresh, so a second tour plays every area as the first did. The two-player areas
# (the pairs of data/play/duo/) follow, each played by two clients at once on two fresh roles of a fresh server.
set -euo pipefail
# Paths the person gives are taken from the folder the script was run from; the script itself works from the tree.
caller=$PWD
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build/release}
# The developer tools (GM commands) are built only into a client of their own, never the player's.
gm=0
case " $* " in
  *" --gm "*) gm=1 build=${BUILD_DIR:-build/release-gm} ;;
esac
case " $* " in
  *" --help "* | *" -h "*)
    # The options at once, before any build. The README's table of options is checked against this list.
    cat <<'EOF_HELP'
usage: scripts/run.sh [options]
Builds the headless client and the development server, starts the server on 127.0.0.1 and runs the client
against it: launch, login, role creation on the first run, the home, campaign stage 1 to its settlement and home
again, with a summary. Paths are taken from the folder run.sh was run from. One run.sh at a time in a build folder.
Every option and value is checked first, by the client's own rules (apps/client/ClientOptions.def and, for a play
file, src/tools/client/PlaySteps.def): a bad one is refused with why (exit 2) before anything is built or removed.

run.sh's own options (the rest go to the client):
  --fresh         start the development server from an empty state (removed once the build has passed)
  --state DIR     the development server's state folder (default BUILD_DIR/devserver-state)
  --interactive   log in and leave the game to the keyboard until Ctrl-C or Ctrl-D: Tab or the arrows
                  select, Enter presses, Escape closes the top window (it never quits), Backspace is the
                  phone's back key (it warns; pressed again, it quits the game); the screen shows every
                  text of the window on top
  --pvp, --team   two clients: a duel or a team stage, compared frame by frame
  --tour          every area's play file of data/play/ on a new role of a fresh server state, a line per
                  area with its result and time, then the two-player areas of data/play/duo/
  --gm            a developer's client with the GM commands (build/release-gm); the server runs them for the
                  named account of --account NAME only, which it needs
The client's options (run `build/release/client --help` for all):
  --account NAME --password P   a named account (default: a guest); a play file then logs in as it
  --no-road       stop once the game is entered and the home is up
  --no-login      stop at the login level, as a launch check
  --fast          do not wait for real time between frames
  --fight         play the stage through the combat window's pads
  --stage N       the campaign stage the road plays (default 1)
  --play FILE     a play file drives the client; --widgets lists the widgets
  --snapshot F    a PNG of the fight's debug drawing
  --summary-json F  the road's result as JSON
  --log           the game's own log lines
  --texts         each shown window's texts, a [texts] line when they show or change
  --version       the client's version
The client's home (its downloads and saved state) is BUILD_DIR/client-home unless --home DIR names another.
Environment: BUILD_DIR the build folder (default build/release, build/release-gm with --gm), which holds all of a
run: the build, the server's state and log, the client's home; SKIP_BUILD=1 runs what the build folder holds without
installing or building; DEVSERVER_STATE the server's state folder; CLIENT_WRAPPER a command the client runs under.
The server and the clients end with run.sh, a kill -9 of it too.
EOF_HELP
    exit 0 ;;
esac
state=${DEVSERVER_STATE:-$build/devserver-state}
args=()
# The clients of a two-player area: the same options but their own homes and guests.
second_args=()
account=""
password=""
pair=""
fresh=0
tour=0
play=""
home_given=0
given=()
state_given=$([[ -n ${DEVSERVER_STATE:-} ]] && echo 1 || echo 0)
# A path option's value, taken from the caller's folder unless it is absolute.
from_caller() { [[ $1 == /* ]] && printf '%s' "$1" || printf '%s' "$caller/$1"; }
# A bad argument is refused at once, before the build and before any state is touched, with why.
refuse() {
  echo "run.sh: $1" >&2
  exit 2
}
# The client's options and play files by the client's own rules (its parser reads the same files).
source scripts/client-args.sh
load_client_options
load_play_steps
stages=$(content_stages)
set -- "$@"
while (($#)); do
  arg=$1
  shift
  case "$arg" in
    --state)
      (($#)) && [[ $1 != --* ]] || refuse "--state needs a folder"
      state=$(from_caller "$1")
      state_given=1
      shift
      continue ;;
    --fresh) fresh=1; continue ;;
    --pvp | --team)
      pair=${arg#--}
      given+=("$arg")
      continue ;;
    --tour) tour=1; continue ;;
    --gm) continue ;;
  esac
  [[ -n $arg && -n ${option_kind[$arg]+known} ]] || refuse "unknown option '$arg' (see --help)"
  given+=("$arg")
  kind=${option_kind[$arg]}
  if [[ -z $kind ]]; then
    args+=("$arg") second_args+=("$arg")
    continue
  fi
  # A value that is the next option: the option's value was left out.
  (($#)) || refuse "$arg needs a value"
  [[ $1 != --* ]] || refuse "$arg needs a value, not the option $1"
  value=$1
  shift
  option_fits "$arg" "$value" || refuse "${option_wants[$arg]} (not '$value')"
  case "$kind" in
    path | output | play) value=$(from_caller "$value") ;;
  esac
  case "$kind" in
    stage)
      # Without the content's table (a data folder of another shape), the client says it once the table is loaded.
      [[ -z $stages || ", $stages, " == *", $((10#$value)), "* ]] ||
        refuse "there is no campaign stage $value in this content; its stages: $stages" ;;
    output)
      why=$(output_writable "$value") || refuse "$arg $value cannot be written: $why" ;;
    play)
      play=$value
      [[ -d $play ]] && refuse "--play $play is a folder, not a play file"
      [[ -f $play && -r $play ]] || refuse "--play $play: there is no such file, or it cannot be read"
      [[ -s $play ]] || refuse "--play $play is empty: a play file has a step a line"
      grep -qv -e '^[[:space:]]*$' -e '^[[:space:]]*#' "$play" ||
        refuse "--play $play has no step, only comments and blank lines"
      why=$(play_file_check "$play") || refuse "--play $play: $why" ;;
  esac
  [[ $arg == --account ]] && account=$value
  [[ $arg == --password ]] && password=$value
  [[ $arg == --home ]] && home_given=1
  args+=("$arg" "$value")
  [[ $arg == --home ]] || second_args+=("$arg" "$value")
done
why=$(options_clash "${given[@]}") || refuse "$why"
if ((tour)); then
  for option in "${given[@]}"; do
    [[ -n ${run_what[$option]+run} || " ${road_options[*]} " == *" $option "* ]] &&
      refuse "--tour and $option are two different runs: --tour plays every play file of data/play/"
  done
fi
[[ -n $account && -z $password && -z ${QORB_PASSWORD:-} ]] &&
  refuse "--account $account needs a password: --password P, or the variable QORB_PASSWORD"
((gm)) && [[ -z $account ]] &&
  refuse "--gm needs --account NAME: the server runs GM commands for a named account only, never a guest"
[[ " ${given[*]} " == *" --interactive "* && ! -t 0 ]] &&
  refuse "--interactive wants a terminal on its input, where the keys are read; this input is not one"
# The client's home is the build folder's, so that a run with a build folder of its own (BUILD_DIR) shares
# nothing with another's.
home_args=()
((home_given)) || home_args=(--home "$build/client-home")
# Two runs in one build folder would build over each other, write one server log and share one client home: the
# second is refused while the first holds the folder's lock (its process id in the lock file).
mkdir -p "$build"
exec {run_lock}<>"$build/run.lock"
# The programs run.sh starts do not hold the lock (each is started with the lock's descriptor closed): after a
# kill -9 of run.sh, its server and client end with it (they end when their parent does) and the folder is free.
if ! flock -n "$run_lock"; then
  refuse "another run.sh (process $(cat "$build/run.lock" 2>/dev/null || echo "unknown")) is running in $build; \
wait for it to end, or give this one a build folder of its own (BUILD_DIR=...)"
fi
echo $$ >"$build/run.lock"
# The server and the clients end when their parent ends (run.sh, or a client's own role run): a kill -9 of run.sh
# leaves none of them behind.
export QORB_END_WITH_PARENT=1
if [[ ${SKIP_BUILD:-0} == 1 ]]; then
  [[ -x $build/client && -x $build/devserver ]] ||
    refuse "SKIP_BUILD=1, but $build holds no built client and devserver; run once without it"
else
  bash scripts/install-deps.sh {run_lock}>&-
  # Configured once; the build itself configures again when a CMakeLists.txt changed.
  if [[ ! -f $build/build.ninja ]]; then
    echo "run.sh: configuring the build in $build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_BENCHMARKS=OFF \
      -DGAME_DEV_TOOLS=$( ((gm)) && echo ON || echo OFF) >/dev/null {run_lock}>&-
  fi
  # The build's progress: on a terminal on one line, into a pipe or a file a line at each tenth of the build (and
  # at least each minute); its full output goes to a log file, named when the build fails.
  log="$build/run-build.log"
  progress() {
    local line shown=0 tenth=-1 said=$SECONDS
    while IFS= read -r line; do
      # Ninja's first line, its check of the globbed folders ([0/2]), is no part of the build's count.
      [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\] ]] || continue
      if [[ -t 1 ]]; then
        printf '\rrun.sh: building %s/%s ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        shown=1
      elif ((BASH_REMATCH[1] * 10 / BASH_REMATCH[2] != tenth || SECONDS - said >= 60)); then
        tenth=$((BASH_REMATCH[1] * 10 / BASH_REMATCH[2]))
        said=$SECONDS
        echo "run.sh: building ${BASH_REMATCH[1]}/${BASH_REMATCH[2]} ($((BASH_REMATCH[1] * 100 / BASH_REMATCH[2])) %)"
      fi
    done
    ((shown)) && printf '\n'
    return 0
  }
  # Said before the build starts, so its progress follows the line that names it.
  echo "run.sh: building the client and the development server in $build (full output: $log)"
  # A job a core, fewer when the memory free is short: a build beside another one must not run out of it.
  source scripts/build-config.sh
  if ! cmake --build "$build" -j "$(build_jobs)" --target client devserver 2>&1 {run_lock}>&- | tee "$log" | progress; then
    grep -E 'error|FAILED' "$log" | head -n 20 >&2 || true
    echo "run.sh: the build failed; its full output is in $log" >&2
    exit 1
  fi
fi
# The tour's areas spend what a new role is given (the day's sign-in, the first runes) and found a union by one
# name: each tour starts from a server state of its own unless --state names one.
if ((tour && !state_given)); then
  state="$build/tour-state"
  rm -rf "$state"
fi
((fresh)) && rm -rf "$state" "$build"/pvp-home-1 "$build"/pvp-home-2 "$build"/team-home-1 "$build"/team-home-2
url_file=$(mktemp)
server_log="$build/devserver.log"
# Two clients of a team stage meet each other however far one runs ahead: no stand-in partner then.
server_args=()
[[ $pair == team ]] && server_args=(--stand-in-after 0)
((gm)) && server_args+=(--set "gm.accounts=$account")
echo "run.sh: starting the development server (state: $state, log: $server_log)"
source scripts/devserver-lib.sh
# The servers are waited for as well as stopped: a server still ending would hold the build folder's lock.
stop() {
  kill "$@" 2>/dev/null || true
  wait "$@" 2>/dev/null || true
}
trap 'stop ${server:-}; rm -f "$url_file"' EXIT
start_devserver run.sh "the development server" 100 "$build" "$state" "$url_file" "$server_log" "${server_args[@]}" \
  {run_lock}>&- &&
  server=$devserver_pid || { server=${devserver_pid:-}; exit 1; }
read -r -a wrapper <<<"${CLIENT_WRAPPER:-}"
if ((tour)); then
  url=$(cat "$url_file")
  # The role first (made and taken through the tutorial), then each area from the login on it; a new guest each
  # tour, so that no mark the device keeps for an earlier tour's role comes into play.
  tour_home="$build/tour-home"
  rm -rf "$tour_home"
  role_log="$build/tour-role.log"
  if ! "$build/client" {run_lock}>&- --server "$url" --fast --no-road --home "$tour_home" "${args[@]}" >"$role_log" 2>&1; then
    echo "run.sh: the tour's role could not be made or logged in ($role_log)" >&2
    exit 1
  fi
  failed=0
  areas=0
  for file in data/play/*.play; do
    area=$(basename "$file" .play)
    # The GM panel is only in a developer build, for a GM's account.
    [[ $area == gm ]] && ((!gm)) && continue
    area_log="$build/tour-$area.log"
    start=$(date +%s%N)
    result=passed
    "${wrapper[@]}" "$build/client" {run_lock}>&- --server "$url" --fast --home "$tour_home" --play "$file" "${args[@]}" \
      >"$area_log" 2>&1 ||
      result="FAILED ($area_log)"
    ms=$((($(date +%s%N) - start) / 1000000))
    printf 'run.sh: tour: %-14s %s in %d.%01d s\n' "$area" "$result" $((ms / 1000)) $((ms % 1000 / 100))
    [[ $result == passed ]] || failed=$((failed + 1))
    areas=$((areas + 1))
  done
  # The two-player areas in the order of their names (a later one builds on an earlier: the chat's private line
  # goes to the friend the friends area made), played by two roles of their own on a server of their own, both made
  # afresh for each tour: the tour's role gains no friend or union member from them, and every tour's pair meets
  # as strangers.
  pairs=()
  for file in data/play/duo/*.a.play; do [[ -e $file ]] && pairs+=("$file"); done
  if ((${#pairs[@]})); then
    duo_state="$build/tour-duo-state"
    duo_log="$build/devserver-duo.log"
    duo_url_file=$(mktemp)
    rm -rf "$duo_state" "$build/tour-home-1" "$build/tour-home-2"
    trap 'stop "$server" ${duo_server:-}; rm -f "$url_file" "$duo_url_file"' EXIT
    # The two meet each other however far one runs ahead: no stand-in partner for the team stage.
    start_devserver run.sh "the two-player server" 100 "$build" "$duo_state" "$duo_url_file" "$duo_log" \
      --stand-in-after 0 {run_lock}>&- &&
      duo_server=$devserver_pid || { duo_server=${devserver_pid:-}; exit 1; }
    duo_url=$(cat "$duo_url_file")
    makers=()
    for n in 1 2; do
      "$build/client" {run_lock}>&- --server "$duo_url" --fast --no-road --home "$build/tour-home-$n" "${second_args[@]}" \
        >"$build/tour-role-$n.log" 2>&1 &
      makers+=($!)
    done
    for n in 1 2; do
      wait "${makers[n - 1]}" ||
        { echo "run.sh: a role of the two-player areas could not be made ($build/tour-role-$n.log)" >&2; exit 1; }
    done
  fi
  for file in "${pairs[@]}"; do
    area=$(basename "$file" .a.play)
    area=${area#*-}
    logs="$build/tour-$area-x2"
    start=$(date +%s%N)
    result=passed
    "${wrapper[@]}" "$build/client" {run_lock}>&- --server "$duo_url" --fast --home "$build/tour-home-1" --play "$file" \
      "${second_args[@]}" >"$logs.a.log" 2>&1 &
    first=$!
    "$build/client" {run_lock}>&- --server "$duo_url" --fast --home "$build/tour-home-2" --play "${file%.a.play}.b.play" \
      "${second_args[@]}" >"$logs.b.log" 2>&1 &
    second=$!
    wait "$first" || result="FAILED ($logs.a.log)"
    wait "$second" || result="FAILED ($logs.b.log)"
    ms=$((($(date +%s%N) - start) / 1000000))
    printf 'run.sh: tour: %-14s %s in %d.%01d s\n' "$area x2" "$result" $((ms / 1000)) $((ms % 1000 / 100))
    [[ $result == passed ]] || failed=$((failed + 1))
    areas=$((areas + 1))
  done
  if ((failed)); then
    echo "run.sh: the tour failed in $failed of $areas areas" >&2
    exit 1
  fi
  echo "run.sh: the tour passed all $areas areas"
  exit 0
fi
if [[ -z $pair ]]; then
  "${wrapper[@]}" "$build/client" {run_lock}>&- --server "$(cat "$url_file")" "${home_args[@]}" "${args[@]}"
  exit
fi
# The duel or the team stage: the second client's output goes to a log, the first one's to the terminal.
url=$(cat "$url_file")
second_log="$build/$pair-2.log"
rm -f "$build/$pair-1.digest" "$build/$pair-2.digest"
"$build/client" {run_lock}>&- --server "$url" --home "$build/$pair-home-2" "--$pair" --digest "$build/$pair-2.digest" "${args[@]}" \
  >"$second_log" 2>&1 &
second=$!
trap 'stop "$server" "$second"; rm -f "$url_file"' EXIT
status=0
"${wrapper[@]}" "$build/client" {run_lock}>&- --server "$url" --home "$build/$pair-home-1" "--$pair" \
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
