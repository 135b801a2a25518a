#!/usr/bin/env bash
# Installs what is missing, builds, starts the printing service the printing
# test uses, and runs every test headless.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"
"$radice/scripts/build.sh"
if [ -x "$radice/scripts/cups.sh" ]; then
    "$radice/scripts/cups.sh" || echo "CUPS non disponibile: il test di stampa sarà saltato."
fi
cd "${GRANSORTE_BUILD:-$radice/build}"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 900 "$@"
# A short run of every fuzz harness, in its own clang build, when clang is here.
"$radice/tests/fuzz/run-short.sh"
