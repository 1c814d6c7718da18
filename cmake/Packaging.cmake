# Installation, desktop integration and the Debian package.
#
# `cmake --install` puts the editor and its launcher in bin/, and the menu entry, the icons and the
# AppStream metainfo in share/, all under one reverse-DNS id. CPack turns the same install into a
# .deb (see scripts/package).

include(GNUInstallDirs)

set(SKELVANE_APP_ID org.skelvane.Skelvane)
set(SKELVANE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The menu entry's program: asks for the game folder and starts the editor in it. Its workings are
# a library of their own, so that the tests can drive them.
add_library(skelvane_launcher_lib STATIC ${SKELVANE_PACKAGING_DIR}/launcher/Launcher.cpp)
target_include_directories(skelvane_launcher_lib PUBLIC ${SKELVANE_PACKAGING_DIR}/launcher)
# The game folder is asked for by the editor's own dialog.
target_link_libraries(skelvane_launcher_lib PUBLIC skelvane_lib)
skelvane_warnings(skelvane_launcher_lib)

qt_add_executable(skelvane-launcher ${SKELVANE_PACKAGING_DIR}/launcher/skelvane_launcher.cpp)
target_link_libraries(skelvane-launcher PRIVATE skelvane_launcher_lib)
skelvane_warnings(skelvane-launcher)
# The launcher finds the editor beside itself, in the build folder as after installation.
add_dependencies(skelvane-launcher skelvane)

install(TARGETS skelvane skelvane-launcher skelvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${SKELVANE_PACKAGING_DIR}/${SKELVANE_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SKELVANE_PACKAGING_DIR}/${SKELVANE_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(SKELVANE_ICON_SIZES 16 24 32 48 64 128 256)
foreach(size IN LISTS SKELVANE_ICON_SIZES)
    install(FILES ${SKELVANE_PACKAGING_DIR}/icons/skelvane-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${SKELVANE_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/skelvane.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${SKELVANE_APP_ID}.svg)

# Debian's place for a package's copyright, named after the package rather than the project.
install(FILES ${SKELVANE_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skelvane)
# The player's documentation beside it: the README with the pictures it shows.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skelvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skelvane/docs FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/docs/save-files.md ${PROJECT_SOURCE_DIR}/docs/companion-documents.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/skelvane/docs)

# The manual pages of the three programs, with the project's version, compressed as Debian keeps
# them (gzip -n: no name or time in the file, so that every build gives the same bytes).
set(SKELVANE_MAN_PAGES)
foreach(program skelvane skelvane-launcher skelvane-cli)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    if(program STREQUAL "skelvane-cli")
        # The companion's page is made from its own help.
        add_custom_command(OUTPUT ${page}
            COMMAND skelvane-cli-pages man ${page}
            DEPENDS skelvane-cli-pages
            VERBATIM)
    else()
        configure_file(${SKELVANE_PACKAGING_DIR}/man/${program}.1.in ${page} @ONLY)
    endif()
    add_custom_command(OUTPUT ${page}.gz
        COMMAND gzip -9 -n -f -k ${page}
        DEPENDS ${page}
        VERBATIM)
    list(APPEND SKELVANE_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(skelvane-man-pages ALL DEPENDS ${SKELVANE_MAN_PAGES})
install(FILES ${SKELVANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The companion's bash completion, where bash-completion looks for it by the program's name.
set(SKELVANE_CLI_COMPLETION ${PROJECT_BINARY_DIR}/completion/skelvane-cli)
add_custom_command(OUTPUT ${SKELVANE_CLI_COMPLETION}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/completion
    COMMAND skelvane-cli-pages completion ${SKELVANE_CLI_COMPLETION}
    DEPENDS skelvane-cli-pages
    VERBATIM)
add_custom_target(skelvane-cli-completion ALL DEPENDS ${SKELVANE_CLI_COMPLETION})
install(FILES ${SKELVANE_CLI_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)

if(SKELVANE_BUILD_TESTS)
    # The launcher's suite is made with the others in tests/, before this file is read.
    target_link_libraries(tst_launcher PRIVATE skelvane_launcher_lib)
    target_compile_definitions(tst_launcher PRIVATE SKELVANE_LAUNCHER_BIN="$<TARGET_FILE:skelvane-launcher>")
    add_dependencies(tst_launcher skelvane-launcher)

    # Installs this build into a temporary prefix and checks what landed there.
    add_test(NAME packaging_install
        COMMAND bash ${SKELVANE_PACKAGING_DIR}/check-install.sh
            ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${SKELVANE_APP_ID})
    set_tests_properties(packaging_install PROPERTIES TIMEOUT 120)
endif()

# The Debian package: the install above under /usr, its library dependencies found by
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Skelvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the data files and saved games of X-COM: UFO Defense")
set(CPACK_PACKAGE_DESCRIPTION
    "Skelvane edits the data files of X-COM: UFO Defense (Gold edition): the fixed game values
inside the game's executable and object table, the saved games in the ten save slots (funds,
date, facility types, bases and stores, soldiers, captured aliens, UFOpaedia research) and the
new-game templates. It is started in the game's folder; its menu entry asks for that folder.
The command-line companion skelvane-cli exports and imports saves as JSON, compares them,
checks bases for states the game does not expect and restores backups.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://skelvane.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skelvane developers <developers@skelvane.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Qt loads its X11 platform plugin (libqxcb.so) at run time, so dpkg-shlibdeps cannot see it, and
# without it neither the editor nor the launcher can open a window. Which package carries it
# differs between Debian's Qt builds (on Debian 12 it is libqt6gui6), and a plugin package that the
# Qt libraries only recommend is skipped by `apt install --no-install-recommends`: so the package
# is asked of dpkg and made a dependency of its own.
find_program(SKELVANE_DPKG_QUERY dpkg-query)
set(SKELVANE_XCB_PLUGIN ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
if(SKELVANE_DPKG_QUERY AND EXISTS ${SKELVANE_XCB_PLUGIN})
    execute_process(COMMAND ${SKELVANE_DPKG_QUERY} --search ${SKELVANE_XCB_PLUGIN}
        OUTPUT_VARIABLE SKELVANE_XCB_OWNER RESULT_VARIABLE SKELVANE_XCB_QUERY ERROR_QUIET)
    # The answer reads "libqt6gui6:amd64: /usr/lib/.../libqxcb.so".
    string(REGEX MATCH "^[^:,]+" SKELVANE_XCB_PACKAGE "${SKELVANE_XCB_OWNER}")
endif()
if(SKELVANE_XCB_PACKAGE AND SKELVANE_XCB_QUERY EQUAL 0)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${SKELVANE_XCB_PACKAGE})
else()
    message(STATUS "No Debian package found for Qt's X11 platform plugin: the .deb will not depend on it")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
