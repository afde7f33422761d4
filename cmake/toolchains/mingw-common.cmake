# What both mingw-w64 toolchains share; each sets CMAKE_SYSTEM_PROCESSOR
# first. The runtime is linked in statically, so the executable needs no
# DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(ZORVA_MINGW_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
# The posix thread model gives std::thread and std::mutex to the tests.
find_program(CMAKE_C_COMPILER NAMES ${ZORVA_MINGW_PREFIX}-gcc-posix ${ZORVA_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${ZORVA_MINGW_PREFIX}-g++-posix ${ZORVA_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZORVA_MINGW_PREFIX}-windres REQUIRED)
set(CMAKE_ASM_COMPILER ${CMAKE_C_COMPILER})

set(CMAKE_FIND_ROOT_PATH /usr/${ZORVA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
