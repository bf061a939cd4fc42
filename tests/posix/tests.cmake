# Tests of the Linux build: the core with the POSIX platform layer, the real
# pdftk, the Qt dialog, the installed program and the Debian package.

add_executable(tamsel_core_tests ${TAMSEL_PORTABLE_TESTS}
  posix/form_data_system_test.cpp posix/form_filler_test.cpp posix/generation_job_test.cpp
  posix/platform_test.cpp posix/runner_test.cpp posix/script_support.cpp)
target_link_libraries(tamsel_core_tests PRIVATE tamsel_test_support GTest::gtest_main)
gtest_discover_tests(tamsel_core_tests NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}" TIMEOUT 60)

add_executable(tamsel_list_tests ${TAMSEL_LIST_TESTS})
target_link_libraries(tamsel_list_tests PRIVATE tamsel_list tamsel_test_support GTest::gtest_main)
# The batch form is made from the real certificate form.
target_compile_definitions(tamsel_list_tests PRIVATE TAMSEL_TEMPLATE="${TAMSEL_TEMPLATE}")
gtest_discover_tests(tamsel_list_tests NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}" TIMEOUT 60)

set(TAMSEL_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${TAMSEL_SCREENSHOT_DIR})

# A test program of the real form filled by the real pdftk, by the dialog's
# job and by the list program.
function(tamsel_add_pdftk_tests target)
  add_executable(${target} ${ARGN} posix/list_runs.cpp posix/pdftk_support.cpp posix/script_support.cpp)
  target_link_libraries(${target} PRIVATE tamsel_test_support GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TAMSEL_TEMPLATE="${TAMSEL_TEMPLATE}" TAMSEL_LAUNCHER_DIR="${TAMSEL_LAUNCHER_DIR}"
    TAMSEL_SCREENSHOT_DIR="${TAMSEL_SCREENSHOT_DIR}" TAMSEL_LIST_PROGRAM="$<TARGET_FILE:tamsel-liste>")
  add_dependencies(${target} tamsel-liste)
endfunction()

# The real form filled by the real pdftk: values, and the names as printed.
tamsel_add_pdftk_tests(tamsel_pdftk_tests posix/pdftk_fill_test.cpp posix/printed_names_test.cpp
  posix/list_pdftk_test.cpp posix/batch_pdftk_test.cpp posix/name_corpus.cpp)
