# Tests of the Windows build, run under Wine: the core with the Win32
# platform layer and fake tools built for Windows, the dialog on its real
# template, the resources of Tamsel.exe, and the program driven by keyboard,
# with a fake pdftk.exe and with the real pdftk behind a bridge.
# They share one Wine prefix and one virtual display, made by a fixture.

add_executable(fake_pdftk win32/fake_pdftk.cpp)
add_executable(fake_viewer win32/fake_viewer.cpp)
target_include_directories(fake_pdftk PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(fake_pdftk PRIVATE tamsel_platform)
# The real pdftk, a Linux program, behind a Windows pdftk.exe; and a reader of
# the texts Windows programs see (a message box, the clipboard). Both use the
# dialog's text conversions.
add_executable(pdftk_bridge win32/pdftk_bridge.cpp)
target_link_libraries(pdftk_bridge PRIVATE tamsel_win32_dialog shell32)
add_executable(session_text win32/session_text.cpp)
target_link_libraries(session_text PRIVATE tamsel_win32_dialog)

add_library(tamsel_win32_test_support STATIC win32/fakes.cpp)
target_link_libraries(tamsel_win32_test_support PUBLIC tamsel_test_support)

add_executable(tamsel_core_tests ${TAMSEL_PORTABLE_TESTS} win32/form_filler_test.cpp win32/generation_job_test.cpp
  win32/form_data_system_test.cpp win32/platform_test.cpp win32/runner_test.cpp)
target_link_libraries(tamsel_core_tests PRIVATE tamsel_win32_test_support GTest::gtest_main)
add_dependencies(tamsel_core_tests fake_pdftk fake_viewer)

# Driving windows as a user does, for the tests of both windows.
add_library(tamsel_win32_window_driver STATIC win32/window_driver.cpp)
target_include_directories(tamsel_win32_window_driver PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(tamsel_dialog_tests win32/dialog_test.cpp $<TARGET_OBJECTS:tamsel_resources>)
target_link_libraries(tamsel_dialog_tests PRIVATE tamsel_win32_dialog tamsel_win32_window_driver GTest::gtest_main)

add_executable(tamsel_resources_tests win32/resources_test.cpp)
target_link_libraries(tamsel_resources_tests PRIVATE GTest::gtest_main)
add_dependencies(tamsel_resources_tests Tamsel TamselListe)

set(session ${CMAKE_BINARY_DIR}/wine-session)
set(session_script ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine_session.sh)
set(run_wine bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine_run.sh ${session})

add_test(NAME wine_session_start COMMAND bash ${session_script} start ${session} $<TARGET_FILE:fake_viewer>)
add_test(NAME wine_session_stop COMMAND bash ${session_script} stop ${session})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

add_test(NAME windows_core COMMAND ${run_wine} $<TARGET_FILE:tamsel_core_tests>)
add_test(NAME windows_dialog COMMAND ${run_wine} $<TARGET_FILE:tamsel_dialog_tests>)
add_test(NAME windows_resources COMMAND ${run_wine} $<TARGET_FILE:tamsel_resources_tests>)
add_test(NAME windows_keyboard_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/keyboard_e2e.sh ${session} ${TAMSEL_PACKAGE}
    $<TARGET_FILE:fake_pdftk> ${CMAKE_BINARY_DIR}/screenshots)
# The program with Debian's pdftk behind the bridge as its pdftk.exe.
add_test(NAME windows_real_pdftk_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/real_pdftk_e2e.sh ${session} ${TAMSEL_PACKAGE}
    $<TARGET_FILE:pdftk_bridge> $<TARGET_FILE:session_text> ${CMAKE_BINARY_DIR}/screenshots)
set(wine_tests windows_core windows_dialog windows_resources windows_keyboard_end_to_end windows_real_pdftk_end_to_end)
set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}")
set_tests_properties(windows_real_pdftk_end_to_end PROPERTIES TIMEOUT 120)
# The ones that show windows take turns on the display: keys go to the active
# window, and the programs the core tests start take the activation away.
set_tests_properties(windows_core windows_dialog windows_keyboard_end_to_end windows_real_pdftk_end_to_end PROPERTIES
  RESOURCE_LOCK wine_display)

# No run-time DLL beyond Windows' own.
set(imports_test bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/imports_test.sh)
add_test(NAME windows_imports COMMAND ${imports_test} $<TARGET_FILE:Tamsel>
  comctl32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll)
# The list window adds the choosers (comdlg32, ole32) and the registry (advapi32).
add_test(NAME windows_list_window_imports COMMAND ${imports_test} $<TARGET_FILE:TamselListe>
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll)

# The list engine and tamsel-liste's core on the Windows platform layer.
add_executable(tamsel_list_tests ${TAMSEL_LIST_TESTS})
target_link_libraries(tamsel_list_tests PRIVATE tamsel_list tamsel_test_support GTest::gtest_main)
# The batch form is made from the real certificate form.
target_compile_definitions(tamsel_list_tests PRIVATE TAMSEL_TEMPLATE="${TAMSEL_TEMPLATE}")
add_test(NAME windows_list COMMAND ${run_wine} $<TARGET_FILE:tamsel_list_tests>)
# Its thousands of files keep Wine busy: not while keys are being typed.
set_tests_properties(windows_list PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}"
  RESOURCE_LOCK wine_display)

