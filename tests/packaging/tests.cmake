# The Debian packages: built from this build, checked by lintian, unpacked and run; and the
# failures a packager meets (no lintian, no i386 toolchain, an unwritable prefix).
if(NOT TAVRIK_SANITIZE AND NOT TAVRIK_CHECKS)
  add_test(NAME packaging
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_package.py
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND} ${CMAKE_CXX_COMPILER} ${PROJECT_VERSION})
  set_tests_properties(packaging PROPERTIES TIMEOUT 300)
endif()

# Distributed-testing workers build with `make -j EXE=PATH CXX=COMPILER` and read the node total
# of `PATH bench`, the full depth-9 signature, which must not move.
set(MAKE_DIR ${CMAKE_CURRENT_BINARY_DIR}/make_build)
add_test(NAME make_bench_signature
  COMMAND sh -c "rm -rf \"$1\" && make -s -C \"$2\" -j 8 EXE=\"$1/tavrik-make\" OBJ_DIR=\"$1/obj\" CXX=\"$3\" && \"$4\" \"$5\" 4948699 \"$1/tavrik-make\" bench"
          sh ${MAKE_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_CXX_COMPILER} ${Python3_EXECUTABLE}
          ${CMAKE_SOURCE_DIR}/tests/search/check_bench.py)
set_tests_properties(make_bench_signature PROPERTIES TIMEOUT 300)

# The Makefile's own object folder with two compilers, one after the other.
add_test(NAME make_two_compilers
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make_two_compilers.sh ${CMAKE_CURRENT_BINARY_DIR}/make_two_compilers
          ${CMAKE_SOURCE_DIR} ${CMAKE_CXX_COMPILER} ${CMAKE_SOURCE_DIR}/tests/search/check_bench.py
          ${Python3_EXECUTABLE})
set_tests_properties(make_two_compilers PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# One release number (CMakeLists.txt's project() line) in every program and artifact.
add_test(NAME version_agreement
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_version.py ${PROJECT_VERSION}
          ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})

# The release that scripts/test.sh makes into build/release before the suite, end to end
# (skipped when there is none).
add_test(NAME release_artifacts
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_release.py ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/release
          ${CMAKE_SOURCE_DIR})
set_tests_properties(release_artifacts PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
