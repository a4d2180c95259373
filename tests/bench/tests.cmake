# The bench comparison script, on fake benches: it must report equal trees and refuse unequal ones.
add_test(NAME bench_compare
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_compare.py ${PROJECT_SOURCE_DIR}/bench/compare_benches.py)
