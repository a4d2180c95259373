# The web build under Node, from build-web/ (scripts/build-web.sh; scripts/test.sh builds it
# first). Each part is skipped with a message when node or build-web/ is missing.
set(WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web)
set(WEB_TESTS sessions:shared sessions:asyncify process:shared process:asyncify stress:shared stress:asyncify
    bench: perft: package: api: threads:)
foreach(entry ${WEB_TESTS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 part)
  list(LENGTH parts count)
  set(name web_${part})
  set(mode "")
  if(count GREATER 1)
    list(GET parts 1 mode)
    if(mode)
      set(name web_${part}_${mode})
    endif()
  endif()
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_node.py ${WEB_BUILD} ${part} ${mode})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endforeach()
# Searches of 2 and 4 threads (see uci_threads_*).
set_tests_properties(web_threads PROPERTIES PROCESSORS 4)