target_link_libraries(tamsel_pdftk_tests PRIVATE tamsel_list)
target_compile_definitions(tamsel_pdftk_tests PRIVATE TAMSEL_NAMES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/names")
gtest_discover_tests(tamsel_pdftk_tests NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}" TIMEOUT 900)

# The certificates in the browsers' PDF engines (npm packages, installed first
# into the build) against poppler's rendering. One process: the certificates
# are made and drawn once for every case.
set(TAMSEL_VIEWERS_DIR ${CMAKE_BINARY_DIR}/viewers)
add_test(NAME viewer_engines_installed
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/viewers/install.sh ${TAMSEL_VIEWERS_DIR})
set_tests_properties(viewer_engines_installed PROPERTIES FIXTURES_SETUP ViewerEngines TIMEOUT 300)
tamsel_add_pdftk_tests(tamsel_viewer_tests posix/viewers_test.cpp)
target_compile_definitions(tamsel_viewer_tests PRIVATE TAMSEL_VIEWERS_DIR="${TAMSEL_VIEWERS_DIR}")
add_test(NAME certificates_in_viewers COMMAND tamsel_viewer_tests)
set_tests_properties(certificates_in_viewers PROPERTIES FIXTURES_REQUIRED ViewerEngines
  ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}" TIMEOUT 300)

# The committed certificate form and icons are exactly what their generators make.
find_program(TAMSEL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(made ${CMAKE_CURRENT_BINARY_DIR}/regenerated)
add_test(NAME template_is_reproducible
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${TAMSEL_PYTHON} -DGENERATOR=${CMAKE_SOURCE_DIR}/res/generate_diplome.py
    -DOUTPUT=${made}-diplome.pdf "-DPAIRS=${made}-diplome.pdf|${TAMSEL_TEMPLATE}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated.cmake)
set(icon_pairs "${made}-icons/tamsel.ico|${CMAKE_SOURCE_DIR}/res/icons/tamsel.ico")
foreach(size 16 32 48)
  list(APPEND icon_pairs "${made}-icons/tamsel-${size}.png|${CMAKE_SOURCE_DIR}/res/icons/tamsel-${size}.png")
endforeach()
add_test(NAME icons_are_reproducible
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${TAMSEL_PYTHON} -DGENERATOR=${CMAKE_SOURCE_DIR}/res/generate_icons.py
    -DOUTPUT=${made}-icons "-DPAIRS=${icon_pairs}"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated.cmake)

# And the table by which certificate names are compared as Windows compares them.
add_test(NAME file_name_folding_is_reproducible
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${TAMSEL_PYTHON}
    -DGENERATOR=${CMAKE_SOURCE_DIR}/tools/generate_file_name_folding.py -DOUTPUT=${made}-file_name_folding.h
    "-DPAIRS=${made}-file_name_folding.h|${CMAKE_SOURCE_DIR}/list/file_name_folding.h"
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_generated.cmake)

find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(tamsel_qt_tests qt/tamsel_dlg_test.cpp)
set_target_properties(tamsel_qt_tests PROPERTIES AUTOMOC ON)
target_link_libraries(tamsel_qt_tests PRIVATE tamsel_qt_dialog Qt6::Test)
target_compile_definitions(tamsel_qt_tests PRIVATE TAMSEL_SCREENSHOT_DIR="${TAMSEL_SCREENSHOT_DIR}")
add_test(NAME qt_dialog COMMAND tamsel_qt_tests)
# An English locale: the dialog's texts, Qt's own included, must be French all the same.
set_tests_properties(qt_dialog PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8"
  TIMEOUT 120)

# The list window, with a stand-in form filler and, for its preview, the real pdftk.
add_executable(tamsel_qt_list_tests qt/list_window_test.cpp list/fake_form_filler.cpp list/pdf_fixture.cpp)
set_target_properties(tamsel_qt_list_tests PROPERTIES AUTOMOC ON)
target_link_libraries(tamsel_qt_list_tests PRIVATE tamsel_qt_list tamsel_test_support Qt6::Test)
target_compile_definitions(tamsel_qt_list_tests PRIVATE TAMSEL_SCREENSHOT_DIR="${TAMSEL_SCREENSHOT_DIR}"
  TAMSEL_TEMPLATE="${TAMSEL_TEMPLATE}" TAMSEL_LAUNCHER_DIR="${TAMSEL_LAUNCHER_DIR}")
add_test(NAME qt_list_window COMMAND tamsel_qt_list_tests)
# The choices it keeps go to a folder of the build, never to the user's.
set_tests_properties(qt_list_window PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/list-config"
  TIMEOUT 180)

# The real program on a display of its own, driven by keyboard.
add_test(NAME keyboard_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_on_xvfb.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/keyboard_e2e.sh
    $<TARGET_FILE:Tamsel>)
set_tests_properties(keyboard_end_to_end PROPERTIES TIMEOUT 120)

add_test(NAME list_keyboard_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_on_xvfb.sh bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/list_keyboard_e2e.sh
    $<TARGET_FILE:TamselListe> ${TAMSEL_LAUNCHER_DIR} ${TAMSEL_TEMPLATE} ${TAMSEL_SCREENSHOT_DIR})
set_tests_properties(list_keyboard_end_to_end PROPERTIES TIMEOUT 120)

# What cmake --install puts in place, and the desktop start in the user's folder.
add_test(NAME install_layout COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_layout PROPERTIES TIMEOUT 120)

# The Debian package: Debian's own checks, then installed on this machine,
# used and removed (as root only; otherwise skipped). The other tests run
# the programs of the build, never the installed ones.
if(TAMSEL_DEBIAN_PACKAGE)
  find_program(TAMSEL_LINTIAN lintian REQUIRED)
  add_test(NAME debian_package_lintian COMMAND ${TAMSEL_LINTIAN} --fail-on error ${TAMSEL_DEBIAN_PACKAGE_FILE})
  add_test(NAME debian_package_install
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/qt/debian_package_test.sh ${TAMSEL_DEBIAN_PACKAGE_FILE})
  set_tests_properties(debian_package_lintian debian_package_install PROPERTIES TIMEOUT 300)
  set_tests_properties(debian_package_install PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Every C++ file is in the style of .clang-format.
find_program(TAMSEL_CLANG_FORMAT clang-format REQUIRED)
add_test(NAME code_is_formatted COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_format.sh)

