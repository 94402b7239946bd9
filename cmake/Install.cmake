# Installation (cmake --install, and the Debian package): the program in bin/,
# everything it reads at run time under share/parabus/ (found from the
# program's folder, see src/platform/device/Paths), and what a desktop needs
# to show it: the desktop entry, icons, AppStream data and the manual page.
# Nothing installed refers to the source tree or the build folder.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(PARABUS_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/parabus)
set(PARABUS_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP gzip REQUIRED)
find_program(GIT_PROGRAM git)

# Debian keeps the programs of games in /usr/games: the package moves it there
# (cmake/DebianLayout.cmake).
set(PARABUS_DEBIAN_BINDIR games)

# The program finds its assets relative to its own folder, as installed.
file(RELATIVE_PATH bin_assets ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/parabus)
file(RELATIVE_PATH games_assets ${CMAKE_INSTALL_PREFIX}/${PARABUS_DEBIAN_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/parabus)
get_filename_component(bin_name ${CMAKE_INSTALL_BINDIR} NAME)
target_compile_definitions(pb_device PRIVATE
  PARABUS_INSTALLED_BIN="${bin_name}" PARABUS_INSTALLED_BIN_ASSETS="${bin_assets}"
  PARABUS_INSTALLED_GAMES="${PARABUS_DEBIAN_BINDIR}" PARABUS_INSTALLED_GAMES_ASSETS="${games_assets}")

install(TARGETS parabus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The assets as the build made them, file by file (a file left in the build
# folder from an older source tree is not installed). The fonts are the
# system's own (fonts-dejavu-core): links, not copies.
foreach(out ${asset_outputs})
  file(RELATIVE_PATH rel ${PARABUS_BUILD_ASSETS} ${out})
  get_filename_component(rel_dir ${rel} DIRECTORY)
  if(NOT rel_dir STREQUAL "fonts")
    install(FILES ${out} DESTINATION ${PARABUS_INSTALL_ASSETS}/${rel_dir})
  endif()
endforeach()
foreach(font ${PARABUS_FONT} ${PARABUS_FONT_BOLD})
  get_filename_component(font_name ${font} NAME)
  # Relative to the final prefix (DESTDIR is only where it is staged), so the
  # link holds however the tree is packaged.
  install(CODE "
    set(fonts \"\${CMAKE_INSTALL_PREFIX}/${PARABUS_INSTALL_ASSETS}/fonts\")
    file(RELATIVE_PATH target \"\${fonts}\" \"${font}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${fonts}\")
    message(STATUS \"Linking: \$ENV{DESTDIR}\${fonts}/${font_name} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${fonts}/${font_name}\" SYMBOLIC)")
endforeach()

# Icons: the SVG, and PNGs baked from it at the usual sizes.
set(icon_svg ${CMAKE_SOURCE_DIR}/packaging/parabus.svg)
set(desktop_outputs)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${PARABUS_PACKAGING}/icons/${size}x${size}/parabus.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PARABUS_PACKAGING}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} COMMENT "Baking the ${size} px icon" VERBATIM)
  list(APPEND desktop_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/parabus.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The manual page, from the program's --help.
set(manpage ${PARABUS_PACKAGING}/parabus.6)
add_custom_command(OUTPUT ${manpage}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:parabus> -DVERSION=${PROJECT_VERSION}
          -DOUT=${manpage} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND ${GZIP} -9nf ${manpage}
  DEPENDS parabus ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page from parabus --help" VERBATIM)
list(APPEND desktop_outputs ${manpage}.gz)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The release's date: the commit's, or the build's (SOURCE_DATE_EPOCH, if
# set, fixes it) outside a git checkout.
set(PARABUS_RELEASE_DATE "")
set(PARABUS_CHANGELOG_DATE "")
if(GIT_PROGRAM AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_PROGRAM} -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs
    OUTPUT_VARIABLE PARABUS_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_PROGRAM} -C ${CMAKE_SOURCE_DIR} log -1 --format=%cD
    OUTPUT_VARIABLE PARABUS_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(PARABUS_RELEASE_DATE STREQUAL "" OR PARABUS_CHANGELOG_DATE STREQUAL "")
  string(TIMESTAMP PARABUS_RELEASE_DATE "%Y-%m-%d" UTC)
  string(TIMESTAMP PARABUS_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()

# AppStream data for software centres. Its screenshots are web addresses
# (AppStream takes no local files): scripts/package takes the pictures, and
# they are published there.
set(PARABUS_SCREENSHOT_URL "https://parabus.example/screenshots" CACHE STRING
  "Where the screenshots named in the AppStream data are published")
set(PARABUS_MAINTAINER "Parabus developers <developers@parabus.example>" CACHE STRING
  "The maintainer named in the Debian package and its changelog")
configure_file(${CMAKE_SOURCE_DIR}/packaging/parabus.metainfo.xml.in
  ${PARABUS_PACKAGING}/parabus.metainfo.xml @ONLY)
install(FILES ${PARABUS_PACKAGING}/parabus.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants a copyright file and the changelog beside the documentation.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${PARABUS_PACKAGING}/changelog @ONLY)
add_custom_command(OUTPUT ${PARABUS_PACKAGING}/changelog.gz
  COMMAND ${GZIP} -9nkf ${PARABUS_PACKAGING}/changelog
  DEPENDS ${PARABUS_PACKAGING}/changelog VERBATIM)
list(APPEND desktop_outputs ${PARABUS_PACKAGING}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${PARABUS_PACKAGING}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(parabus_desktop_files ALL DEPENDS ${desktop_outputs})
