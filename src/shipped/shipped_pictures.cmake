# The shipped pictures as shipped_pictures.h lists them, for the build:
#   PARVONA_FACE_FILES       the picture folder's face files, a.gif ... 13.gif
#   PARVONA_FACE_DOWN_FILE   its face-down picture
#   PARVONA_BUILTIN_FILES    the built-in pictures, each with its @2x variant
#   PARVONA_WORDED_FILES     those of them that are drawn in each language
#   PARVONA_ICON_SIZES       the sizes of the PNG icons
set(shipped_header ${CMAKE_CURRENT_LIST_DIR}/shipped_pictures.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${shipped_header})
file(STRINGS ${shipped_header} shipped_lines)
set(PARVONA_FACE_FILES "")
set(PARVONA_FACE_DOWN_FILE "")
set(PARVONA_BUILTIN_FILES "")
set(PARVONA_WORDED_FILES "")
set(PARVONA_ICON_SIZES "")
foreach(line IN LISTS shipped_lines)
    if(line MATCHES "^    {\"([^\"]+)\", QT_TRANSLATE_NOOP\\(\"Face\", \"[^\"]+\"\\), Drawing::")
        list(APPEND PARVONA_FACE_FILES ${CMAKE_MATCH_1})
    elseif(line MATCHES "kFaceDownFile = \"([^\"]+)\";")
        set(PARVONA_FACE_DOWN_FILE ${CMAKE_MATCH_1})
    elseif(line MATCHES "^    {\"([a-z]+)\", \"(\\.[a-z]+)\", (true|false)},")
        set(files ${CMAKE_MATCH_1}${CMAKE_MATCH_2} ${CMAKE_MATCH_1}@2x${CMAKE_MATCH_2})
        list(APPEND PARVONA_BUILTIN_FILES ${files})
        if(CMAKE_MATCH_3 STREQUAL "true")
            list(APPEND PARVONA_WORDED_FILES ${files})
        endif()
    elseif(line MATCHES "kIconSizes{([0-9, ]+)};")
        string(REPLACE ", " ";" PARVONA_ICON_SIZES "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(LENGTH PARVONA_FACE_FILES face_count)
list(LENGTH PARVONA_BUILTIN_FILES builtin_count)
if(NOT face_count EQUAL 12 OR NOT builtin_count EQUAL 10 OR NOT PARVONA_FACE_DOWN_FILE OR NOT PARVONA_WORDED_FILES
   OR NOT PARVONA_ICON_SIZES)
    message(FATAL_ERROR "${shipped_header}: an entry is no longer written as this file reads it")
endif()
