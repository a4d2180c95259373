# Cross build of the Linux arm64 programs, for any ARMv8-A.
set(LINUX_TARGET aarch64-linux-gnu)
set(LINUX_PROCESSOR aarch64)
set(LINUX_TARGET_FLAGS "-march=armv8-a")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
