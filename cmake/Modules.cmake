# parabus_module(NAME DEPS ...): a static library pb_NAME made of every .cpp in
# src/platform/NAME. Folders that hold only headers so far become interface
# libraries, so a module can grow file by file without touching this list.
function(parabus_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${name}/*.cpp)
  if(sources)
    add_library(pb_${name} STATIC ${sources})
    target_include_directories(pb_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(pb_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(pb_${name} INTERFACE)
    target_include_directories(pb_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(pb_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
