#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs tst_portachiavi against a keyring of its own: a private D-Bus session
# (dbus-run-session) with gnome-keyring-daemon unlocked on a new keyring,
# HOME and XDG_* in a temporary folder. The user's session, keyring and home
# are never reached. Exit 77 (skipped) where those programs are missing.
# Usage: portachiavi-privato.sh PATH/TO/tst_portachiavi
set -eu
prova=$1
for programma in dbus-run-session dbus-send gnome-keyring-daemon; do
    if ! command -v "$programma" >/dev/null 2>&1; then
        echo "SKIP: $programma assente (pacchetti dbus e gnome-keyring): portachiavi non provato"
        exit 77
    fi
done
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
chmod 700 "$cartella"
export HOME="$cartella/casa" XDG_DATA_HOME="$cartella/dati" XDG_CONFIG_HOME="$cartella/config" \
       XDG_CACHE_HOME="$cartella/cache" XDG_RUNTIME_DIR="$cartella/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No desktop's choices: QtKeychain takes the Secret Service.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION GNOME_DESKTOP_SESSION_ID QTKEYCHAIN_BACKEND
export GRANSORTE_PROVA_PORTACHIAVI=privato

dbus-run-session -- sh -c '
    # The daemon in the foreground, so its id is ours to stop.
    printf "prova" | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >"$XDG_RUNTIME_DIR/portachiavi.log" 2>&1 &
    demone=$!
    pronto=no
    for i in $(seq 100); do
        if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
            pronto=yes
            break
        fi
        sleep 0.1
    done
    if [ "$pronto" = no ]; then
        kill "$demone" 2>/dev/null || true
        echo "SKIP: gnome-keyring-daemon non risponde sul bus privato:"
        cat "$XDG_RUNTIME_DIR/portachiavi.log"
        exit 77
    fi
    esito=0
    "$1" || esito=$?
    kill "$demone" 2>/dev/null || true
    wait "$demone" 2>/dev/null || true
    exit $esito
' portachiavi "$prova"
