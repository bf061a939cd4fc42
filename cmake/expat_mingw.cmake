# expat for the Windows build: Debian packages no MinGW build of it, so its
# Debian source is fetched once and built static with its own CMake, under
# the same toolchain, into the build folder; EXPAT::EXPAT then links it.
set(TAMSEL_EXPAT_DIR ${CMAKE_BINARY_DIR}/expat)
set(TAMSEL_EXPAT_LIBRARY ${TAMSEL_EXPAT_DIR}/install/lib/libexpat.a)
if(NOT EXISTS ${TAMSEL_EXPAT_LIBRARY})
  message(STATUS "Building expat for Windows from Debian's source")
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/tools/fetch_debian_source.sh expat ${TAMSEL_EXPAT_DIR}/source
                  RESULT_VARIABLE fetched)
  file(GLOB TAMSEL_EXPAT_SOURCE LIST_DIRECTORIES true ${TAMSEL_EXPAT_DIR}/source/expat-*)
  if(NOT fetched EQUAL 0 OR NOT TAMSEL_EXPAT_SOURCE)
    message(FATAL_ERROR "The source of expat could not be fetched (apt-get source expat)")
  endif()
  # Debian's patches test XML_DTD == 1, as its autotools build defines it;
  # expat's CMake defines it empty.
  set(config_template ${TAMSEL_EXPAT_SOURCE}/expat/expat_config.h.cmake)
  file(READ ${config_template} config)
  string(REPLACE "#cmakedefine XML_DTD\n" "#cmakedefine XML_DTD 1\n" config "${config}")
  file(WRITE ${config_template} "${config}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${TAMSEL_EXPAT_SOURCE}/expat -B ${TAMSEL_EXPAT_DIR}/build -G Ninja
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${TAMSEL_EXPAT_DIR}/install -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF
            -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
            -DEXPAT_BUILD_FUZZERS=OFF
    RESULT_VARIABLE configured OUTPUT_QUIET)
  if(configured EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${TAMSEL_EXPAT_DIR}/build --target install
                    RESULT_VARIABLE built OUTPUT_QUIET)
  endif()
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0 OR NOT EXISTS ${TAMSEL_EXPAT_LIBRARY})
    message(FATAL_ERROR "expat could not be built for Windows")
  endif()
endif()
add_library(EXPAT::EXPAT STATIC IMPORTED)
set_target_properties(EXPAT::EXPAT PROPERTIES
  IMPORTED_LOCATION ${TAMSEL_EXPAT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${TAMSEL_EXPAT_DIR}/install/include
  INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
