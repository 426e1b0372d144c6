# Starts the development server of a build and waits for it; sourced by the scripts that run one.
#   start_devserver WHO WHAT TENTHS BUILD STATE URL_FILE LOG [SERVER ARGS...]
# runs BUILD/devserver on STATE with its output in LOG and waits up to TENTHS tenths of a second for the address it
# writes to URL_FILE; sets devserver_pid. When the server stops first or writes no address, says so as WHO (the
# script) naming WHAT (the server), with the server's own last words, and returns 1.
start_devserver() {
  local who=$1 what=$2 tenths=$3 build=$4 state=$5 url_file=$6 log=$7 _
  shift 7
  "$build/devserver" --data data --state "$state" --url-file "$url_file" "$@" >"$log" 2>&1 &
  devserver_pid=$!
  for _ in $(seq 1 "$tenths"); do
    [ -s "$url_file" ] && return 0
    kill -0 "$devserver_pid" 2>/dev/null || { devserver_said "$who" "$what did not start" "$log"; return 1; }
    sleep 0.1
  done
  [ -s "$url_file" ] && return 0
  devserver_said "$who" "$what gave no address within $((tenths / 10)) s" "$log"
  return 1
}

# What went wrong and the server's last lines but its list of bundles (the reason is among them), then its log.
devserver_said() {
  local who=$1 what=$2 log=$3 said
  said=$(grep -v '^devserver: bundle ' "$log" | tail -n 4 || true)
  if [[ -n $said ]]; then
    echo "$who: $what; it said:" >&2
    sed 's/^/  /' <<<"$said" >&2
  else
    echo "$who: $what and said nothing" >&2
  fi
  echo "$who: its whole output is in $log" >&2
}
