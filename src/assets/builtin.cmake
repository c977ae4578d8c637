# The built-in pictures as Qt resources (:/background.jpg and the others,
# with their @2x variants beside them for high-density screens, and the icon
# as :/icons/parvona-32.png, -64 and -128), and the picture folder, copied
# beside the program in the build tree and installed with it.
set(PARVONA_BUILTIN_PICTURES
    background.jpg background@2x.jpg
    tileback.gif tileback@2x.gif
    win.gif win@2x.gif
    lose.gif lose@2x.gif
    ok.gif ok@2x.gif
    parvona.ico
)
set(PARVONA_ICON_SIZES 32 64 128)
set(PARVONA_FOLDER_PICTURES
    a.gif b.gif c.gif d.gif e.gif f.gif 8.gif 9.gif 10.gif 11.gif 12.gif 13.gif back_m.gif
)

set(parvona_builtin_files "")
foreach(name IN LISTS PARVONA_BUILTIN_PICTURES)
    list(APPEND parvona_builtin_files ${CMAKE_CURRENT_SOURCE_DIR}/builtin/${name})
endforeach()
foreach(size IN LISTS PARVONA_ICON_SIZES)
    list(APPEND parvona_builtin_files ${CMAKE_CURRENT_SOURCE_DIR}/builtin/icons/parvona-${size}.png)
endforeach()
set(parvona_builtin_anchor ${CMAKE_CURRENT_BINARY_DIR}/parvona_builtin.cpp)
file(CONFIGURE OUTPUT ${parvona_builtin_anchor}
    CONTENT "// The built-in pictures live in this library's Qt resources.\n")
add_library(parvona_builtin STATIC ${parvona_builtin_anchor})
qt_add_resources(parvona_builtin parvona_builtin_pictures
    PREFIX "/"
    BASE ${CMAKE_CURRENT_SOURCE_DIR}/builtin
    FILES ${parvona_builtin_files}
)

set(parvona_folder_sources "")
set(parvona_folder_outputs "")
foreach(name IN LISTS PARVONA_FOLDER_PICTURES)
    list(APPEND parvona_folder_sources ${CMAKE_CURRENT_SOURCE_DIR}/drive_c/parvona/${name})
    list(APPEND parvona_folder_outputs ${PARVONA_BUILD_DATA_DIR}/drive_c/parvona/${name})
endforeach()
add_custom_command(
    OUTPUT ${parvona_folder_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PARVONA_BUILD_DATA_DIR}/drive_c/parvona
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${parvona_folder_sources}
            ${PARVONA_BUILD_DATA_DIR}/drive_c/parvona/
    DEPENDS ${parvona_folder_sources}
    COMMENT "Copying the picture folder beside the program"
    VERBATIM
)
add_custom_target(parvona_picture_folder ALL DEPENDS ${parvona_folder_outputs})

install(FILES ${parvona_folder_sources} DESTINATION ${PARVONA_DATA_SUBDIR}/drive_c/parvona)
foreach(size IN LISTS PARVONA_ICON_SIZES)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/builtin/icons/parvona-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME org.example.Parvona.png)
endforeach()
