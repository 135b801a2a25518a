#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything in build/ (or $GRANSORTE_BUILD).
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${GRANSORTE_BUILD:-$radice/build}")
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
