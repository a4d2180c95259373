# The package installer every script uses: its messages, and installs under a held lock.
add_test(NAME scripts_apt
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_apt.py ${PROJECT_SOURCE_DIR})
set_tests_properties(scripts_apt PROPERTIES TIMEOUT 600)
