# The page in headless Chromium, from the page scripts/build-web.sh leaves in build-web/app;
# the screenshots (web-1280.png, web-390.png, web-review.png, web-analysis.png) land in
# build/artifacts (web_page_threads: web-threads.png). web_page_threads: the Threads control with the real engine, on an isolated
# page and on a plain one. Skipped without node, chromium or the built page.
find_program(NODE_EXECUTABLE node)
function(web_page_test name script)
  if(NODE_EXECUTABLE)
    add_test(NAME ${name} COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script}
             ${CMAKE_SOURCE_DIR}/build-web/app ${ARGN})
  else()
    add_test(NAME ${name} COMMAND sh -c "echo 'skipped: node is not installed'; exit 77")
  endif()
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endfunction()
web_page_test(web_page_browser page_test.mjs ${CMAKE_BINARY_DIR}/artifacts)
web_page_test(web_page_threads threads_test.mjs ${CMAKE_BINARY_DIR}/artifacts)
set_tests_properties(web_page_threads PROPERTIES PROCESSORS 3)
