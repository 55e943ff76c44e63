# What the application loads at start, and what its parts take from each other.
# - The executable links Qt Core, Gui and Widgets alone: the window's first frame waits for
#   nothing else. The client module comes after that frame.
# - Neither the executable, the client module nor anything they load needs the web engine, Qt
#   Quick or the HTTP server: they come with the web player module, when the first web player
#   opens.
# - Every symbol the client module takes from the executable's part is exported by the
#   executable, and every symbol the web player module takes from the client (those the shared
#   core defines) is exported by one of the two; one missing would stop a module from opening.
# Usage: cmake -DAPP=<tavlion> -DCLIENT=<client module> -DMODULE=<web player module>
#              -DCORE=<shared core> -P application_libraries.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
  message(SEND_ERROR "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

find_program(READELF readelf REQUIRED)
find_program(NM nm REQUIRED)
find_program(LDD ldd REQUIRED)
set(late "WebEngine|Quick|Qml|HttpServer|WebSockets|WebChannel|Positioning|PrintSupport|libnss3|libnspr4|libmpv")

execute_process(COMMAND ${READELF} -d ${APP} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${APP}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
if(NOT needed)
  fail("no libraries read from ${APP}")
endif()
foreach(line ${needed})
  if(line MATCHES "libQt6" AND NOT line MATCHES "libQt6(Core|Gui|Widgets)\\.so")
    fail("the executable links ${line}")
  endif()
endforeach()

foreach(file ${APP} ${CLIENT})
  execute_process(COMMAND ${LDD} ${file} OUTPUT_VARIABLE closure RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${file}")
  endif()
  string(REGEX MATCHALL "[^ \t\n]+\\.so[^ \t\n]*" loaded "${closure}")
  foreach(library ${loaded})
    if(library MATCHES "${late}")
      fail("${file} loads ${library} at start")
    endif()
  endforeach()
endforeach()

# Symbol names, one list item each, as nm prints them in its third column.
function(dynamic_symbols out file kind)
  execute_process(COMMAND ${NM} -D ${kind} ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  string(REGEX MATCHALL "[^ \n]+\n" names "${text}")
  list(TRANSFORM names STRIP)
  set(${out} ${names} PARENT_SCOPE)
endfunction()
dynamic_symbols(core ${CORE} --defined-only)
dynamic_symbols(from_app ${APP} --defined-only)
dynamic_symbols(from_client ${CLIENT} --defined-only)

# How many of `user`'s undefined symbols the shared core defines; each must be among `providers`.
function(check_taken out user providers)
  dynamic_symbols(wanted ${user} --undefined-only)
  set(taken 0)
  set(missing 0)
  foreach(symbol ${wanted})
    list(FIND core ${symbol} in_core)
    if(in_core EQUAL -1)
      continue()
    endif()
    math(EXPR taken "${taken} + 1")
    list(FIND ${providers} ${symbol} provided)
    if(provided EQUAL -1)
      message(SEND_ERROR "FAIL: ${symbol}, which ${user} needs, is exported by none of its providers")
      math(EXPR missing "${missing} + 1")
    endif()
  endforeach()
  if(taken EQUAL 0)
    message(SEND_ERROR "FAIL: no symbol of the client found among those ${user} needs")
    math(EXPR missing "${missing} + 1")
  endif()
  set(${out} ${taken} PARENT_SCOPE)
  set(missing_${out} ${missing} PARENT_SCOPE)
endfunction()

check_taken(client_taken ${CLIENT} from_app)
list(APPEND from_both ${from_app} ${from_client})
check_taken(module_taken ${MODULE} from_both)
math(EXPR failures "${failures} + ${missing_client_taken} + ${missing_module_taken}")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
message(STATUS "the executable links Qt Widgets alone; nothing loads a web engine at start; the client "
               "module's ${client_taken} and the web player module's ${module_taken} symbols are exported")
