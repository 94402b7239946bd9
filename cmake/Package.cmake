# The Debian package (scripts/package runs cpack on the release build):
# build/package/parabus_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parabus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Parabus developers")
set(CPACK_PACKAGE_CONTACT "${PARABUS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school bus under a parachute that defends the schools")
# Installed into a staging root with the final prefix, so that the install
# rules' links are made for /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME parabus)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PARABUS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links, as dpkg-shlibdeps finds them (SDL2 with
# its image, ttf and mixer libraries, Box2D, SQLite, the C++ runtime), and the
# fonts that share/parabus/fonts links to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The summary above is the first line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"You fly a school bus that hangs under a parachute above a small town and
defend up to three schools from the enemies that walk in from both edges:
teachers, pupils, and a Director in a tank. Drop bombs, lasers, dynamite,
grenades and toy birds on them.
.
Around the battles: a campaign of 40 levels, an endless deathmatch, coins,
ranks, missions, chests, a shop of five buses with weapon alterations and
upgrades, abilities paid with energy, sputniks, English and Russian text,
sound and music.")
# Debian's place for the programs of games (policy 11.11) is /usr/games.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(CPACK_PARABUS_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_PARABUS_DEBIAN_BINDIR ${PARABUS_DEBIAN_BINDIR})
include(CPack)
