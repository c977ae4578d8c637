# Groups of one test program's cases, each registered by a filter with its
# own labels and timeout, and one catch-all for every case that no group
# names. The catch-all's filter is made from the groups' own, so a new group
# needs no second edit, and a case is never registered twice nor left out.
#
#   parvona_test_group(TARGET prog FILTER "Suite.*" <gtest_discover_tests options>)
#   parvona_test_group_command(NAME test TARGET prog FILTER "Suite.*" <test properties>)
#   parvona_test_rest(TARGET prog <gtest_discover_tests options>)

function(_parvona_claim target filter)
    get_property(closed TARGET ${target} PROPERTY PARVONA_TEST_REST_REGISTERED)
    if(closed)
        message(FATAL_ERROR "${target}: the group ${filter} comes after the catch-all, which would register it again")
    endif()
    if(filter MATCHES "-")
        message(FATAL_ERROR "${target}: a group's filter names its cases; ${filter} excludes some")
    endif()
    string(REPLACE ":" ";" patterns "${filter}")
    set_property(TARGET ${target} APPEND PROPERTY PARVONA_TEST_GROUPS ${patterns})
endfunction()

# Discovers the cases that `FILTER` names, one ctest test each.
function(parvona_test_group)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;FILTER" "")
    _parvona_claim(${ARG_TARGET} "${ARG_FILTER}")
    gtest_discover_tests(${ARG_TARGET} TEST_FILTER "${ARG_FILTER}" ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# Runs the cases that `FILTER` names as one ctest test, for cases that share
# something, or one long run, better run at once.
function(parvona_test_group_command)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;TARGET;FILTER" "")
    _parvona_claim(${ARG_TARGET} "${ARG_FILTER}")
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_TARGET} --gtest_filter=${ARG_FILTER})
    if(ARG_UNPARSED_ARGUMENTS)
        set_tests_properties(${ARG_NAME} PROPERTIES ${ARG_UNPARSED_ARGUMENTS})
    endif()
endfunction()

# Discovers every case that no group before it names.
function(parvona_test_rest)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET" "")
    get_property(groups TARGET ${ARG_TARGET} PROPERTY PARVONA_TEST_GROUPS)
    list(REMOVE_DUPLICATES groups)
    list(JOIN groups ":" others)
    set_property(TARGET ${ARG_TARGET} PROPERTY PARVONA_TEST_REST_REGISTERED TRUE)
    gtest_discover_tests(${ARG_TARGET} TEST_FILTER "-${others}" ${ARG_UNPARSED_ARGUMENTS})
endfunction()
