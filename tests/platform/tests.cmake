# The Windows programs under wine, next to the Linux programs of this build (skipped when wine
# or the mingw-w64 cross compilers are missing).
add_test(NAME windows_wine
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_wine.py $<TARGET_FILE_DIR:tavrik64>)
set_tests_properties(windows_wine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# The ARM programs under qemu, cross-built by scripts/build-arm.sh into build-arm/, next to the
# x86-64 program of this build (skipped when the cross compilers or qemu-user are missing). The
# sanitized and checking builds change nothing in the ARM programs, so they do not run it.
if(NOT TAVRIK_SANITIZE AND NOT TAVRIK_CHECKS)
  add_test(NAME arm_qemu
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_arm.py $<TARGET_FILE_DIR:tavrik64>)
  set_tests_properties(arm_qemu PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
