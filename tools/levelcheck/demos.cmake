# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
# A demo of each shipped level, searched by the checker with its enemies in play, so that the
# demos follow the levels and the rules as they change. The test command plays every one in the
# real game. Not made in the sanitizer trees: the search is slow there, and only the plain
# tree's programs play the demos.
if(znk_level_outputs AND NOT ZNK_SANITIZE)
  set(ZNK_DEMO_DIR ${CMAKE_BINARY_DIR}/demos)
  file(MAKE_DIRECTORY ${ZNK_DEMO_DIR})
  set(znk_demo_outputs)
  foreach(level ${znk_level_outputs})
    file(RELATIVE_PATH inside ${ZNK_GAME_DIR} ${level})
    # level/level3.zlv -> level3.zdm, Brannock/level/level3.zlv -> brannock-level3.zdm
    string(REGEX REPLACE "/?level/" "-" stem ${inside})
    string(REGEX REPLACE "^-" "" stem ${stem})
    string(REGEX REPLACE "\\.zlv$" "" stem ${stem})
    string(TOLOWER ${stem} stem)
    set(demo ${ZNK_DEMO_DIR}/${stem}.zdm)
    add_custom_command(
      OUTPUT ${demo} ${demo}.txt
      COMMAND levelcheck -j 1 --resources ${ZNK_GAME_DIR} --write-demo ${demo} ${level}
      DEPENDS levelcheck ${level} ${znk_image_outputs}
      COMMENT "Searching a demo of ${inside} with its enemies in play"
      VERBATIM)
    list(APPEND znk_demo_outputs ${demo})
  endforeach()
  add_custom_target(level_demos ALL DEPENDS ${znk_demo_outputs})
  add_dependencies(level_demos content)
endif()
