#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz harnesses with clang in build-fuzz/ and runs each one from
# its seeds for a short while: GRANSORTE_FUZZ_SECONDI seconds (20 by default).
# Without clang or libFuzzer's runtime it says so and does nothing.
# Usage: tests/fuzz/run-short.sh [HARNESS...]   (storico, nuovaestrazione, ...)
set -euo pipefail
radice=$(cd "$(dirname "$0")/../.." && pwd)
fuzz="$radice/tests/fuzz"
build=${GRANSORTE_FUZZ_BUILD:-$radice/build-fuzz}
secondi=${GRANSORTE_FUZZ_SECONDI:-20}

clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ] || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "clang o libFuzzer assenti (pacchetti clang-14, libclang-rt-14-dev): fuzzing saltato."
    exit 0
fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$radice")}
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$clang" -DGRANSORTE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz

if [ $# -eq 0 ]; then
    set -- $(sed -n 's/^gransorte_fuzz(\([a-z_]*\) .*)$/\1/p' "$fuzz/CMakeLists.txt")
fi
simbolizzatore=$(ls /usr/lib/llvm-*/bin/llvm-symbolizer 2>/dev/null | head -n1 || true)
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:symbolize=1${simbolizzatore:+:external_symbolizer_path=$simbolizzatore}}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artefatti"
esito=0
for nome in "$@"; do
    lavoro=$(mktemp -d)
    semi=("$fuzz/corpus/$nome")
    [ -d "$fuzz/regressioni/$nome" ] && semi+=("$fuzz/regressioni/$nome")
    echo "== fuzz_$nome: $secondi s"
    if ! "$build/tests/fuzz/fuzz_$nome" -max_total_time="$secondi" -dict="$fuzz/gransorte.dict" \
            -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/artefatti/$nome-" "$lavoro" "${semi[@]}" 2>"$lavoro.log"; then
        esito=1
        tail -n 60 "$lavoro.log"
        echo "fuzz_$nome: errore; l'input che lo causa è in $build/artefatti/"
    else
        grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$lavoro.log" || true
    fi
    rm -rf "$lavoro" "$lavoro.log"
done
exit $esito
