# The QR codes' encoder, qrcodegen (C++, MIT): Debian's libqrcodegencpp-dev
# on Linux, linked static so that the programs need no more packages; for
# Windows, which Debian builds none for, its one source file from Debian's
# source package (tools/fetch_debian_source.sh), fetched once into the build
# folder and built under the same toolchain.
if(WIN32)
  set(TAMSEL_QRCODEGEN_DIR ${CMAKE_BINARY_DIR}/qrcodegen)
  set(pattern ${TAMSEL_QRCODEGEN_DIR}/source/qr-code-generator-*/cpp/qrcodegen.cpp)
  file(GLOB TAMSEL_QRCODEGEN_SOURCE ${pattern})
  if(NOT TAMSEL_QRCODEGEN_SOURCE)
    message(STATUS "Fetching qrcodegen for Windows from Debian's source")
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/tools/fetch_debian_source.sh qr-code-generator
                            ${TAMSEL_QRCODEGEN_DIR}/source
                    RESULT_VARIABLE fetched)
    file(GLOB TAMSEL_QRCODEGEN_SOURCE ${pattern})
    if(NOT fetched EQUAL 0 OR NOT TAMSEL_QRCODEGEN_SOURCE)
      message(FATAL_ERROR "The source of qrcodegen could not be fetched (apt-get source qr-code-generator)")
    endif()
  endif()
  add_library(tamsel_qrcodegen STATIC ${TAMSEL_QRCODEGEN_SOURCE})
  get_filename_component(TAMSEL_QRCODEGEN_INCLUDE ${TAMSEL_QRCODEGEN_SOURCE} DIRECTORY)
  target_include_directories(tamsel_qrcodegen SYSTEM PUBLIC ${TAMSEL_QRCODEGEN_INCLUDE})
else()
  find_path(TAMSEL_QRCODEGEN_INCLUDE qrcodegen.hpp PATH_SUFFIXES qrcodegen REQUIRED)
  find_library(TAMSEL_QRCODEGEN_LIBRARY NAMES libqrcodegencpp.a REQUIRED)
  add_library(tamsel_qrcodegen STATIC IMPORTED)
  set_target_properties(tamsel_qrcodegen PROPERTIES
    IMPORTED_LOCATION ${TAMSEL_QRCODEGEN_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${TAMSEL_QRCODEGEN_INCLUDE})
endif()
