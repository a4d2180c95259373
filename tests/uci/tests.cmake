# Sessions compared byte for byte, and checks of the engine as a process.
foreach(arch ${ARCHES})
  add_test(NAME uci_sessions_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_transcripts.py
            $<TARGET_FILE:tavrik${arch}> ${CMAKE_CURRENT_LIST_DIR}/sessions)
  add_test(NAME uci_standard_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_standard.py $<TARGET_FILE:tavrik${arch}>)
  add_test(NAME uci_threads_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_threads.py $<TARGET_FILE:tavrik${arch}>)
  # Searches of up to 8 threads: counted as 4 processors, so that a parallel ctest does not
  # starve the tests that play on a clock beside them.
  set_tests_properties(uci_threads_${arch} PROPERTIES PROCESSORS 4)
  add_test(NAME uci_process_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_process.py $<TARGET_FILE:tavrik${arch}>)
endforeach()
# The weaker levels: the same move from a fresh engine, the node budget within full strength.
foreach(arch ${ARCHES})
  add_test(NAME uci_levels_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_levels.py $<TARGET_FILE:tavrik${arch}> --strict-uci)
endforeach()
