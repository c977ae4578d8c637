# Brings every language's file up to the template po/parvona.pot: new texts
# come in untranslated, changed ones fuzzy, vanished ones are dropped; a
# language of po/LINGUAS without a file yet gets one started from the
# template. msgattrib sorts the texts (gettext 0.23 deprecates msgmerge's
# --sort-output).
# cmake -DPO_DIR=<po> -DLANGUAGES=<a;b> -DMSGMERGE=.. -DMSGATTRIB=.. -DMSGINIT=.. -P update.cmake
set(pot ${PO_DIR}/parvona.pot)
foreach(language ${LANGUAGES})
    set(po ${PO_DIR}/${language}.po)
    if(NOT EXISTS ${po})
        execute_process(
            COMMAND ${MSGINIT} --no-translator --locale=${language}.UTF-8 --input=${pot} --output-file=${po}
            COMMAND_ERROR_IS_FATAL ANY)
        # msginit takes the charset from an installed locale, which need not exist.
        file(READ ${po} started)
        string(REGEX REPLACE "charset=[A-Za-z0-9_-]*" "charset=UTF-8" started "${started}")
        file(WRITE ${po} "${started}")
        message(STATUS "Started ${po}: fill in its header and translate it")
    endif()
    execute_process(
        COMMAND ${MSGMERGE} --quiet --update --backup=none --no-location ${po} ${pot}
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND ${MSGATTRIB} --no-obsolete --no-location --sort-output -o ${po} ${po}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
