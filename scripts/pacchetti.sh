# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts: installa_mancanti PACKAGE... installs those of the
# Debian packages that are not installed yet: as root directly, otherwise
# through sudo, which asks for the password only when something is missing.
installa_mancanti() {
    local mancanti=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || mancanti+=("$p")
    done
    ((${#mancanti[@]})) || return 0
    echo "Installo: ${mancanti[*]}"
    local come=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Servono i permessi di root (o sudo) per installare: ${mancanti[*]}" >&2; return 1; }
        come=(sudo)
    fi
    "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${come[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${mancanti[@]}"
}
