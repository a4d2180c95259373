# Real use: the engine under the polyglot adapter, and matches judged by chess.js.
# Both need Node.js and npm (the referee installs chess.js from tools/match/package-lock.json
# on first use); the polyglot test needs polyglot, the match test stockfish.
foreach(arch ${ARCHES})
  add_test(NAME games_polyglot_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_polyglot.py $<TARGET_FILE:tavrik${arch}>)
  set_tests_properties(games_polyglot_${arch} PROPERTIES TIMEOUT 180)
endforeach()
add_test(NAME games_match
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_match.py $<TARGET_FILE:tavrik64>)
set_tests_properties(games_match PROPERTIES TIMEOUT 300)

# Scid's own engine code (Debian package scid, run by tclsh) in the standard mode.
find_program(TCLSH tclsh)
foreach(arch ${ARCHES})
  add_test(NAME games_scid_${arch}
    COMMAND ${TCLSH} ${CMAKE_CURRENT_LIST_DIR}/scid_session.tcl $<TARGET_FILE:tavrik${arch}> --strict-uci)
  set_tests_properties(games_scid_${arch} PROPERTIES TIMEOUT 60)
endforeach()

# Scid's engine window under Xvfb with three lines, on the programs that start in the standard
# mode, as a GUI runs them; screenshots in build/artifacts. Skipped without scid, xvfb,
# x11-apps or netpbm.
foreach(arch ${ARCHES})
  add_test(NAME games_scid_window_${arch}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_scid_window.py
            $<TARGET_FILE:${STANDARD_PROGRAM_${arch}}>
            ${CMAKE_BINARY_DIR}/artifacts)
  # Two Scids at once get in each other's way (the second one's engine window never gets the
  # engine's options), each on its own X server and home: they run one after the other.
  set_tests_properties(games_scid_window_${arch} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RESOURCE_LOCK scid_gui)
endforeach()

# The strength table's script, two short games per opponent that Debian ships and is installed.
add_test(NAME games_strength_script
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_strength.py $<TARGET_FILE:tavrik64>)
set_tests_properties(games_strength_script PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
