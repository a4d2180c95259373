# The page's logic under Node (skipped without node or the page's npm libraries).
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE)
  add_test(NAME web_page_logic COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/logic.test.mjs)
else()
  add_test(NAME web_page_logic COMMAND sh -c "echo 'skipped: node is not installed'; exit 77")
endif()
set_tests_properties(web_page_logic PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The page's local server (needs node alone).
if(NODE_EXECUTABLE)
  add_test(NAME web_page_server COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/serve.test.mjs)
else()
  add_test(NAME web_page_server COMMAND sh -c "echo 'skipped: node is not installed'; exit 77")
endif()
set_tests_properties(web_page_server PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
