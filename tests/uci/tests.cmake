# Sessions compared byte for byte, and checks of the engine as a process.
foreach(arch ${ARCHES})
  add_test(NAME uci_sessions_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_transcripts.py
            $<TARGET_FILE:tavrik${arch}> ${CMAKE_CURRENT_LIST_DIR}/sessions)
  add_test(NAME uci_standard_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_standard.py $<TARGET_FILE:tavrik${arch}>)
  add_test(NAME uci_threads_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_threads.py $<TARGET_FILE:tavrik${arch}>)
  add_test(NAME uci_process_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_process.py $<TARGET_FILE:tavrik${arch}>)
endforeach()
# The weaker levels: the same move from a fresh engine, the node budget within full strength.
foreach(arch ${ARCHES})
  add_test(NAME uci_levels_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_levels.py $<TARGET_FILE:tavrik${arch}> --strict-uci)
endforeach()
