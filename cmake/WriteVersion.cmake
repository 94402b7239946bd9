# Run at every build (cmake -P): writes the header that main.cpp prints for
# --version, and rewrites it only when its text changes, so that a build
# without a new commit compiles nothing again.
#   -DVERSION=0.1 -DSOURCE_DIR=<tree> -DGIT=<git or empty> -DOUT=<header>
# A tree that is not a git checkout (a release tarball) has no commit.
cmake_minimum_required(VERSION 3.25)
set(commit "")
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" --no-optional-locks rev-parse --short=12 HEAD
    OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
    set(commit "${head}")
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" --no-optional-locks diff --quiet HEAD --
      RESULT_VARIABLE dirty OUTPUT_QUIET ERROR_QUIET)
    if(dirty EQUAL 1)
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
set(text "// Made by cmake/WriteVersion.cmake at build time.\n")
string(APPEND text "#pragma once\n")
string(APPEND text "#define PARABUS_VERSION \"${VERSION}\"\n")
string(APPEND text "#define PARABUS_GIT_COMMIT \"${commit}\"  // empty outside a git checkout\n")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
