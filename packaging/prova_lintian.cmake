# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package built with CPack into a folder of its own and checked by
# lintian: any error or warning fails, unless lintian/gransorte overrides it
# after a comment line that gives the reason.
file(STRINGS ${OVERRIDE} righe)
set(precedente "")
foreach(riga IN LISTS righe)
    if(NOT riga MATCHES "^#" AND NOT riga STREQUAL "" AND NOT precedente MATCHES "^# .")
        message(FATAL_ERROR "${OVERRIDE}: override without a reason on the line before: ${riga}")
    endif()
    set(precedente "${riga}")
endforeach()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message(STATUS "SKIP: lintian not installed")
    return()
endif()

file(REMOVE_RECURSE ${CARTELLA})
file(MAKE_DIRECTORY ${CARTELLA})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${CARTELLA}
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
file(GLOB deb ${CARTELLA}/*.deb)
if(NOT esito EQUAL 0 OR NOT deb)
    message(FATAL_ERROR "cpack: ${esito}\n${uscita}")
endif()

# --fail-on: lintian's own verdict; the lines are read as well, so that a
# tag lintian would only print still fails here when it is an error or a
# warning.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --tag-display-limit 0 ${deb}
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errori)
message(STATUS "lintian ${deb}: ${esito}\n${uscita}${errori}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" segnalazioni "${uscita}")
if(NOT esito EQUAL 0 OR segnalazioni)
    message(FATAL_ERROR "lintian reports errors or warnings:\n${uscita}${errori}")
endif()
file(REMOVE_RECURSE ${CARTELLA})
