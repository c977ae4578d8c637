# The completeness check names each text that a translation in progress
# lacks or has unfinished, and fails.
# cmake -DPYTHON=.. -DCHECK=complete.py -DLUPDATE=.. -DPARTIAL=<a .ts> -DENGLISH=<parvona_en.ts>
#       -DWORK=<folder> "-DSOURCES=<a;b>" -P names_missing.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PARTIAL} ${WORK}/parvona_de.ts)
file(COPY_FILE ${ENGLISH} ${WORK}/parvona_en.ts)
execute_process(COMMAND ${PYTHON} ${CHECK} qt ${LUPDATE} ${WORK} de ${SOURCES}
    RESULT_VARIABLE status ERROR_VARIABLE report)
if(status EQUAL 0)
    message(FATAL_ERROR "a translation with texts missing passed the check")
endif()
# A missing text, an unfinished one, and one from another context; the ones
# the file has are not named.
foreach(expected "Tile: '%1, matched' is unfinished" "Face: 'heart' is unfinished" "Panel: 'OK' is unfinished")
    string(FIND "${report}" "parvona_de.ts: ${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not named: ${expected}\n${report}")
    endif()
endforeach()
foreach(present "'face down'" "'star'")
    string(FIND "${report}" "${present}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "named although translated: ${present}\n${report}")
    endif()
endforeach()