# tamsel-liste.exe from the package, with a fake pdftk.exe that reads its words as a real tool does.
add_executable(fake_list_pdftk win32/fake_list_pdftk.cpp)
target_link_libraries(fake_list_pdftk PRIVATE tamsel_platform)
add_test(NAME windows_list_program
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/list_e2e.sh ${session} ${TAMSEL_PACKAGE} $<TARGET_FILE:fake_list_pdftk>)
set_tests_properties(windows_list_program PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
# And with Debian's pdftk behind the bridge. It shows no window, so it runs
# beside the tests that type keys.
add_test(NAME windows_list_real_pdftk
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/list_real_pdftk_e2e.sh ${session} ${TAMSEL_PACKAGE}
    $<TARGET_FILE:pdftk_bridge>)
set_tests_properties(windows_list_real_pdftk PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180)

# The list window on its real template, with an in-process fake form filler.
add_executable(tamsel_list_window_tests win32/list_window_test.cpp list/fake_form_filler.cpp list/pdf_fixture.cpp
  $<TARGET_OBJECTS:tamsel_liste_resources>)
target_link_libraries(tamsel_list_window_tests PRIVATE tamsel_win32_list_window tamsel_win32_window_driver
  tamsel_test_support GTest::gtest_main)
add_test(NAME windows_list_window COMMAND ${run_wine} $<TARGET_FILE:tamsel_list_window_tests>)
set_tests_properties(windows_list_window PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
  ENVIRONMENT "${TAMSEL_TEST_ENVIRONMENT}" RESOURCE_LOCK wine_display)
# And TamselListe.exe from the package, by keyboard, with tamsel-liste's fake pdftk.exe.
add_test(NAME windows_list_window_keyboard_end_to_end
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/list_window_e2e.sh ${session} ${TAMSEL_PACKAGE}
    $<TARGET_FILE:fake_list_pdftk> ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(windows_list_window_keyboard_end_to_end PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180
  RESOURCE_LOCK wine_display)

# The list window's figures under Wine, run by hand (not a test):
#     wine build/windows/bin/tamsel_list_window_bench.exe build/windows/bin/TamselListe.exe
add_executable(tamsel_list_window_bench ${CMAKE_SOURCE_DIR}/bench/win32/list_window_bench.cpp
  list/fake_form_filler.cpp list/pdf_fixture.cpp $<TARGET_OBJECTS:tamsel_liste_resources>)
target_link_libraries(tamsel_list_window_bench PRIVATE tamsel_win32_list_window tamsel_win32_window_driver
  tamsel_test_support)

# The installer, shown and run silently: what it puts in place, the shortcuts
# it makes (read by the shell's own reader of shortcuts), certificates made
# through the Tamsel shortcut and from its last page with the real pdftk, a
# reinstall over the user's form and the uninstaller.
add_executable(shortcut win32/shortcut.cpp)
target_link_libraries(shortcut PRIVATE tamsel_platform ole32 uuid shell32)
add_test(NAME windows_installer
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/installer_e2e.sh ${session} ${TAMSEL_INSTALLER}
    $<TARGET_FILE:shortcut> $<TARGET_FILE:pdftk_bridge> $<TARGET_FILE:session_text> ${TAMSEL_TEMPLATE} ${PROJECT_VERSION}
    ${CMAKE_BINARY_DIR}/screenshots)
set_tests_properties(windows_installer PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RESOURCE_LOCK wine_display)
