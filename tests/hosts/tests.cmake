# The engine under hosts written elsewhere: node-uci (from the npm registry, installed from
# package-lock.json on first use) drives the program that starts in the standard mode.
# Skipped with a message without node or npm.
foreach(arch ${ARCHES})
  add_test(NAME hosts_node_uci_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_node.py node_uci_test.mjs
            $<TARGET_FILE:${STANDARD_PROGRAM_${arch}}>)
  # Its last game is on a 4 s clock with both engines pondering: two processors of its own.
  set_tests_properties(hosts_node_uci_${arch} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 PROCESSORS 2)
endforeach()
