# Shared part of the ARM Linux toolchain files: LINUX_TARGET is the prefix of Debian's cross
# tools (g++-aarch64-linux-gnu, g++-arm-linux-gnueabihf), LINUX_PROCESSOR CMake's processor
# name and LINUX_TARGET_FLAGS the instruction set, fixed here rather than left to the
# compiler's defaults so the programs run on every processor of the architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${LINUX_PROCESSOR})
set(CMAKE_CXX_COMPILER ${LINUX_TARGET}-g++)
set(CMAKE_CXX_FLAGS_INIT "${LINUX_TARGET_FLAGS}")
set(CMAKE_FIND_ROOT_PATH /usr/${LINUX_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
