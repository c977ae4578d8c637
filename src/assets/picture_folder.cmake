# The picture folder, copied beside the program in the build tree and
# installed with it, and the program's icon, installed for the desktop.
set(PARVONA_FOLDER_PICTURES ${PARVONA_FACE_FILES} ${PARVONA_FACE_DOWN_FILE})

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

install(FILES ${parvona_folder_sources} DESTINATION ${PARVONA_DATADIR}/drive_c/parvona)
foreach(size IN LISTS PARVONA_ICON_SIZES)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/builtin/icons/parvona-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME org.example.Parvona.png)
endforeach()
