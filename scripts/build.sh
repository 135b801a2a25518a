#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures build/ (or $GRANSORTE_BUILD) and builds the targets given, or
# everything: scripts/build.sh gransorte gransorte-cli
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${GRANSORTE_BUILD:-$radice/build}")
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
obiettivi=()
for obiettivo in "$@"; do obiettivi+=(--target "$obiettivo"); done
cmake --build "$build" -j"$(nproc)" "${obiettivi[@]}"
