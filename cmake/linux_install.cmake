# What `cmake --install` puts in place on Linux, and the Debian package made
# of exactly that.
#
# The programs lie in a folder of their own, lib/tamsel, with the pdftk.exe
# launcher: they look for their form filler beside themselves first (through
# /proc/self/exe, so through any link), and a pdftk.exe in bin/ would be on
# everybody's search path, where it would stand in for any other. bin/ holds
# links to the programs and the desktop start, tamsel-start.
set(TAMSEL_PROGRAM_FOLDER lib/tamsel)
set(TAMSEL_COMMANDS Tamsel TamselListe tamsel-liste tamsel-modele)

# install(FILES|PROGRAMS SOURCE DESTINATION ...), the source kept in the
# global property tamsel_installed_files: the package is made again when one
# changes.
function(tamsel_install kind source destination)
  install(${kind} ${source} DESTINATION ${destination} ${ARGN})
  cmake_path(ABSOLUTE_PATH source)
  set_property(GLOBAL APPEND PROPERTY tamsel_installed_files ${source})
endfunction()

install(TARGETS ${TAMSEL_COMMANDS} DESTINATION ${TAMSEL_PROGRAM_FOLDER})
tamsel_install(PROGRAMS tools/pdftk.exe ${TAMSEL_PROGRAM_FOLDER})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/commands)
foreach(command IN LISTS TAMSEL_COMMANDS)
  # A relative link, made in the build and installed as it is.
  set(link ${CMAKE_BINARY_DIR}/commands/${command})
  file(CREATE_LINK ../${TAMSEL_PROGRAM_FOLDER}/${command} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin)
endforeach()
tamsel_install(PROGRAMS tools/tamsel-start bin)
tamsel_install(FILES ${TAMSEL_TEMPLATE} share/tamsel)
foreach(entry tamsel tamsel-liste)
  tamsel_install(FILES res/${entry}.desktop share/applications)
endforeach()
foreach(size 16 32 48)
  tamsel_install(FILES res/icons/tamsel-${size}.png share/icons/hicolor/${size}x${size}/apps RENAME tamsel.png)
endforeach()
tamsel_install(FILES LICENSE share/doc/tamsel RENAME copyright)
# The list programs open these from /usr/lib/tamsel (list/shipped_files.h).
tamsel_install(FILES ${TAMSEL_GUIDE} share/doc/tamsel)
tamsel_install(FILES ${TAMSEL_EXAMPLE_LIST} share/tamsel)

option(TAMSEL_DEBIAN_PACKAGE "Build the Debian package" ON)
if(NOT TAMSEL_DEBIAN_PACKAGE)
  return()
endif()

# A native package's history, compressed as Debian's tools do it.
set(changelog ${CMAKE_SOURCE_DIR}/res/debian/changelog)
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tamsel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "res/debian/changelog: its first entry is not for version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
execute_process(COMMAND gzip -9 --no-name --stdout ${changelog} OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz.new
                COMMAND_ERROR_IS_FATAL ANY)
# Kept as it was when unchanged: the package is made again only for a change.
file(COPY_FILE ${CMAKE_BINARY_DIR}/changelog.gz.new ${CMAKE_BINARY_DIR}/changelog.gz ONLY_IF_DIFFERENT)
tamsel_install(FILES ${CMAKE_BINARY_DIR}/changelog.gz share/doc/tamsel)

# The package, tamsel_VERSION_ARCH.deb: its dependencies on libraries come
# from dpkg-shlibdeps; pdftk-java is the form filler, and
# qt6-translations-l10n gives Qt's own texts in French; « Imprimer » hands
# the print files to CUPS's lp (cups-client).
set(TAMSEL_MAINTAINER "Les développeurs de Tamsel <maintainers@users.noreply.c-seed-a1f6ba27.example>"
    CACHE STRING "Who answers for the Debian package")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})  # all four parts: CPack's default keeps three
set(CPACK_PACKAGE_CONTACT ${TAMSEL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pdftk-java, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill in PDF certificates with names, for schools")
# The summary above is the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tamsel makes filled-in PDF certificates for French schools and associations:
its dialog fills one certificate with a family name and a first name, its
list window and the command tamsel-liste one certificate per row of a class
list, and one file to print them all. The form is filled by pdftk.")
include(CPack)

# Built with the programs. cpack alone would first build the whole project
# (its "preinstall" step), from inside this build; so the build installs into
# a folder of its own, stripped, and cpack packs that folder.
set(TAMSEL_DEBIAN_PACKAGE_FILE ${CMAKE_BINARY_DIR}/tamsel_${PROJECT_VERSION}_${architecture}.deb)
set(staging ${CMAKE_BINARY_DIR}/debian-package)
get_property(installed_files GLOBAL PROPERTY tamsel_installed_files)
add_custom_command(OUTPUT ${TAMSEL_DEBIAN_PACKAGE_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging} ${TAMSEL_DEBIAN_PACKAGE_FILE}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${staging}/usr --strip
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -D CPACK_INSTALL_CMAKE_PROJECTS=
    "-D CPACK_INSTALLED_DIRECTORIES=${staging};."
  DEPENDS ${TAMSEL_COMMANDS} guide ${installed_files} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(debian_package ALL DEPENDS ${TAMSEL_DEBIAN_PACKAGE_FILE})
