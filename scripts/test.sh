#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless. The
# printing test starts a print server of its own on 127.0.0.1 and stops it:
# the machine's printers and CUPS settings are left as they are.
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
# A relative build folder is taken from the caller's folder, as run.sh does.
build=$(realpath -m -- "${GRANSORTE_BUILD:-$radice/build}")
export GRANSORTE_BUILD=$build
"$radice/scripts/setup.sh" prove
"$radice/scripts/build.sh"
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 900 "$@"
# A short run of every fuzz harness, in its own clang build, when clang is here.
"$radice/tests/fuzz/run-short.sh"
