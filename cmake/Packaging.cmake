# Install rules and the three Debian packages that scripts/package builds:
#   vorlane         the game and vorlane-drive, its menu entry, icon and AppStream metainfo
#   vorlane-server  the shared server, its systemd unit and its settings under /etc/vorlane-server
#   vorlane-data    the resources both read, of no architecture
# The programs, in /usr/games and /usr/bin, find the resources at ../share/vorlane beside their own folder
# (base/ProgramFolders.h).

include(GNUInstallDirs)

set(VORLANE_SCREENSHOT_URL "" CACHE STRING
    "Where the metainfo's screenshots are published (docs/images/*.png); empty leaves them out")

set(app ${PROJECT_SOURCE_DIR}/data/app)
set(server ${PROJECT_SOURCE_DIR}/data/server)
set(generated ${CMAKE_BINARY_DIR}/package)

# ---- The metainfo and the changelog, which name the version and the day ----

string(TIMESTAMP VORLANE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VORLANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(VORLANE_METAINFO_SCREENSHOTS "")
if(VORLANE_SCREENSHOT_URL)
    string(REGEX REPLACE "/+$" "" base "${VORLANE_SCREENSHOT_URL}")
    string(APPEND VORLANE_METAINFO_SCREENSHOTS "\n  <screenshots>")
    foreach(shot battle:default title summon equipment)
        string(REPLACE ":" ";" shot ${shot})
        list(GET shot 0 name)
        set(kind "")
        if("default" IN_LIST shot)
            set(kind " type=\"default\"")
        endif()
        string(APPEND VORLANE_METAINFO_SCREENSHOTS
            "\n    <screenshot${kind}>\n      <image type=\"source\" width=\"1280\" height=\"720\">${base}/${name}.png</image>"
            "\n    </screenshot>")
    endforeach()
    string(APPEND VORLANE_METAINFO_SCREENSHOTS "\n  </screenshots>")
endif()
configure_file(${app}/example.vorlane.game.metainfo.xml.in ${generated}/example.vorlane.game.metainfo.xml @ONLY)
configure_file(${app}/changelog ${generated}/changelog @ONLY)

# Every package carries its own copyright and changelog, as Debian asks.
add_custom_command(
    OUTPUT ${generated}/changelog.gz
    COMMAND gzip -9n < ${generated}/changelog > ${generated}/changelog.gz
    DEPENDS ${generated}/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${generated}/changelog.gz)

# ---- The icon, in every size that a desktop asks for ----

set(VORLANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icons)
foreach(size ${VORLANE_ICON_SIZES})
    set(png ${generated}/icons/${size}x${size}/vorlane.png)
    add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
        COMMAND rsvg-convert -w ${size} -h ${size} ${app}/vorlane.svg -o ${png}
        DEPENDS ${app}/vorlane.svg
        VERBATIM)
    list(APPEND icons ${png})
endforeach()
add_custom_target(package_icons ALL DEPENDS ${icons})

# ---- vorlane ----

install(TARGETS vorlane vorlane-drive RUNTIME DESTINATION games COMPONENT game)
install(FILES ${app}/example.vorlane.game.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${generated}/example.vorlane.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
install(FILES ${app}/vorlane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
foreach(size ${VORLANE_ICON_SIZES})
    install(FILES ${generated}/icons/${size}x${size}/vorlane.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()

# ---- vorlane-server ----

install(TARGETS vorlane-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(FILES ${server}/vorlane-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${server}/server.conf DESTINATION /etc/vorlane-server COMPONENT server)

# ---- vorlane-data ----

install(DIRECTORY ${VORLANE_RESOURCES}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlane COMPONENT data
        PATTERN Fonts EXCLUDE)
# The typefaces stay Debian's own, which the package depends on: links to them in place of copies.
get_property(fonts DIRECTORY ${PROJECT_SOURCE_DIR}/tools/fonts PROPERTY VORLANE_FONTS)
file(MAKE_DIRECTORY ${generated}/Fonts)
foreach(font ${fonts})
    cmake_path(GET font FILENAME name)
    file(RELATIVE_PATH target /usr/${CMAKE_INSTALL_DATADIR}/vorlane/Fonts ${font})
    file(CREATE_LINK ${target} ${generated}/Fonts/${name} SYMBOLIC)
    install(FILES ${generated}/Fonts/${name} DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlane/Fonts COMPONENT data)
endforeach()

foreach(component game server data)
    set(package_of_game vorlane)
    set(package_of_server vorlane-server)
    set(package_of_data vorlane-data)
    set(package ${package_of_${component}})
    install(FILES ${app}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            COMPONENT ${component})
endforeach()

# ---- The packages ----

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VENDOR "Vorlane developers")
set(CPACK_PACKAGE_CONTACT "Vorlane developers <packages@vorlane.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL game server data)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(data_dependency "vorlane-data (= ${PROJECT_VERSION})")
# The network's and the database's clients are opened at their first call, so the packages' scan of what the programs
# link does not see them; the game's window library and drawing device likewise.
set(late_libraries "libcurl4, libpq5")
set(late_window_libraries "libsdl2-2.0-0, libgles2, libegl1")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME vorlane)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${data_dependency}, ${late_libraries}, ${late_window_libraries}")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libnotify-bin")
set(CPACK_COMPONENT_GAME_DESCRIPTION "idle action RPG of 47 chapters of 3D stages
Your hero walks, attacks and casts by itself through 47 chapters of bright
low-poly stages; you spend what it gathers on gear, skills, companions and
dungeons. Progress is saved in the player's XDG data folder, and in the cloud
of a shared server when one is set up.

This package also holds vorlane-drive, which plays the game from a script.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vorlane-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${data_dependency}, ${late_libraries}, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${server}/postinst ${server}/prerm ${server}/postrm ${server}/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "shared server of the idle action RPG Vorlane
Serves Vorlane's cloud services (accounts, saves, rankings, guilds and the
operator's console) to many devices, on SQLite or on a PostgreSQL database
that several servers share. Runs as a systemd service of its own user, with
its settings in /etc/vorlane-server and its data in /var/lib/vorlane-server.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME vorlane-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_COMPONENT_DATA_DESCRIPTION "data of the idle action RPG Vorlane
The tables, texts, first documents of the server, pictures, typefaces and
sounds that the game Vorlane and its shared server read.")

include(CPack)
