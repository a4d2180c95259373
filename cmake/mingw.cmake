# Shared part of the mingw-w64 toolchain files: MINGW_TARGET is x86_64 or i686, the prefix of
# Debian's cross tools (g++-mingw-w64-x86-64, g++-mingw-w64-i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_TARGET})
set(CMAKE_CXX_COMPILER ${MINGW_TARGET}-w64-mingw32-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TARGET}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
