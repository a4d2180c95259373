# Cross build of the Windows i686 programs.
set(MINGW_TARGET i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
