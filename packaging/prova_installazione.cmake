# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a folder of its own, then the desktop entry and the
# AppStream metadata checked by their validators on the installed files.
file(REMOVE_RECURSE ${CARTELLA})

function(esegui)
    execute_process(COMMAND ${ARGV} RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "${ARGV}: ${esito}\n${uscita}")
    endif()
    message(STATUS "${ARGV}: ok\n${uscita}")
endfunction()

esegui(${CMAKE_COMMAND} --install ${BUILD} --prefix ${CARTELLA}/usr)

set(radice ${CARTELLA}/usr)
foreach(file
        bin/gransorte bin/gransorte-cli
        share/applications/${ID}.desktop
        share/metainfo/${ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/gransorte.svg
        share/icons/hicolor/48x48/apps/gransorte.png
        share/icons/hicolor/64x64/apps/gransorte.png
        share/icons/hicolor/128x128/apps/gransorte.png
        share/icons/hicolor/256x256/apps/gransorte.png
        share/man/man1/gransorte.1.gz share/man/man1/gransorte-cli.1.gz
        share/man/it/man1/gransorte.1.gz share/man/it/man1/gransorte-cli.1.gz
        share/doc/gransorte/copyright share/doc/gransorte/changelog.gz
        share/lintian/overrides/gransorte
        share/gransorte/DatiGransorte.csv
        share/gransorte/guida/index.html)
    if(NOT EXISTS ${radice}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

esegui(desktop-file-validate ${radice}/share/applications/${ID}.desktop)
esegui(appstreamcli validate --no-net --pedantic ${radice}/share/metainfo/${ID}.metainfo.xml)
# The tree as a whole: the metadata's launchable finds its desktop entry and icon.
esegui(appstreamcli validate-tree --no-net ${CARTELLA})
file(REMOVE_RECURSE ${CARTELLA})
