#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the licence's SPDX line to every tracked source file that lacks it:
# "// " in C++, "# " in CMake, shell and Python (after a "#!" line). The test
# licenza_spdx checks the same files.
# The whole script is read before it runs: it may add the line to itself.
{
set -euo pipefail
cd "$(dirname "$0")/.."

riga='SPDX-License-Identifier: GPL-3.0-or-later'
git ls-files -z -- '*.cpp' '*.h' '*CMakeLists.txt' '*.cmake' '*.sh' '*.py' |
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if head -n 5 "$file" | grep -q "$riga"; then
        continue
    fi
    case "$file" in
        *.cpp | *.h) commento="// $riga" ;;
        *) commento="# $riga" ;;
    esac
    temporaneo=$(mktemp)
    if [ "$(head -c 2 "$file")" = '#!' ]; then
        { head -n 1 "$file"; printf '%s\n' "$commento"; tail -n +2 "$file"; } >"$temporaneo"
    else
        { printf '%s\n' "$commento"; cat "$file"; } >"$temporaneo"
    fi
    # Keeps the file's mode (the scripts stay executable).
    cat "$temporaneo" >"$file"
    rm -f "$temporaneo"
    echo "$file"
done
exit
}
