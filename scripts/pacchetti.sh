# Sourced by the scripts: installa_mancanti PACKAGE... installs, as root,
# those of the Debian packages that are not installed yet.
installa_mancanti() {
    local mancanti=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || mancanti+=("$p")
    done
    ((${#mancanti[@]})) || return 0
    echo "Installo: ${mancanti[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${mancanti[@]}"
}
