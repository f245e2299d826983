# The page: speedgame.js and .wasm, the content as one preloaded data file (paths kept under
# /content, the font among them), index.html from the shell page, the web app manifest with the
# game's icons (drawn by the native game: SPEEDGAME_ICON_TOOL), the service worker, and
# compressed copies of what is sent (web/pack_page.py).
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# The content the page downloads: a copy with the sounds in IMA ADPCM, a quarter of their size,
# and the font cut down to the printable ASCII the interface bakes (Font::kFirst, kCount), with
# the same outlines and metrics (354 -> 6 KB gzipped).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(web_pyftsubset pyftsubset REQUIRED)
file(GLOB_RECURSE web_content_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*)
set(web_content ${CMAKE_BINARY_DIR}/content)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/content.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_content}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/content ${web_content}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/ima_adpcm.py ${web_content}/sounds
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_content}/fonts
  COMMAND ${web_pyftsubset} ${web_font} --unicodes=U+0020-007E --layout-features= --no-hinting
          --output-file=${web_content}/fonts/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/content.stamp
  DEPENDS ${web_content_files} ${web_font} ${CMAKE_CURRENT_SOURCE_DIR}/web/ima_adpcm.py
  COMMENT "Content for the page: sounds in IMA ADPCM, the font's ASCII")
add_custom_target(speedgame_web_content DEPENDS ${CMAKE_BINARY_DIR}/content.stamp)
add_dependencies(speedgame speedgame_web_content)
set_target_properties(speedgame PROPERTIES SUFFIX .js)
target_link_options(speedgame PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[callMain,ccall,FS,IDBFS,addRunDependency,removeRunDependency]
  # SDL's audio and main loop call these from JavaScript (the emscripten port adds them too).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${web_content}@/content")
set_property(TARGET speedgame APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js
  ${CMAKE_BINARY_DIR}/content.stamp)

set(SPEEDGAME_ICON_TOOL "" CACHE FILEPATH "The native speedgame, which draws the page's icons")
if(NOT SPEEDGAME_ICON_TOOL)
  message(FATAL_ERROR "SPEEDGAME_ICON_TOOL is empty: build the browser version with scripts/web")
endif()
set(web_icons)
foreach(size 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ${SPEEDGAME_ICON_TOOL}
            --content ${CMAKE_CURRENT_SOURCE_DIR}/content --size ${size}x${size}
            --draw-icon ${CMAKE_BINARY_DIR}/icon-${size}.png
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/ui/icon.json ${SPEEDGAME_ICON_TOOL}
    COMMENT "The page's ${size} px icon")
  list(APPEND web_icons ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
add_custom_target(speedgame_web_icons DEPENDS ${web_icons})
add_dependencies(speedgame speedgame_web_icons)
add_custom_command(TARGET speedgame POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/pack_page.py
          ${CMAKE_CURRENT_SOURCE_DIR}/web ${CMAKE_BINARY_DIR}
  COMMENT "The page: index.html, the service worker and the compressed copies")
set_property(TARGET speedgame APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
  ${CMAKE_CURRENT_SOURCE_DIR}/web/pack_page.py)
