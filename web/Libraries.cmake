# The libraries of the browser build, as the targets the native build gets from pkg-config:
# Bullet, SDL2, SDL2_mixer and stb built for wasm by scripts/web-libs into the prefixes
# SPEEDGAME_WEB_PREFIXES lists (one each), and the header-only nlohmann-json of the machine.
set(SPEEDGAME_WEB_PREFIXES "" CACHE STRING "Install prefixes of the wasm libraries (scripts/web-libs)")
if(NOT SPEEDGAME_WEB_PREFIXES)
  message(FATAL_ERROR "SPEEDGAME_WEB_PREFIXES is empty: build the browser version with scripts/web")
endif()

# Only the folders that hold these headers join the include path: all of /usr/include would
# bring the machine's C library headers in front of the sysroot's.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include}/GL)
file(CREATE_LINK /usr/include/nlohmann ${web_include}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/GL/glcorearb.h ${web_include}/GL/glcorearb.h SYMBOLIC)

# web_library(NAME LIBRARY... ): an imported target named PkgConfig::NAME.
function(web_library name)
  set(found)
  foreach(lib ${ARGN})
    set(path)
    foreach(prefix ${SPEEDGAME_WEB_PREFIXES})
      if(EXISTS ${prefix}/lib/lib${lib}.a)
        set(path ${prefix}/lib/lib${lib}.a)
      endif()
    endforeach()
    if(NOT path)
      message(FATAL_ERROR "lib${lib}.a is in none of ${SPEEDGAME_WEB_PREFIXES}")
    endif()
    list(APPEND found ${path})
  endforeach()
  set(${name}_INCLUDE_DIRS)
  foreach(prefix ${SPEEDGAME_WEB_PREFIXES})
    list(APPEND ${name}_INCLUDE_DIRS ${prefix}/include)
    if(EXISTS ${prefix}/include/SDL2)
      list(APPEND ${name}_INCLUDE_DIRS ${prefix}/include/SDL2)
    endif()
    if(EXISTS ${prefix}/include/bullet)
      list(APPEND ${name}_INCLUDE_DIRS ${prefix}/include/bullet)
    endif()
  endforeach()
  set(${name}_INCLUDE_DIRS ${${name}_INCLUDE_DIRS} PARENT_SCOPE)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(PkgConfig::${name} INTERFACE ${found})
  target_include_directories(PkgConfig::${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIRS})
endfunction()

web_library(BULLET BulletDynamics BulletCollision LinearMath)
web_library(SDL2_MIXER SDL2_mixer)
web_library(SDL2 SDL2)
web_library(STB stb)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})

# Thrown content and save-file errors are caught as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 warns on every use of the experimental coroutine names (see Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
