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

# An option's line of the help, and the indented lines under it that go on with its text,
# make one entry.
set(options "")
set(name "")
set(what "")
string(REPLACE "\n" ";" lines "${help}")
foreach(line ${lines} "")
  if(line MATCHES "^  ((-h, )?--[a-z-]+( [A-Za-z]+)?)  +(.*)$" OR line STREQUAL "")
    if(NOT name STREQUAL "")
      roff(name_roff "${name}")
      roff(what_roff "${what}")
      string(APPEND options ".TP\n.B ${name_roff}\n${what_roff}\n")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(what "${CMAKE_MATCH_4}")
    if(line STREQUAL "")
      set(name "")
    endif()
  elseif(NOT name STREQUAL "" AND line MATCHES "^      +(.*)$")
    string(APPEND what " ${CMAKE_MATCH_1}")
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
${options}.SH CONTROLS
The menus work with the keyboard (arrow keys choose, Enter or Space press, Escape goes
back), a game pad (d\\-pad or left stick, A presses, B goes back) or the mouse.
In a level, by default:
.TP
.B Left, Right (A, D); Up, Down (W, S) when gravity points sideways
roll the ball across its gravity; on a pad the left stick or the d\\-pad
.TP
.B Space
spend the level's next modifier: a jump, a size change or a turn of gravity; the
pad's A button
.TP
.B R
restart at the segment's start; held for half a second, restart the whole level with
its time at zero; the pad's Y button
.TP
.B Escape
open and close the pause menu; the pad's Start or B button
.TP
.B F11, Alt+Enter
full screen on and off, anywhere
.PP
Options, Controls binds other keys and pad buttons to each action (F11 stays the
full\\-screen key); the choice is kept in \\fIbindings.json\\fR in the data folder.
Options, Assist slows the game, enlarges the texts, reduces motion and flashing, marks
hazards with patterns and turns pad rumble off or on.
.PP
While \\fB\\-\\-replay\\fR plays a run in the window, Space pauses, 1, 2 and 4 set the
speed, R plays it again and Escape ends it.
.SH ENVIRONMENT
.TP
.B GRAVBALL_DATA_DIR
where saves and settings live, unless \\fB\\-\\-data\\-dir\\fR is given
.TP
.B GRAVBALL_ASSETS_DIR
the content folder, unless \\fB\\-\\-assets\\fR is given
.TP
.B LANGUAGE, LC_ALL, LC_MESSAGES, LANG
the language of the game's texts (English, German or Spanish), until the options
screen picks one
.SH FILES
.TP
.I ~/.local/share/gravball/gravball/
the data folder (under \\fI$XDG_DATA_HOME\\fR when that is set, or where
\\fB\\-\\-data\\-dir\\fR or \\fBGRAVBALL_DATA_DIR\\fR says): the save (\\fIgameSave1\\fR),
one file per setting, the controls (\\fIbindings.json\\fR), the fastest run of each
level (\\fIbest\\-LEVEL.json\\fR, for example \\fIbest\\-G\\-1.json\\fR, which
\\fB\\-\\-replay\\fR plays) and, in a window, \\fIanalytics.jsonl\\fR
.TP
.I ${CONTENT_DIR}/
the game's content: scenes and templates, found from the program's own folder
.SH EXIT STATUS
0 on success; 1 when there is no display for the window, the content is not found, a
check or run fails, or a headless run could not save; 2 for a bad command line or a
\\fB\\-\\-scene\\fR that names no scene of the game.
.SH COPYRIGHT
Copyright 2026\\-2027 the gravball developers, under the MIT licence.
")
