#!/usr/bin/env bash
# The web page's tests in Debian's Chromium (tests/web, node's test runner with playwright-core
# from the lock file), against the native program of the same tree:
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v node >/dev/null || [ "$(node -p 'process.versions.node.split(".")[0]')" -lt 20 ]; then
  echo "mriview: the web tests need Node.js 20 or later (playwright-core)" >&2
  exit 1
fi
scripts/build-web.sh >/dev/null
TARGETS="mriview mriview-import" scripts/build.sh build >/dev/null
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
cd tests/web
node --test --test-concurrency=2
