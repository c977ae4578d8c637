# What the game ships, written once here and read once by the top
# CMakeLists.txt for the whole build: the picture folder and the icons it
# installs (src/assets), the resources it builds in (src/builtin), and the
# C++ lists of the program and the drawing tool, which src/shipped writes into
# shipped_pictures.h from shipped_pictures.h.in. The rules name the files they
# load (src/game/form1.h); the program checks at compile time that they name
# these (src/runtime/rules_files.cpp).

# The picture folder's face files, in the order of the face ids 0 to 11: the
# file, the name a screen reader gives its picture (in English, translated in
# the context "Face"; a replaced picture keeps the name of the one it
# replaced), and what the drawing tool draws (an enumerator of Drawing).
set(parvona_faces
    a.gif  star   Star
    b.gif  heart  Heart
    c.gif  moon   Moon
    d.gif  sun    Sun
    e.gif  drop   Drop
    f.gif  leaf   Leaf
    8.gif  bolt   Bolt
    9.gif  key    Key
    10.gif crown  Crown
    11.gif bell   Bell
    12.gif fish   Fish
    13.gif anchor Anchor
)
# The picture folder's face-down picture, which a turn-back loads.
set(PARVONA_FACE_DOWN_FILE back_m.gif)
# The pictures built into the program, as the resources ":/<name><extension>"
# with ":/<name>@2x<extension>" beside each for high-density screens: the
# enumerator of Builtin, the name, the extension, and `words` for one drawn
# again in each language with its words (":/<language>/<name><extension>")
# or `plain`.
set(parvona_builtins
    Background background .jpg words
    TileBack   tileback   .gif plain
    Win        win        .gif words
    Lose       lose       .gif words
    Ok         ok         .gif plain
)
# The program's icon: ":/parvona.ico" at this size, and
# ":/icons/parvona-<size>.png" at each of the sizes after it, which the
# desktop's icon theme gets too.
set(PARVONA_ICO_SIZE 32)
set(PARVONA_ICON_SIZES 32 64 128)

# The lists the build uses, from the tables above:
#   PARVONA_FACE_FILES     the face files, a.gif ... 13.gif
#   PARVONA_BUILTIN_FILES  the built-in pictures, each with its @2x variant
#   PARVONA_WORDED_FILES   those of them that are drawn in each language
# and the C++ text of the tables for shipped_pictures.h.in
# (PARVONA_SHIPPED_CXX_*).
function(parvona_shipped_lists)
    list(LENGTH parvona_faces length)
    math(EXPR rest "${length} % 3")
    list(LENGTH parvona_builtins builtin_length)
    math(EXPR builtin_rest "${builtin_length} % 4")
    if(NOT rest EQUAL 0 OR length EQUAL 0 OR NOT builtin_rest EQUAL 0 OR builtin_length EQUAL 0)
        message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION_LIST_FILE}: a face takes three words (file, name, drawing) "
                            "and a built-in picture four (enumerator, name, extension, words or plain)")
    endif()
    set(files "")
    set(faces "")
    set(drawings "")
    math(EXPR last "${length} - 1")
    foreach(at RANGE 0 ${last} 3)
        math(EXPR name_at "${at} + 1")
        math(EXPR drawing_at "${at} + 2")
        list(GET parvona_faces ${at} file)
        list(GET parvona_faces ${name_at} name)
        list(GET parvona_faces ${drawing_at} drawing)
        list(APPEND files ${file})
        string(APPEND faces "    {\"${file}\", QT_TRANSLATE_NOOP(\"Face\", \"${name}\"), Drawing::${drawing}},\n")
        list(APPEND drawings ${drawing})
    endforeach()
    math(EXPR face_count "${length} / 3")

    set(builtin_files "")
    set(worded_files "")
    set(enumerators "")
    set(builtins "")
    math(EXPR last "${builtin_length} - 1")
    foreach(at RANGE 0 ${last} 4)
        math(EXPR name_at "${at} + 1")
        math(EXPR extension_at "${at} + 2")
        math(EXPR words_at "${at} + 3")
        list(GET parvona_builtins ${at} enumerator)
        list(GET parvona_builtins ${name_at} name)
        list(GET parvona_builtins ${extension_at} extension)
        list(GET parvona_builtins ${words_at} words)
        if(words STREQUAL "words")
            set(carries true)
        elseif(words STREQUAL "plain")
            set(carries false)
        else()
            message(FATAL_ERROR "${CMAKE_CURRENT_FUNCTION_LIST_FILE}: ${name}${extension} is `words` or `plain`, "
                                "not `${words}`")
        endif()
        set(pair ${name}${extension} ${name}@2x${extension})
        list(APPEND builtin_files ${pair})
        if(carries)
            list(APPEND worded_files ${pair})
        endif()
        list(APPEND enumerators ${enumerator})
        string(APPEND builtins "    {\"${name}\", \"${extension}\", ${carries}},\n")
    endforeach()
    math(EXPR builtin_count "${builtin_length} / 4")

    list(JOIN drawings ", " drawings)
    list(JOIN enumerators ", " enumerators)
    list(JOIN PARVONA_ICON_SIZES ", " icon_sizes)
    list(LENGTH PARVONA_ICON_SIZES icon_count)
    set(PARVONA_FACE_FILES ${files} PARENT_SCOPE)
    set(PARVONA_BUILTIN_FILES ${builtin_files} PARENT_SCOPE)
    set(PARVONA_WORDED_FILES ${worded_files} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_DRAWINGS ${drawings} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_FACE_COUNT ${face_count} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_FACES ${faces} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_BUILTIN_ENUMERATORS ${enumerators} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_BUILTIN_COUNT ${builtin_count} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_BUILTINS ${builtins} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_ICON_COUNT ${icon_count} PARENT_SCOPE)
    set(PARVONA_SHIPPED_CXX_ICON_SIZES ${icon_sizes} PARENT_SCOPE)
endfunction()
parvona_shipped_lists()
