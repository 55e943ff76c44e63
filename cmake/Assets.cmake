# The build's asset folder: the repository's assets/ plus the fonts from npm and the generated
# development certificate. The client finds it next to its executable.
set(TAVLION_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(_npm ${CMAKE_SOURCE_DIR}/node_modules)
set(TAVLION_FONT_FILES
  ${_npm}/@expo-google-fonts/poppins/400Regular/Poppins_400Regular.ttf
  ${_npm}/@expo-google-fonts/poppins/500Medium/Poppins_500Medium.ttf
  ${_npm}/@expo-google-fonts/poppins/600SemiBold/Poppins_600SemiBold.ttf
  ${_npm}/@expo-google-fonts/poppins/700Bold/Poppins_700Bold.ttf
  ${_npm}/@fortawesome/fontawesome-free/webfonts/fa-brands-400.ttf
  ${_npm}/@fortawesome/fontawesome-free/webfonts/fa-regular-400.ttf
  ${_npm}/@fortawesome/fontawesome-free/webfonts/fa-solid-900.ttf)
# The Myanmar-script face comes from the system's Noto fonts (scripts/setup.sh installs them).
set(TAVLION_MYANMAR_FONT /usr/share/fonts/truetype/noto/NotoSansMyanmar-Regular.ttf)
list(APPEND TAVLION_FONT_FILES ${TAVLION_MYANMAR_FONT})
# The web player's library, pinned in package-lock.json, inlined into its page template.
set(TAVLION_PLAYER_LIBRARY ${_npm}/shaka-player/dist/shaka-player.compiled.js)
set(TAVLION_PLAYER_LIBRARY_LICENSE ${_npm}/shaka-player/LICENSE)
foreach(f ${TAVLION_PLAYER_LIBRARY} ${TAVLION_PLAYER_LIBRARY_LICENSE})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Missing ${f}: run scripts/setup.sh (npm assets) first")
  endif()
endforeach()
foreach(f ${TAVLION_FONT_FILES})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Missing font ${f}: run scripts/setup.sh (npm assets) first")
  endif()
endforeach()

file(GLOB_RECURSE _asset_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_target(tavlion_assets ALL
  # Whatever a build leaves unchanged stays untouched: tests and the client may be reading it.
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/assets -DDEST=${TAVLION_ASSET_DIR}
          -DSKIP=drm_player.html -P ${CMAKE_SOURCE_DIR}/cmake/CopyAssets.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLION_ASSET_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVLION_FONT_FILES} ${TAVLION_ASSET_DIR}/fonts/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLION_ASSET_DIR}/raw
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVLION_PINNED_CERT_SOURCE}
          ${TAVLION_ASSET_DIR}/raw/${TAVLION_PINNED_CERT_NAME}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/assets/drm_player.html
          -DLIBRARY=${TAVLION_PLAYER_LIBRARY} -DOUTPUT=${TAVLION_ASSET_DIR}/drm_player.html
          -P ${CMAKE_SOURCE_DIR}/cmake/InlinePlayerScript.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLION_ASSET_DIR}/licenses
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVLION_PLAYER_LIBRARY_LICENSE}
          ${TAVLION_ASSET_DIR}/licenses/shaka-player-LICENSE
  DEPENDS ${_asset_sources} ${TAVLION_FONT_FILES} ${TAVLION_PLAYER_LIBRARY}
          ${CMAKE_SOURCE_DIR}/cmake/InlinePlayerScript.cmake ${CMAKE_SOURCE_DIR}/cmake/CopyAssets.cmake
  COMMENT "Assembling the asset folder")
