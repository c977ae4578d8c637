# Extracts the translatable texts of the desktop entry and the metainfo into
# a template: cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.pot> -P extract.cmake.
# The desktop entry's Name and the metainfo's name are the game's own and
# stay untranslated. A template that differs only in its creation date is
# left as it was, so that an update with no new text changes no file.
# The texts are kept in alphabetical order by msgattrib: gettext 0.23
# deprecates xgettext's and msgmerge's own --sort-output.
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGATTRIB msgattrib REQUIRED)
set(common --from-code=UTF-8 --no-location --package-name=parvona
    --msgid-bugs-address=parvona@example.org)
execute_process(
    COMMAND ${XGETTEXT} ${common} --language=Desktop -k -kGenericName -kComment -kKeywords
        -o ${OUTPUT}.new packaging/org.example.Parvona.desktop.in
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${XGETTEXT} ${common} --join-existing --omit-header --its=po/metainfo.its
        -o ${OUTPUT}.new packaging/org.example.Parvona.metainfo.xml.in
    WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
# The template's charset is CHARSET until a language fills it in, which
# msgattrib warns about; only a failure is worth showing.
execute_process(COMMAND ${MSGATTRIB} --no-location --sort-output -o ${OUTPUT}.new ${OUTPUT}.new
    RESULT_VARIABLE sorted ERROR_VARIABLE sort_errors)
if(NOT sorted EQUAL 0)
    message(FATAL_ERROR "msgattrib failed on ${OUTPUT}.new:\n${sort_errors}")
endif()
file(READ ${OUTPUT}.new pot)
file(REMOVE ${OUTPUT}.new)
string(REPLACE "# SOME DESCRIPTIVE TITLE." "# The texts of Parvona's desktop entry and AppStream metainfo." pot "${pot}")
string(REPLACE "# Copyright (C) YEAR THE PACKAGE'S COPYRIGHT HOLDER" "# Copyright 2026 The Parvona developers" pot "${pot}")
string(REPLACE "# FIRST AUTHOR <EMAIL@ADDRESS>, YEAR.\n" "" pot "${pot}")
set(dated "\"POT-Creation-Date: [^\"]*\"")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
    string(REGEX REPLACE "${dated}" "" old_undated "${old}")
    string(REGEX REPLACE "${dated}" "" new_undated "${pot}")
    if(old_undated STREQUAL new_undated)
        return()
    endif()
endif()
file(WRITE ${OUTPUT} "${pot}")
