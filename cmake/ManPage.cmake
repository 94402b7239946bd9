# Run at build time (cmake -P): writes the manual page parabus.6 from the
# program's own --help, so the page lists exactly the options the program
# takes. The description, files and environment sections are fixed text.
#   -DPROGRAM=<parabus> -DVERSION=<x.y> -DOUT=<parabus.6>
# The date honours SOURCE_DATE_EPOCH, for builds that must repeat exactly.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "parabus --help failed (${rc}); cannot write the manual page")
endif()
string(TIMESTAMP date "%Y-%m-%d" UTC)

# roff text: backslashes, minus signs (so that options can be searched and
# copied), and a line that would start with a control character.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "--set KEY=TYPE:VALUE": the option in bold, its argument in italics.
function(roff_option out tag)
  string(REGEX MATCH "^[^ ]+" flag "${tag}")
  string(LENGTH "${flag}" n)
  string(SUBSTRING "${tag}" ${n} -1 arg)
  string(STRIP "${arg}" arg)
  roff(flag "${flag}")
  set(text "\\fB${flag}\\fR")
  if(NOT arg STREQUAL "")
    roff(arg "${arg}")
    string(APPEND text " \\fI${arg}\\fR")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One list entry per line; characters that CMake lists treat specially are
# kept aside while the text is a list.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REPLACE "[" "<open>" help "${help}")
string(REPLACE "]" "<close>" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(options "")
set(notes "")
set(section "")
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  if(line STREQUAL "Usage:")
    set(section usage)
  elseif(line STREQUAL "Options:")
    set(section options)
  elseif(section STREQUAL "usage" AND line MATCHES "^  parabus(.*)$")
    roff(rest "${CMAKE_MATCH_1}")
    string(APPEND synopsis ".br\n\\fBparabus\\fR${rest}\n")
  elseif(section STREQUAL "options" AND line MATCHES "^  (-[^ ]+( [^ ]+)*)  +(.+)$")
    roff_option(tag "${CMAKE_MATCH_1}")
    roff(text "${CMAKE_MATCH_3}")
    string(APPEND options ".TP\n${tag}\n${text}\n")
  elseif(section STREQUAL "options" AND line MATCHES "^     +(.+)$")
    roff(text "${CMAKE_MATCH_1}")
    string(APPEND options "${text}\n")
  elseif(section STREQUAL "options" AND NOT line STREQUAL "")
    roff(text "${line}")
    string(APPEND notes "${text}\n")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "parabus --help lists no options; cannot write the manual page")
endif()
string(REGEX REPLACE "^\\.br\n" "" synopsis "${synopsis}")

file(WRITE "${OUT}" ".\\\" Made by cmake/ManPage.cmake from parabus --help.
.TH PARABUS 6 \"${date}\" \"parabus ${VERSION}\" \"Games\"
.SH NAME
parabus \\- fly a school bus under a parachute and defend the schools
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
You fly a school bus that hangs under a parachute above a small town and
defend up to three schools from the enemies that walk in from both edges.
Drop bombs, lasers, dynamite, grenades and toy birds on them.
Around the battles: a campaign of levels, an endless deathmatch, coins,
ranks, missions, chests, a shop of buses, abilities and sputniks.
.PP
Fly with the arrow keys or WASD, the left stick or the on\\-screen joystick;
fire with Space, the A button or the fire button; the abilities are on 1, 2
and 3; Escape or P pauses and F11 toggles full screen.
.PP
Started without options, the game opens its window.
The options below are for players and for testing: a headless run plays
without a window or sound, as fast as it can, and can write a picture and a
summary of the game at its end.
.SH OPTIONS
${options}.PP
${notes}.SH FILES
.TP
.I ~/.local/share/Parabus/parabus/
The saves (\\fIprefs.sqlite\\fR and its copies), the local game service's
achievements and the sound cache, made on the first start.
With \\fBXDG_DATA_HOME\\fR set, the folder is \\fI$XDG_DATA_HOME/Parabus/parabus/\\fR.
.TP
.I /usr/share/parabus/
The game's pictures, sounds, tables, fonts and texts, found from the
program's own folder (\\fI../share/parabus\\fR beside it).
.SH ENVIRONMENT
.TP
.B PARABUS_ASSETS
A folder of game assets to use instead of the installed ones.
.TP
.B XDG_DATA_HOME
Where the per\\-user data folder is made (see FILES).
.SH EXIT STATUS
0 when the game ends normally; 1 when a battle cannot be played or the state
file cannot be written; 2 for a bad argument, with one line on standard
error that names it.
")
