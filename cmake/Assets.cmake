# Game assets go to <build>/assets: SVG art is baked to PNG (the SVGs are drawn
# at 128 px per world unit, so they bake at their own size), everything else is
# copied. Each file has its own rule, so only changed files are redone.
set(PARABUS_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_file(PARABUS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
find_file(PARABUS_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)

set(asset_outputs)
file(GLOB_RECURSE svg_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_SOURCE_DIR}/assets/*.svg)
foreach(rel ${svg_files})
  string(REGEX REPLACE "\\.svg$" ".png" out_rel ${rel})
  set(out ${PARABUS_BUILD_ASSETS}/${out_rel})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} -o ${out} ${CMAKE_SOURCE_DIR}/assets/${rel}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${rel}
    COMMENT "Baking ${rel}" VERBATIM)
  list(APPEND asset_outputs ${out})
endforeach()

file(GLOB_RECURSE plain_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.csv
  ${CMAKE_SOURCE_DIR}/assets/*.txt ${CMAKE_SOURCE_DIR}/assets/*.png)
foreach(rel ${plain_files})
  set(out ${PARABUS_BUILD_ASSETS}/${rel})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/${rel} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${rel} VERBATIM)
  list(APPEND asset_outputs ${out})
endforeach()

foreach(font ${PARABUS_FONT} ${PARABUS_FONT_BOLD})
  get_filename_component(font_name ${font} NAME)
  set(out ${PARABUS_BUILD_ASSETS}/fonts/${font_name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${out}
    DEPENDS ${font} VERBATIM)
  list(APPEND asset_outputs ${out})
endforeach()

# The marker lets the game find its assets next to (or above) the executable.
set(marker ${PARABUS_BUILD_ASSETS}/.parabus-assets)
add_custom_command(OUTPUT ${marker}
  COMMAND ${CMAKE_COMMAND} -E touch ${marker} VERBATIM)
list(APPEND asset_outputs ${marker})

add_custom_target(parabus_assets ALL DEPENDS ${asset_outputs})
