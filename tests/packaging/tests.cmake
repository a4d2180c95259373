# The Debian packages: built from this build, checked by lintian, unpacked and run; and the
# failures a packager meets (no lintian, no i386 toolchain, an unwritable prefix).
if(NOT TAVRIK_SANITIZE AND NOT TAVRIK_CHECKS)
  add_test(NAME packaging
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_package.py
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND} ${CMAKE_CXX_COMPILER})
  set_tests_properties(packaging PROPERTIES TIMEOUT 300)
endif()
