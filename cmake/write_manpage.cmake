# Writes OUTPUT, the manual page gravball(6), from the program's own --help text
# (GRAVBALL --help), so that the two cannot drift apart. VERSION goes into the header.
execute_process(COMMAND ${GRAVBALL} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GRAVBALL} --help failed (${rc})")
endif()

# roff: a backslash and a minus sign are written escaped.
function(roff out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
string(REPLACE "\n" ";" lines "${help}")
foreach(line ${lines})
  if(line MATCHES "^  ((-h, )?--[a-z-]+( [A-Za-z]+)?)  +(.*)$")
    roff(name "${CMAKE_MATCH_1}")
    roff(what "${CMAKE_MATCH_4}")
    string(APPEND options ".TP\n.B ${name}\n${what}\n")
  endif()
endforeach()

file(WRITE ${OUTPUT}
".TH GRAVBALL 6 \"\" \"gravball ${VERSION}\" \"Games\"
.SH NAME
gravball \\- physics puzzle\\-platformer with a ball that carries its own gravity
.SH SYNOPSIS
.B gravball
[\\fIOPTION\\fR]...
.SH DESCRIPTION
Roll a ball across its own gravity, which points to one of the four screen directions,
jump away from the surface it rests on, and spend each level's short list of one\\-shot
modifiers: a jump, growing, shrinking or turning gravity.
Without options the game opens in a window.
It can also run headless, without window or sound device, for tests and replays.
.SH OPTIONS
${options}.SH ENVIRONMENT
.TP
.B GRAVBALL_DATA_DIR
where saves and settings live, unless \\fB\\-\\-data\\-dir\\fR is given
.TP
.B GRAVBALL_ASSETS_DIR
the content folder, unless \\fB\\-\\-assets\\fR is given
.SH FILES
.TP
.I ~/.local/share/gravball/gravball/
saves and settings (under \\fI$XDG_DATA_HOME\\fR when that is set)
.TP
.I /usr/share/gravball/
the game's content: scenes and templates, found beside the program's own folder
.SH EXIT STATUS
0 on success, 1 when the content is not found or a check or run fails, 2 for a bad
command line.
")
