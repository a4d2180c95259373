# Cross build of the Linux armhf programs, for any ARMv7 with VFP (Debian's armhf baseline).
set(LINUX_TARGET arm-linux-gnueabihf)
set(LINUX_PROCESSOR armv7l)
set(LINUX_TARGET_FLAGS "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
