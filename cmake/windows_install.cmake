# What a Windows user receives: the zip of the programs, the form and a
# French note, for those who unpack it themselves, and the installer.
set(package_dir ${CMAKE_BINARY_DIR}/package)
set(TAMSEL_PACKAGE ${CMAKE_BINARY_DIR}/Tamsel-${PROJECT_VERSION}-windows.zip)
set(TAMSEL_PROGRAMS Tamsel TamselListe tamsel-liste tamsel-modele)
# What the user receives carries no symbols.
foreach(program IN LISTS TAMSEL_PROGRAMS)
  target_link_options(${program} PRIVATE $<$<CONFIG:Release>:-s>)
endforeach()
add_custom_command(OUTPUT ${TAMSEL_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Tamsel> $<TARGET_FILE:TamselListe> $<TARGET_FILE:tamsel-liste>
    $<TARGET_FILE:tamsel-modele> ${TAMSEL_TEMPLATE} ${CMAKE_SOURCE_DIR}/res/windows/LISEZMOI.txt ${TAMSEL_GUIDE}
    ${TAMSEL_EXAMPLE_LIST} ${package_dir}
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_dir}
    ${CMAKE_COMMAND} -E tar cf ${TAMSEL_PACKAGE} --format=zip Tamsel.exe TamselListe.exe tamsel-liste.exe
    tamsel-modele.exe diplome.pdf LISEZMOI.txt guide.html exemple-classe.csv
  DEPENDS ${TAMSEL_PROGRAMS} ${TAMSEL_TEMPLATE} ${CMAKE_SOURCE_DIR}/res/windows/LISEZMOI.txt ${TAMSEL_GUIDE}
    ${TAMSEL_EXAMPLE_LIST}
  VERBATIM)
add_custom_target(windows_package ALL DEPENDS ${TAMSEL_PACKAGE})

# The installer, by Debian's makensis (package nsis); its warnings are errors.
find_program(TAMSEL_MAKENSIS makensis REQUIRED)
set(TAMSEL_INSTALLER ${CMAKE_BINARY_DIR}/Tamsel-${PROJECT_VERSION}-installation.exe)
set(installer_script ${CMAKE_SOURCE_DIR}/res/windows/tamsel.nsi)
set(icon ${CMAKE_SOURCE_DIR}/res/icons/tamsel.ico)
add_custom_command(OUTPUT ${TAMSEL_INSTALLER}
  COMMAND ${TAMSEL_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
    -DPROGRAM_DIR=$<TARGET_FILE_DIR:Tamsel> -DFORM=${TAMSEL_TEMPLATE} -DICON=${icon}
    -DPDFTK_PAGE=${TAMSEL_PDFTK_PAGE} -DGUIDE=${TAMSEL_GUIDE} -DEXAMPLE_LIST=${TAMSEL_EXAMPLE_LIST}
    -DOUTPUT=${TAMSEL_INSTALLER} ${installer_script}
  DEPENDS ${TAMSEL_PROGRAMS} ${TAMSEL_TEMPLATE} ${installer_script} ${icon} ${TAMSEL_GUIDE} ${TAMSEL_EXAMPLE_LIST}
  VERBATIM)
add_custom_target(windows_installer ALL DEPENDS ${TAMSEL_INSTALLER})
