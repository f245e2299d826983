# The page: speedgame.js and .wasm, the content as one preloaded data file (paths kept under
# /content, the font among them), and index.html from the shell page.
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
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,addRunDependency,removeRunDependency]
  # SDL's audio and main loop call these from JavaScript (the emscripten port adds them too).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${web_content}@/content")
set_property(TARGET speedgame APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js
  ${CMAKE_BINARY_DIR}/content.stamp)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
