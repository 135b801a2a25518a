#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in build-deb/ (or $GRANSORTE_BUILD_DEB), without
# the tests and benchmarks, and prints the package's path. Extra arguments go
# to cmake, e.g. -DGRANSORTE_MAINTAINER="Maria Rossi <maria.rossi@example.it>".
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m -- "${GRANSORTE_BUILD_DEB:-$radice/build-deb}")
"$radice/scripts/setup.sh"
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRANSORTE_PROVE=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/gransorte_*_amd64.deb
