#!/usr/bin/env bash
# Installs what building, running and testing Gransorte need on Debian 12
# (run as root). Only what is missing is installed.
set -euo pipefail

pacchetti=(
    cmake ninja-build g++ ccache pkg-config libboost-dev
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libqt6network6
    fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    openssl ca-certificates
    cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
    xvfb xauth
    e2fsprogs util-linux python3
)

. "$(dirname "$0")/pacchetti.sh"
installa_mancanti "${pacchetti[@]}"
