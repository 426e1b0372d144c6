#!/usr/bin/env bash
# The development server's memory under a long stream of HTTP requests (the platform's name check and the version
# text, 8 clients at once): its resident set at the start and after each quarter of REQUESTS (default 64000). A
# server that keeps no request for ever stays flat. A report, not a timed test.
#   bash bench/devserver_soak.sh [REQUESTS] [BUILD]   (BUILD: build/opt by default)
set -euo pipefail
cd "$(dirname "$0")/.."
requests=${1:-64000}
build=${2:-build/opt}
[ -x "$build/devserver" ] || { echo "bench/devserver_soak.sh: no $build/devserver (build it first)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "bench/devserver_soak.sh: needs python3" >&2; exit 2; }
work=$(mktemp -d)
source scripts/devserver-lib.sh
trap 'kill "${devserver_pid:-}" 2>/dev/null; wait "${devserver_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
start_devserver bench/devserver_soak.sh "the server" 300 "$build" "$work/state" "$work/url" "$work/server.log" || exit 1
server=$devserver_pid
python3 - "$(cat "$work/url")" "$server" "$requests" <<'PY'
import sys, threading, urllib.request
url, pid, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def rss():
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS"):
            return int(line.split()[1]) / 1024
def client(n, seed):
    for i in range(n):
        name = b"%032x" % (i * 7919 + seed)
        urllib.request.urlopen(urllib.request.Request(url + "user/exist", data=b"%7b%22name%22%3a%22" + name + b"%22%7d"), timeout=10).read()
        urllib.request.urlopen(url + "dev/version", timeout=10).read()
print(f"bench/devserver_soak.sh: start: {rss():.1f} MB")
for quarter in range(1, 5):
    threads = [threading.Thread(target=client, args=(total // 64, quarter * 100 + t)) for t in range(8)]
    for t in threads: t.start()
    for t in threads: t.join()
    print(f"bench/devserver_soak.sh: after {quarter * (total // 64) * 16} requests: {rss():.1f} MB", flush=True)
PY
