# The desktop entry's Exec value that starts the program at PATH, written as
# freedesktop.org's desktop entry format asks: quoted when the path holds a
# space or another character reserved there (with `"`, `` ` ``, `$` and `\`
# escaped inside the quotes), then every `\` doubled as in any string value,
# a tab written `\t`, and `%` doubled so that it is not read as a field code.
# Included by packaging/CMakeLists.txt; run alone with
# `cmake -DPATH=<path> -P desktop_exec.cmake`, it prints the value.
function(parvona_desktop_exec out path)
    if(path MATCHES "[\n\r]")
        message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${path}")
    endif()
    set(value "${path}")
    if(value MATCHES "[ \t\"'\\\\<>~|&;$*?#()`]")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "`" "\\`" value "${value}")
        string(REPLACE "$" "\\$" value "${value}")
        set(value "\"${value}\"")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    # A string value holds no control character: a tab is written as the
    # format's own escape.
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "%" "%%" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    parvona_desktop_exec(value "${PATH}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
endif()
