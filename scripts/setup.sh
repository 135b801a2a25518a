#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running Gransorte need on Debian 12 (as root, or
# through sudo); with the argument "prove", also what the tests need. Only
# what is missing is installed.
set -euo pipefail

pacchetti=(
    # build
    cmake ninja-build g++ ccache pkg-config libboost-dev
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev
    libboost-dev  # Boost.Math: the analyses' distributions (headers only)
    # the AI question over HTTPS, and its key in the desktop's keyring
    libcurl4-openssl-dev qtkeychain-qt6-dev
    # run: the X platform plugin, Qt's Italian texts, the fonts the window
    # asks for, the certificates of the AI service, a virtual display
    qt6-qpa-plugins qt6-translations-l10n
    fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
    ca-certificates
    xvfb xauth
    # the package: CPack's dependency scan, the validators of the installed files
    desktop-file-utils appstream dpkg-dev
)
if [ "${1:-}" = prove ]; then
    pacchetti+=(
        # a private print server and its PDF filter; reading the PDFs
        cups cups-filters poppler-utils
        # test certificates and a TLS 1.1 peer; a small tmpfs for the full-disk case
        openssl util-linux
        # the keyring test: a private D-Bus session with its own keyring
        dbus gnome-keyring
        # the fuzz harnesses: clang with libFuzzer and the sanitizers' runtime
        clang-14 libclang-rt-14-dev llvm-14
        # the package's checker and the manual pages' reader
        lintian man-db
    )
fi

. "$(dirname "$0")/pacchetti.sh"
installa_mancanti "${pacchetti[@]}"
