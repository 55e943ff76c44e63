# The build's asset folder as its two build steps write it (cmake/CopyAssets.cmake, then
# cmake/InlinePlayerScript.cmake, with the arguments cmake/Assets.cmake gives them), in a scratch
# folder: the player page holds the whole player library in one script element, and a build
# that runs while tests or the client read the folder never shows them a missing, partial or
# unfinished file (an unchanged file stays untouched, a changed one is replaced in one step).
# Usage: cmake -DREPO=<source folder> -DLIBRARY=<player library> -DWORK=<scratch folder> -P asset_folder.cmake
cmake_minimum_required(VERSION 3.25)

function(fail text)
  message(SEND_ERROR "FAIL: ${text}")
  set_property(GLOBAL APPEND PROPERTY asset_failures "${text}")
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
# Sources the test may change: the repository's assets and the library, copied.
file(COPY "${REPO}/assets" DESTINATION "${WORK}")
file(COPY_FILE "${LIBRARY}" "${WORK}/library.js")
set(page "${WORK}/out/drm_player.html")

function(assemble)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/assets -DDEST=${WORK}/out -DSKIP=drm_player.html
                          -P ${REPO}/cmake/CopyAssets.cmake
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "copying the assets failed: ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${WORK}/assets/drm_player.html -DLIBRARY=${WORK}/library.js
                          -DOUTPUT=${page} -P ${REPO}/cmake/InlinePlayerScript.cmake
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "inlining the player library failed: ${err}")
  endif()
endfunction()

# Each file of the output folder with its inode and modification time, one per line.
function(snapshot out)
  file(GLOB_RECURSE files "${WORK}/out/*")
  list(SORT files)
  set(lines "")
  foreach(f ${files})
    execute_process(COMMAND stat -c "%i %y %n" "${f}" OUTPUT_VARIABLE line OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND lines "${line}\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The page holds `library` whole, in one script element of its own, before the page's script.
function(check_page library label)
  file(READ "${page}" text)
  string(FIND "${text}" "<script>\n${library}\n</script>" at)
  if(at EQUAL -1)
    fail("${label}: the page does not hold the whole library in one script element")
  endif()
  string(FIND "${text}" "@PLAYER_LIBRARY@" marker)
  if(NOT marker EQUAL -1)
    fail("${label}: the page still holds the library's placeholder")
  endif()
  string(FIND "${text}" "typeof shaka" pageScript)
  if(pageScript LESS at)
    fail("${label}: the page's script does not follow the library")
  endif()
endfunction()

# Whatever ends or escapes a script element early would cut the library short in the page.
file(READ "${WORK}/library.js" library)
string(TOLOWER "${library}" lower)
foreach(sequence "</script" "<!--")
  string(FIND "${lower}" "${sequence}" found)
  if(NOT found EQUAL -1)
    fail("the player library holds ${sequence}")
  endif()
endforeach()

# A first build.
assemble()
check_page("${library}" "first build")
file(GLOB_RECURSE sources RELATIVE "${WORK}/assets" "${WORK}/assets/*")
foreach(f ${sources})
  if(f STREQUAL "drm_player.html")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/assets/${f}" "${WORK}/out/${f}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    fail("${f} was not copied whole")
  endif()
endforeach()

# A build with nothing changed writes nothing.
snapshot(before)
assemble()
snapshot(after)
if(NOT before STREQUAL after)
  fail("a build with nothing changed rewrote the asset folder:\nbefore:\n${before}after:\n${after}")
endif()
check_page("${library}" "second build")

# A changed library and a changed picture: a reader that opened the old files keeps reading them
# whole (the new ones are renamed over them, never written into them), and the new page holds
# the new library.
file(GLOB_RECURSE pictures RELATIVE "${WORK}/assets" "${WORK}/assets/*.png")
list(GET pictures 0 picture)
file(READ "${page}" oldPage)
file(READ "${WORK}/out/${picture}" oldPicture HEX)
file(CREATE_LINK "${page}" "${WORK}/open-page" COPY_ON_ERROR)
file(CREATE_LINK "${WORK}/out/${picture}" "${WORK}/open-picture" COPY_ON_ERROR)
file(APPEND "${WORK}/library.js" "\n// changed\n")
file(APPEND "${WORK}/assets/${picture}" "changed")
assemble()
file(READ "${WORK}/library.js" newLibrary)
check_page("${newLibrary}" "changed library")
file(READ "${WORK}/open-page" readerPage)
if(NOT readerPage STREQUAL oldPage)
  fail("the page was written into while a reader had it open")
endif()
file(READ "${WORK}/open-picture" readerPicture HEX)
if(NOT readerPicture STREQUAL oldPicture)
  fail("${picture} was written into while a reader had it open")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/assets/${picture}" "${WORK}/out/${picture}"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  fail("the changed ${picture} was not copied")
endif()
file(GLOB_RECURSE leftovers "${WORK}/out/*.tmp")
if(leftovers)
  fail("files left behind: ${leftovers}")
endif()

get_property(failures GLOBAL PROPERTY asset_failures)
list(LENGTH failures count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} check(s) failed")
endif()
message(STATUS "asset folder checks passed")
