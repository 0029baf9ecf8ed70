#!/usr/bin/env bash
# Builds the web page (build/web/) and serves it on this machine only:
#   scripts/serve-web.sh [--port N]       (./run --web [--port N])
set -euo pipefail
cd "$(dirname "$0")/.."
port=8098
while [ $# -gt 0 ]; do
  case $1 in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    *) echo "mriview: unknown option for the web page: $1 (only --port N)" >&2; exit 1 ;;
  esac
done
case $port in '' | *[!0-9]*) echo "mriview: --port takes a number, not '$port'" >&2; exit 1 ;; esac
scripts/deps.sh emscripten
scripts/build-web.sh >/dev/null
echo "mriview: the page is at http://127.0.0.1:$port/ (Ctrl+C stops the server)" >&2
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
