# The page's logic and its local server under Node (skipped without node; the logic also
# without the page's npm libraries).
find_program(NODE_EXECUTABLE node)
foreach(name logic serve)
  if(NODE_EXECUTABLE)
    add_test(NAME web_page_${name} COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/${name}.test.mjs)
  else()
    add_test(NAME web_page_${name} COMMAND sh -c "echo 'skipped: node is not installed'; exit 77")
  endif()
  set_tests_properties(web_page_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
