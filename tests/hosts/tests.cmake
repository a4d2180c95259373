# The engine under hosts written elsewhere: node-uci (from the npm registry, installed from
# package-lock.json on first use) drives the program that starts in the standard mode.
# Skipped with a message without node or npm.
set(HOST_PROGRAMS 64:tavrik)
if(TARGET tavrik-i386)
  list(APPEND HOST_PROGRAMS 32:tavrik-i386)
endif()
foreach(entry ${HOST_PROGRAMS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 arch)
  list(GET parts 1 program)
  add_test(NAME hosts_node_uci_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/run_node.py node_uci_test.mjs $<TARGET_FILE:${program}>)
  set_tests_properties(hosts_node_uci_${arch} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endforeach()
