# The posix thread model of Debian's mingw-w64 gives std::thread and friends; the runtime is
# linked statically, so the exe needs no DLL beyond the system's.
set(CMAKE_C_COMPILER ${TES_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TES_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TES_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TES_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
