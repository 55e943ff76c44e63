# Writes the web player's page template with the player library inlined, so the page needs
# nothing at run time but the stream itself. Run as: cmake -DTEMPLATE=... -DLIBRARY=... -DOUTPUT=... -P
file(READ ${TEMPLATE} _page)
file(READ ${LIBRARY} _library)
set(_marker "<script>/*@PLAYER_LIBRARY@*/</script>")
string(FIND "${_page}" "${_marker}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no ${_marker}")
endif()
string(FIND "${_library}" "</script" _close)
if(NOT _close EQUAL -1)
  message(FATAL_ERROR "${LIBRARY} holds </script and cannot be inlined")
endif()
string(REPLACE "${_marker}" "<script>\n${_library}\n</script>" _page "${_page}")
# Players read the page while a build runs in the same build folder: an unchanged page is left
# as it is, a changed one replaces the old in one step.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
  if(_old STREQUAL _page)
    return()
  endif()
endif()
file(WRITE ${OUTPUT}.tmp "${_page}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
