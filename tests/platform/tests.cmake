# The Windows programs under wine, next to the Linux programs of this build (skipped when wine
# or the mingw-w64 cross compilers are missing).
add_test(NAME windows_wine
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_wine.py $<TARGET_FILE_DIR:tavrik64>)
set_tests_properties(windows_wine PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
