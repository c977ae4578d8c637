# Configures and builds the program in BUILD_DIR laid out as Debian's policy
# for games asks, for the end-to-end game that installs it from there.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR}
        -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        -DPARVONA_SANITIZE=${SANITIZE} -DBUILD_TESTING=OFF -DPARVONA_BENCH=OFF
        -DCMAKE_INSTALL_BINDIR=games -DPARVONA_DATADIR=share/games/parvona
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} -j 4 COMMAND_ERROR_IS_FATAL ANY)
