# SPDX-License-Identifier: GPL-3.0-or-later
# NEWS.md turned into a Debian changelog: one stanza per "## " entry, its
# "- " items as "  * " items. Run as
#   cmake -DNEWS=NEWS.md -DUSCITA=changelog -DPACCHETTO=gransorte
#         -DVERSIONE=1.0 -DMANUTENTORE="Name <address>" -P changelog.cmake
# "## Unreleased" takes the project's version and the build's time
# (SOURCE_DATE_EPOCH when set, for a reproducible package).
file(STRINGS ${NEWS} righe ENCODING UTF-8)

# Work after a release carries the released version until the next is set:
# its entry is then named VERSION+dev, which Debian orders after VERSION.
set(versione_in_corso "${VERSIONE}")
foreach(riga IN LISTS righe)
    if(riga MATCHES "^## ([^ ]+) \\(" AND CMAKE_MATCH_1 STREQUAL VERSIONE)
        set(versione_in_corso "${VERSIONE}+dev")
    endif()
endforeach()

set(testo "")
set(voce "")
function(chiudi_voce)
    if(voce)
        string(APPEND testo "\n -- ${MANUTENTORE}  ${data_voce}\n\n")
        set(testo "${testo}" PARENT_SCOPE)
    endif()
endfunction()

foreach(riga IN LISTS righe)
    if(riga MATCHES "^## (.*)$")
        chiudi_voce()
        set(titolo "${CMAKE_MATCH_1}")
        if(titolo STREQUAL "Unreleased")
            set(versione_voce "${versione_in_corso}")
            set(distribuzione UNRELEASED)
            string(TIMESTAMP data_voce "%a, %d %b %Y %H:%M:%S +0000" UTC)
        elseif(titolo MATCHES "^([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
            set(versione_voce "${CMAKE_MATCH_1}")
            set(distribuzione unstable)
            set(anno ${CMAKE_MATCH_2})
            set(mese ${CMAKE_MATCH_3})
            set(giorno ${CMAKE_MATCH_4})
            # English weekday and month names, as Debian's date format asks.
            execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${anno}-${mese}-${giorno}" "+%a, %d %b %Y 00:00:00 +0000"
                            OUTPUT_VARIABLE data_voce OUTPUT_STRIP_TRAILING_WHITESPACE
                            RESULT_VARIABLE esito)
            if(NOT esito EQUAL 0)
                message(FATAL_ERROR "${NEWS}: date of '${titolo}' not understood")
            endif()
        else()
            message(FATAL_ERROR "${NEWS}: heading '${titolo}' is neither 'Unreleased' nor 'VERSION (YYYY-MM-DD)'")
        endif()
        string(APPEND testo "${PACCHETTO} (${versione_voce}) ${distribuzione}; urgency=medium\n\n")
        set(voce ON)
    elseif(voce AND riga MATCHES "^- (.*)$")
        string(APPEND testo "  * ${CMAKE_MATCH_1}\n")
    elseif(voce AND riga MATCHES "^  (.+)$")
        string(APPEND testo "    ${CMAKE_MATCH_1}\n")
    elseif(voce AND NOT riga STREQUAL "")
        message(FATAL_ERROR "${NEWS}: line not understood in '${titolo}': ${riga}")
    endif()
endforeach()
chiudi_voce()
if(testo STREQUAL "")
    message(FATAL_ERROR "${NEWS}: no entry")
endif()
file(WRITE ${USCITA} "${testo}")
