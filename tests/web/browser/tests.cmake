# The page in headless Chromium, from the page scripts/build-web.sh leaves in build-web/app;
# the screenshots (web-1280.png, web-390.png, web-review.png, web-analysis.png) land in
# build/artifacts. Skipped without node, chromium or the built page.
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE)
  add_test(NAME web_page_browser
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/page_test.mjs
            ${CMAKE_SOURCE_DIR}/build-web/app ${CMAKE_BINARY_DIR}/artifacts)
else()
  add_test(NAME web_page_browser COMMAND sh -c "echo 'skipped: node is not installed'; exit 77")
endif()
set_tests_properties(web_page_browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
