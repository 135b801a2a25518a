#!/usr/bin/env bash
# Installs what is missing, builds, and starts Gransorte in run/ (git-ignored),
# where it reads and writes its files; the sample history is copied there
# the first time. Without a display it starts on a virtual one (Xvfb).
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
"$radice/scripts/setup.sh"
"$radice/scripts/build.sh"

lavoro=${GRANSORTE_RUN_DIR:-$radice/run}
mkdir -p "$lavoro"
[ -e "$lavoro/DatiGransorte.csv" ] || cp "$radice/data/DatiGransorte.csv" "$lavoro/"
cd "$lavoro"
# Dates follow the user's regional settings; with none set, Italian ones.
lingua=()
case "${LC_ALL:-${LC_TIME:-${LANG:-C}}}" in
    C | C.* | POSIX) lingua=(LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8) ;;
esac
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Nessun display: avvio su Xvfb :99 (DISPLAY=:99)."
    exec env "${lingua[@]}" xvfb-run -n 99 -s "-screen 0 1024x768x24" "$radice/build/src/gransorte"
fi
exec env "${lingua[@]}" "$radice/build/src/gransorte"
