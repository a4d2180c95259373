# The bench total is the search's behaviour signature. Any change to the search tree (pruning,
# ordering, extensions, evaluation, the table) must change BENCH_NODES in the same commit, and
# the commit message must say why the tree changed.
set(BENCH_DEPTH 5)
set(BENCH_NODES 176318)
# The second setting: a table of 64 MB, the size GUIs set, at depth 5 and at the full depth 9.
set(BENCH_HASH 64)
set(BENCH_HASH_NODES 175906)
set(BENCH_HASH_NODES_9 4617455)

foreach(arch ${ARCHES})
  add_test(NAME bench_signature_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_bench.py
            ${BENCH_NODES} $<TARGET_FILE:tavrik-bench${arch}> ${BENCH_DEPTH})
  # The engine's own `bench` argument, as distributed-testing workers run it.
  add_test(NAME engine_bench_signature_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_bench.py
            ${BENCH_NODES} $<TARGET_FILE:tavrik${arch}> bench ${BENCH_DEPTH})
  add_test(NAME bench_signature_hash_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_bench.py
            ${BENCH_HASH_NODES} $<TARGET_FILE:tavrik-bench${arch}> ${BENCH_DEPTH} ${BENCH_HASH})
  add_test(NAME engine_bench_signature_hash_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_bench.py
            ${BENCH_HASH_NODES_9} $<TARGET_FILE:tavrik${arch}> bench 9 ${BENCH_HASH})
endforeach()

# Scripted games and positions must give the same bytes from every build (nps masked).
set(DETERMINISM_ENGINES)
foreach(arch ${ARCHES})
  list(APPEND DETERMINISM_ENGINES $<TARGET_FILE:tavrik${arch}>)
endforeach()
add_test(NAME search_determinism
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/determinism.py ${DETERMINISM_ENGINES})
