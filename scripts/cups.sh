#!/usr/bin/env bash
# Prepares a PDF printer as the system's default, so that "STAMPA" can be
# tested for real on Debian 12 (run as root). Safe to run again.
#
# PDFs land in $GRANSORTE_PDF_DIR, by default /var/spool/cups-pdf/gransorte;
# the printing test reads the same variable with the same default.
set -euo pipefail

coda=${GRANSORTE_CODA_PDF:-GransortePDF}
cartella=${GRANSORTE_PDF_DIR:-/var/spool/cups-pdf/gransorte}

if [ "$(id -u)" -ne 0 ]; then
    echo "cups.sh va eseguito come root." >&2
    exit 1
fi

. "$(dirname "$0")/pacchetti.sh"
installa_mancanti cups cups-client printer-driver-cups-pdf poppler-utils

# Every job, from a known user or not, lands in the one folder.
conf=/etc/cups/cups-pdf.conf
imposta() {
    local chiave=$1 valore=$2
    if grep -q "^#\?${chiave} " "$conf"; then
        sed -i "s|^#\?${chiave} .*|${chiave} ${valore}|" "$conf"
    else
        echo "${chiave} ${valore}" >>"$conf"
    fi
}
imposta Out "$cartella"
imposta AnonDirName "$cartella"
mkdir -p "$cartella"
chmod 0777 "$cartella"

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    if command -v systemctl >/dev/null && systemctl is-system-running >/dev/null 2>&1; then
        systemctl start cups
    else
        cupsd
    fi
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.2
    done
fi
lpstat -r | grep -q 'is running' || { echo "cupsd non si avvia." >&2; exit 1; }

# The driver Debian ships, by the name the scheduler knows it.
modello=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')
if [ -n "$modello" ]; then
    lpadmin -p "$coda" -v cups-pdf:/ -m "$modello"
else
    lpadmin -p "$coda" -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
# PostScript made by pdftocairo keeps the text readable in the PDF that
# cups-pdf writes; the default renderer turns glyphs into nameless shapes.
lpadmin -p "$coda" -o pdftops-renderer-default=pdftocairo
cupsenable "$coda"
cupsaccept "$coda"
lpadmin -d "$coda"

echo "Stampante predefinita: $(lpstat -d | sed 's/.*: //')"
echo "I PDF stampati arrivano in: $cartella"
