# Sample media, made at build time with ffmpeg into the build folder: the sample service plays
# them for every stream link, the player tests open them over local HTTPS. H.264 4:2:0 with AAC
# and the index up front (faststart), so a player can start before the whole file arrived; a
# key frame every two seconds keeps seeks short. Small and few, so making them costs seconds.
find_program(FFMPEG_EXECUTABLE ffmpeg REQUIRED)
set(TAVLION_MEDIA_DIR ${CMAKE_BINARY_DIR}/media)
file(MAKE_DIRECTORY ${TAVLION_MEDIA_DIR})

set(_ff ${FFMPEG_EXECUTABLE} -hide_banner -loglevel error -y)
set(_enc -c:v libx264 -preset veryfast -crf 30 -pix_fmt yuv420p -g 48 -keyint_min 48
         -c:a aac -b:a 64k -movflags +faststart)
set(TAVLION_MEDIA_FILES "")

# name, seconds, width, height, tone (Hz)
function(_tavlion_clip name seconds width height tone)
  set(out ${TAVLION_MEDIA_DIR}/${name}.mp4)
  add_custom_command(OUTPUT ${out}
    COMMAND ${_ff} -f lavfi -i testsrc2=size=${width}x${height}:rate=24:duration=${seconds}
            -f lavfi -i sine=frequency=${tone}:sample_rate=44100:duration=${seconds}
            ${_enc} -shortest ${out}
    COMMENT "Making sample clip ${name}.mp4" VERBATIM)
  set(TAVLION_MEDIA_FILES ${TAVLION_MEDIA_FILES} ${out} PARENT_SCOPE)
endfunction()

_tavlion_clip(feature 45 640 360 440)
_tavlion_clip(feature-sd 45 320 180 440)
_tavlion_clip(short 30 640 360 660)
_tavlion_clip(short-sd 30 320 180 660)

# A clip with an English subtitle track that players pick by default.
set(_srt ${TAVLION_MEDIA_DIR}/subtitled.srt)
set(_cues "")
foreach(i RANGE 0 14)
  math(EXPR _n "${i} + 1")
  math(EXPR _from "${i} * 2")
  math(EXPR _to "${i} * 2 + 1")
  string(APPEND _cues "${_n}\n00:00:0${_from},000 --> 00:00:0${_to},800\nLine ${_n} of the sample subtitles\n\n")
endforeach()
string(REGEX REPLACE "00:00:0([0-9][0-9])" "00:00:\\1" _cues "${_cues}")
file(WRITE ${_srt} "${_cues}")
foreach(variant "subtitled;640;360" "subtitled-sd;320;180")
  list(GET variant 0 name)
  list(GET variant 1 width)
  list(GET variant 2 height)
  set(out ${TAVLION_MEDIA_DIR}/${name}.mp4)
  add_custom_command(OUTPUT ${out}
    COMMAND ${_ff} -f lavfi -i testsrc2=size=${width}x${height}:rate=24:duration=30
            -f lavfi -i sine=frequency=550:sample_rate=44100:duration=30 -i ${_srt}
            -map 0:v -map 1:a -map 2:s ${_enc} -c:s mov_text -metadata:s:s:0 language=eng
            -disposition:s:0 default -shortest ${out}
    DEPENDS ${_srt}
    COMMENT "Making sample clip ${name}.mp4" VERBATIM)
  list(APPEND TAVLION_MEDIA_FILES ${out})
endforeach()

# A still picture and a clip that shows only it: what a correctly drawn frame must look like.
set(_still ${TAVLION_MEDIA_DIR}/upright.png)
add_custom_command(OUTPUT ${_still} ${TAVLION_MEDIA_DIR}/upright.mp4
  COMMAND ${_ff} -f lavfi -i testsrc2=size=640x360:rate=1 -frames:v 1 ${_still}
  COMMAND ${_ff} -loop 1 -framerate 24 -i ${_still} -f lavfi -i anullsrc=r=44100:cl=mono -t 6
          ${_enc} -shortest ${TAVLION_MEDIA_DIR}/upright.mp4
  COMMENT "Making the reference still and its clip" VERBATIM)
list(APPEND TAVLION_MEDIA_FILES ${_still} ${TAVLION_MEDIA_DIR}/upright.mp4)

add_custom_target(tavlion_media DEPENDS ${TAVLION_MEDIA_FILES})
