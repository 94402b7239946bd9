# CPack runs this in its staging folder, after the installation and before
# the package is made: Debian keeps the programs of games in /usr/games, so
# the program moves from bin/ there. The program finds its assets from
# either folder (src/platform/device/Paths).
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(from "${root}/${CPACK_PARABUS_BINDIR}")
set(to "${root}/${CPACK_PARABUS_DEBIAN_BINDIR}")
if(NOT EXISTS "${from}/parabus")
  message(FATAL_ERROR "The staged program is missing: ${from}/parabus")
endif()
file(MAKE_DIRECTORY "${to}")
file(RENAME "${from}/parabus" "${to}/parabus")
file(GLOB left "${from}/*")
if(left STREQUAL "")
  file(REMOVE_RECURSE "${from}")
endif()
