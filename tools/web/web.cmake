# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
# The web build's libraries and page (included by the top CMakeLists.txt under Emscripten).
# SDL2, SDL2_ttf, SDL2_mixer, freetype and harfbuzz are built from Debian's source packages by
# build-libs.sh into ZNK_WEB_LIBS, one folder per Debian version (and emscripten version),
# reused by later builds and by other checkouts: by default in the user's cache directory.
if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(znk_cache_dir $ENV{XDG_CACHE_HOME}/zarnok/web-libs)
elseif(NOT "$ENV{HOME}" STREQUAL "")
  set(znk_cache_dir $ENV{HOME}/.cache/zarnok/web-libs)
else()
  set(znk_cache_dir ${CMAKE_BINARY_DIR}/libs)
endif()
set(ZNK_WEB_LIBS ${znk_cache_dir} CACHE PATH "The web build's static libraries")
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/web/build-libs.sh ${ZNK_WEB_LIBS}
                        ${CMAKE_BINARY_DIR}/web-libs.cmake RESULT_VARIABLE znk_libs_result)
if(NOT znk_libs_result EQUAL 0)
  message(FATAL_ERROR "Building the web libraries failed")
endif()
include(${CMAKE_BINARY_DIR}/web-libs.cmake)

# The sysroot's own SDL2 stub would pull in Emscripten's downloading port: the folders built
# here are searched first, and the libraries are named by path, not through pkg-config.
list(PREPEND CMAKE_FIND_ROOT_PATH ${ZNK_WEB_LIB_DIRS})
add_library(znk_platform INTERFACE)
foreach(dir ${ZNK_WEB_LIB_DIRS})
  target_include_directories(znk_platform INTERFACE ${dir}/include/SDL2 ${dir}/include)
endforeach()
list(GET ZNK_WEB_LIB_DIRS 0 znk_sdl2_dir)
list(GET ZNK_WEB_LIB_DIRS 1 znk_freetype_dir)
list(GET ZNK_WEB_LIB_DIRS 2 znk_harfbuzz_dir)
list(GET ZNK_WEB_LIB_DIRS 3 znk_ttf_dir)
list(GET ZNK_WEB_LIB_DIRS 4 znk_mixer_dir)
# Emscripten links GL itself: -sUSE_WEBGL2 and -sFULL_ES3 give the ES 3.0 calls the game makes.
target_link_libraries(znk_platform INTERFACE ${znk_mixer_dir}/lib/libSDL2_mixer.a
                      ${znk_ttf_dir}/lib/libSDL2_ttf.a ${znk_harfbuzz_dir}/lib/libharfbuzz.a
                      ${znk_freetype_dir}/lib/libfreetype.a
                      ${znk_sdl2_dir}/lib/libSDL2.a)
# SDL2's audio calls two JavaScript helpers that nothing else pulls in; the list is read from a
# file, since a $ in a link option reaches the linker doubled.
target_link_options(znk_platform INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
                    -sALLOW_MEMORY_GROWTH=1
                    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/js-functions.json")

# The page: index.html (from shell.html), index.js, index.wasm and index.data, the resource
# directory preloaded at the root of the page's file system, so paths stay relative. The last
# three are kept gzipped (index.js.gz, ...), unpacked by the page in the browser.
function(znk_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  file(MAKE_DIRECTORY ${page})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${page})
  set(preload)
  foreach(dir img font snd level Brannock)
    # SHELL: keeps each option with its value; CMake would merge the repeated options.
    list(APPEND preload "SHELL:--preload-file ${ZNK_GAME_DIR}/${dir}@/${dir}")
  endforeach()
  # The kept files live in the browser's storage (IDBFS, tools/web/storage.js), merged by the
  # game through ccall.
  target_link_options(${target} PRIVATE --shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html
                      -sMINIFY_HTML=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
                      -sEXPORTED_RUNTIME_METHODS=ccall
                      --pre-js ${CMAKE_SOURCE_DIR}/tools/web/storage.js ${preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/tools/web/shell.html ${CMAKE_SOURCE_DIR}/tools/web/storage.js)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/web/pack_page.py ${page}
                     VERBATIM)
  add_dependencies(${target} content)
endfunction()
