# Copies the repository's asset folder into the build's asset folder. Tests and a running client
# read that folder while a build runs in the same build folder, so a file is written only when
# its content changed, and then in one step (a whole copy renamed over the old file): a reader
# sees the old file or the new one, never a missing, half-written or unfinished one.
# Files named in SKIP (paths relative to SOURCE) are left to the steps that write them.
# Run as: cmake -DSOURCE=<folder> -DDEST=<folder> [-DSKIP=<a;b>] -P CopyAssets.cmake
cmake_minimum_required(VERSION 3.25)

function(copy_when_changed from to)
  if(EXISTS "${to}")
    file(SHA256 "${from}" _new)
    file(SHA256 "${to}" _old)
    if(_new STREQUAL _old)
      return()
    endif()
  endif()
  get_filename_component(_dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${from}" "${to}.tmp")
  file(RENAME "${to}.tmp" "${to}")
endfunction()

file(GLOB_RECURSE _files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(_file ${_files})
  if(NOT _file IN_LIST SKIP)
    copy_when_changed("${SOURCE}/${_file}" "${DEST}/${_file}")
  endif()
endforeach()
