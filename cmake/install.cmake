# Install rules and the Debian packages. `cmake --install` puts the programs in PREFIX/games
# and the manual page in PREFIX/share/man/man6; `cpack` builds tavrik (amd64: tavrik64 and
# its tools, and tavrik, the engine in the standard form) and tavrik32 (i386: tavrik32, its
# tools and tavrik-i386), for /usr/games as Debian's engines. A cross build for ARM packages
# tavrik alone, for arm64 (tavrik64) or armhf (tavrik32), with tavrik beside it.
set(TAVRIK_VERSION ${PROJECT_VERSION})
set(TAVRIK_MAINTAINER "Tavrik developers <tavrik@example.org>" CACHE STRING "Package maintainer")
set(TAVRIK_BINDIR games CACHE STRING "Programs, relative to the prefix")
set(TAVRIK_MANDIR share/man/man6 CACHE STRING "Manual pages, relative to the prefix")
# The oldest C library that has every symbol the programs use (arc4random comes from the
# static C++ library); the package test checks it against the programs.
set(TAVRIK_LIBC_DEPENDS "libc6 (>= 2.36)")

# An unwritable prefix fails before anything is copied, with the reason.
install(CODE [[
  set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(probe "${prefix}/.tavrik-install-probe")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E make_directory "${prefix}" RESULT_VARIABLE made
                  OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${probe}" RESULT_VARIABLE touched
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT made EQUAL 0 OR NOT touched EQUAL 0)
    message(FATAL_ERROR "install prefix ${prefix} is not writable: choose another with --prefix, or run as its owner")
  endif()
  file(REMOVE "${probe}")
]] ALL_COMPONENTS)

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(TAVRIK_DEB_ARCH arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  set(TAVRIK_DEB_ARCH armhf)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TAVRIK_DEB_ARCH i386)
else()
  set(TAVRIK_DEB_ARCH amd64)
endif()
math(EXPR TAVRIK_BITS "${CMAKE_SIZEOF_VOID_P} * 8")

set(doc_dir ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${doc_dir})

# Per package: the programs, a manual page named after the package with the programs' names
# linked to it, the copyright file and a Debian changelog, both as Debian wants them.
function(tavrik_package component suffix standard)
  set(PACKAGE ${component})
  set(VERSION ${TAVRIK_VERSION}-1)
  set(MAINTAINER ${TAVRIK_MAINTAINER})
  set(dir ${doc_dir}/${component})
  configure_file(${CMAKE_SOURCE_DIR}/doc/changelog.Debian.in ${dir}/changelog.Debian @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/doc/tavrik.6 ${dir}/tavrik.6 @ONLY)
  add_custom_command(OUTPUT ${dir}/${component}.6.gz ${dir}/changelog.Debian.gz
    COMMAND gzip -9n -c ${dir}/tavrik.6 > ${dir}/${component}.6.gz
    COMMAND gzip -9n -c ${dir}/changelog.Debian > ${dir}/changelog.Debian.gz
    DEPENDS ${dir}/tavrik.6 ${dir}/changelog.Debian
    VERBATIM)
  add_custom_target(doc_${component} ALL DEPENDS ${dir}/${component}.6.gz ${dir}/changelog.Debian.gz)

  set(programs tavrik${suffix} tavrik-perft${suffix} tavrik-bench${suffix} ${standard})
  install(TARGETS ${programs} RUNTIME DESTINATION ${TAVRIK_BINDIR} COMPONENT ${component})
  set(pages ${dir}/${component}.6.gz)
  foreach(program ${programs})
    if(NOT program STREQUAL component)
      file(CREATE_LINK ${component}.6.gz ${dir}/${program}.6.gz SYMBOLIC)
      list(APPEND pages ${dir}/${program}.6.gz)
    endif()
  endforeach()
  install(FILES ${pages} DESTINATION ${TAVRIK_MANDIR} COMPONENT ${component})
  install(FILES ${CMAKE_SOURCE_DIR}/doc/copyright ${dir}/changelog.Debian.gz
          DESTINATION share/doc/${component} COMPONENT ${component})
endfunction()

tavrik_package(tavrik ${TAVRIK_BITS} tavrik)
if(TAVRIK_32 AND TARGET tavrik32)
  tavrik_package(tavrik32 32 tavrik-i386)
endif()
set(components tavrik)
set(packaged_programs tavrik${TAVRIK_BITS} tavrik)
if(TAVRIK_32)
  list(APPEND components tavrik32)
  list(APPEND packaged_programs tavrik32 tavrik-i386)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrik)
set(CPACK_PACKAGE_VERSION ${TAVRIK_VERSION})
set(CPACK_PACKAGE_CONTACT ${TAVRIK_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAVRIK_LIBC_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVRIK_MAINTAINER})
set(CPACK_DEBIAN_TAVRIK_PACKAGE_NAME tavrik)
set(CPACK_DEBIAN_TAVRIK_PACKAGE_ARCHITECTURE ${TAVRIK_DEB_ARCH})
set(CPACK_DEBIAN_TAVRIK32_PACKAGE_NAME tavrik32)
set(CPACK_DEBIAN_TAVRIK32_PACKAGE_ARCHITECTURE i386)
set(description_tail
  "\nTavrik is a single-threaded chess engine that speaks the Universal Chess\nInterface (UCI). It has no board of its own: a chess GUI such as Scid, or\nxboard through polyglot, starts it and shows its moves. The package also\nholds its perft and bench tools.")
set(CPACK_COMPONENT_TAVRIK_DESCRIPTION "UCI chess engine${description_tail}")
set(CPACK_COMPONENT_TAVRIK32_DESCRIPTION "UCI chess engine, i386 program${description_tail}")
# A package set that misses a program it should hold fails instead of shipping half of it.
set(TAVRIK_PACKAGE_CHECK ${CMAKE_BINARY_DIR}/package_check.cmake)
file(WRITE ${TAVRIK_PACKAGE_CHECK} "
set(i386_package ${TAVRIK_32})
foreach(program ${packaged_programs})
  if(NOT EXISTS \"${CMAKE_BINARY_DIR}/\${program}\")
    if(program MATCHES \"^tavrik(32|-i386)$\" AND i386_package)
      message(FATAL_ERROR \"tavrik32 was not built: the i386 package needs the i386 toolchain \"
        \"(Debian: g++-12-multilib, which unlike g++-multilib can stay beside the ARM cross compilers); configure with -DTAVRIK_32=OFF to package tavrik64 alone\")
    endif()
    message(FATAL_ERROR \"\${program} was not built: run cmake --build first\")
  endif()
endforeach()
")
set(CPACK_PRE_BUILD_SCRIPTS ${TAVRIK_PACKAGE_CHECK})
include(CPack)
