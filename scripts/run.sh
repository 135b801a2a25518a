#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts Gransorte in run/ (git-ignored),
# where it reads and writes its files; the sample history is copied there
# the first time. Without a display it starts on a virtual one (Xvfb).
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
# Relative paths are taken from the caller's folder, before the cd below.
build=$(realpath -m -- "${GRANSORTE_BUILD:-$radice/build}")
lavoro=$(realpath -m -- "${GRANSORTE_RUN_DIR:-$radice/run}")
export GRANSORTE_BUILD=$build
"$radice/scripts/setup.sh"
# The window and the command line only: the tests and benchmarks are built by test.sh.
"$radice/scripts/build.sh" gransorte gransorte-cli

mkdir -p "$lavoro"
[ -e "$lavoro/DatiGransorte.csv" ] || cp "$radice/data/DatiGransorte.csv" "$lavoro/"
cd "$lavoro"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Nessun display: avvio su Xvfb :99 (DISPLAY=:99)."
    exec xvfb-run -n 99 -s "-screen 0 1024x768x24" "$build/src/gransorte"
fi
exec "$build/src/gransorte"
