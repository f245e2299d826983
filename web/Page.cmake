# The page: speedgame.js and .wasm, the content as one preloaded data file (paths kept under
# /content, the font beside it), and index.html from the shell page.
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set_target_properties(speedgame PROPERTIES SUFFIX .js)
target_link_options(speedgame PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[callMain,FS,IDBFS,addRunDependency,removeRunDependency]
  # SDL's audio and main loop call these from JavaScript (the emscripten port adds them too).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${web_font}@/content/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET speedgame APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
