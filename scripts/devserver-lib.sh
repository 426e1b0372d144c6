# Starts the development server of a build and waits for it; sourced by the scripts that run one.
#   start_devserver WHO WHAT TENTHS BUILD STATE URL_FILE LOG [SERVER ARGS...]
# runs BUILD/devserver on STATE with its output in LOG and waits up to TENTHS tenths of a second for the address it
# writes to URL_FILE; sets devserver_pid. When the server stops first or writes no address, says so as WHO (the
# script) naming WHAT (the server) and returns 1.
start_devserver() {
  local who=$1 what=$2 tenths=$3 build=$4 state=$5 url_file=$6 log=$7 _
  shift 7
  "$build/devserver" --data data --state "$state" --url-file "$url_file" "$@" >"$log" 2>&1 &
  devserver_pid=$!
  for _ in $(seq 1 "$tenths"); do
    [ -s "$url_file" ] && return 0
    kill -0 "$devserver_pid" 2>/dev/null || { echo "$who: $what did not start ($log)" >&2; return 1; }
    sleep 0.1
  done
  [ -s "$url_file" ] && return 0
  echo "$who: $what gave no address ($log)" >&2
  return 1
}
