# scripts/run.sh without a display to open the window on: it stops at once with the way to get
# one, before installing or building anything (Qt would abort only after the whole build).
# Usage: cmake -DREPO=<source folder> -P run_script_display.cmake
cmake_minimum_required(VERSION 3.25)

# A local display number that has no server here.
set(free 0)
foreach(n RANGE 400 499)
  if(NOT EXISTS "/tmp/.X11-unix/X${n}")
    set(free ${n})
    break()
  endif()
endforeach()

set(failures 0)
foreach(display "<unset>" ":${free}" ":${free}.0" "unix:${free}")
  if(display STREQUAL "<unset>")
    set(env_args -u DISPLAY)
  else()
    set(env_args DISPLAY=${display})
  endif()
  execute_process(COMMAND env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${env_args} bash ${REPO}/scripts/run.sh
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(SEND_ERROR "FAIL: DISPLAY ${display}: exit ${rc}, expected 2\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT err MATCHES "no display" OR NOT err MATCHES "Xvfb :1 -screen 0 1280x720x24")
    message(SEND_ERROR "FAIL: DISPLAY ${display}: the message does not say how to get a display:\n${err}")
    math(EXPR failures "${failures} + 1")
  elseif(out MATCHES "setup:|Building|Linking")
    message(SEND_ERROR "FAIL: DISPLAY ${display}: it installed or built before stopping:\n${out}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "PASS: DISPLAY ${display}")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
