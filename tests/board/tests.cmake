# Perft counts and divide output of the perft tool, for every architecture that was built.
foreach(arch 64 32)
  if(TARGET tavrik-perft${arch})
    add_test(NAME perft_suite_${arch}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/perft_suite.py $<TARGET_FILE:tavrik-perft${arch}>)
    set_tests_properties(perft_suite_${arch} PROPERTIES TIMEOUT 600)
  endif()
endforeach()
