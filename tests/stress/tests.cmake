# Long sessions (games past 256 plies, a thousand searches, Hash resizes, deep and over-long
# input) against every built architecture. scripts/sanitized_tests.sh runs the same script
# under the sanitizers and valgrind.
foreach(arch ${ARCHES})
  add_test(NAME stress_long_sessions_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/long_sessions.py $<TARGET_FILE:tavrik${arch}>)
  set_tests_properties(stress_long_sessions_${arch} PROPERTIES TIMEOUT 300)
endforeach()
