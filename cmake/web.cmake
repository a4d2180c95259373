# The web build (emscripten): the engine for a browser Worker and Node in two forms, the one
# that waits on shared memory and the Asyncify fallback that yields at each poll, and the
# bench and perft programs for Node. No i386 flags, no tests here: they run under Node from
# tests/web/ against build-web/.
add_library(tavrik_core_web STATIC ${CORE_SOURCES})
target_include_directories(tavrik_core_web PUBLIC ${CMAKE_SOURCE_DIR} ${TAVRIK_GENERATED})
# The shared engine searches with threads (WebAssembly threads, shared memory): its code is
# compiled apart, since objects without atomics cannot link into a program with shared memory.
add_library(tavrik_core_web_threads STATIC ${CORE_SOURCES})
target_include_directories(tavrik_core_web_threads PUBLIC ${CMAKE_SOURCE_DIR} ${TAVRIK_GENERATED})
target_compile_options(tavrik_core_web_threads PUBLIC -pthread)
# No link-time optimisation here: under Node it made the bench a few per cent slower.

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web/engine)
# Hash 1024 needs room beyond the first gigabyte; 2 GB is what 32-bit wasm addresses safely.
set(WEB_LINK_FLAGS -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2147483648 -sEXIT_RUNTIME=1
    --pre-js ${WEB_DIR}/pre.js)

# The engines are factories (export: the name) that web/engine/worker.js starts; the Node
# programs (no export) run as scripts of their own.
function(tavrik_web name main export environment variant)
  add_executable(${name} ${main} platform/os_wasm.cpp)
  set(flags ${WEB_LINK_FLAGS} -sENVIRONMENT=${environment})
  set(depends ${WEB_DIR}/pre.js)
  if(variant STREQUAL "threads")
    target_link_libraries(${name} PRIVATE tavrik_core_web_threads)
    # The host sizes the pool of Workers at start (Module.tavrikPool: Threads less one); a
    # thread asked for beyond it fails at once instead of waiting for a Worker that cannot
    # start while the engine's thread blocks (platform/workers.cpp).
    list(APPEND flags -pthread -sPTHREAD_POOL_SIZE=Module.tavrikPool -sPTHREAD_POOL_SIZE_STRICT=2
         -Wno-pthreads-mem-growth --post-js ${WEB_DIR}/threads-post.js)
    list(APPEND depends ${WEB_DIR}/threads-post.js)
  else()
    target_link_libraries(${name} PRIVATE tavrik_core_web)
  endif()
  if(export)
    list(APPEND flags -sMODULARIZE=1 -sEXPORT_NAME=${export} -sEXPORTED_RUNTIME_METHODS=ccall
         -sEXPORTED_FUNCTIONS=_main,_malloc,_Web_Exit)
  endif()
  if(variant STREQUAL "asyncify")
    target_compile_definitions(${name} PRIVATE TAVRIK_WEB_ASYNCIFY)
    # Room to save the whole search stack at a poll, as deep as the search may go.
    list(APPEND flags -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576)
  endif()
  target_link_options(${name} PRIVATE ${flags})
  set_target_properties(${name} PROPERTIES SUFFIX .js LINK_DEPENDS "${depends}")
endfunction()

tavrik_web(tavrik-shared uci/main.cpp Tavrik_Shared worker,node threads)
tavrik_web(tavrik-asyncify uci/main.cpp Tavrik_Asyncify worker,node asyncify)
tavrik_web(tavrik-bench tools/bench.cpp "" node shared)
tavrik_web(tavrik-perft tools/perft.cpp "" node shared)
