# SPDX-FileCopyrightText: 2026 Zarnok maintainers
# SPDX-License-Identifier: Zlib
# The resource directory: pictures, sounds, music, font and levels, built from the sources in
# data/ by the tools in tools/content/ into ZNK_GAME_DIR, as part of the default build.

set(ZNK_CONTENT_PYTHON ${ZNK_PYTHON})
find_program(ZNK_LAME lame REQUIRED)
set(ZNK_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "DejaVu Sans from fonts-dejavu-core, copied into the resource directory")

set(ZNK_DATA_DIR ${CMAKE_SOURCE_DIR}/data)
set(ZNK_CONTENT_TOOLS ${CMAKE_SOURCE_DIR}/tools/content)
set(ZNK_CONTENT_WORK ${CMAKE_BINARY_DIR}/content)
file(MAKE_DIRECTORY ${ZNK_CONTENT_WORK})

# Pictures: every name the game loads.
set(znk_image_names
  black.bmp grass.bmp bluebrick.bmp bluesky.bmp brick.bmp eblock.bmp red_brick.bmp
  sand1.bmp sand2.bmp snow.bmp stone.bmp stone2.bmp stone3.bmp stone4.bmp
  hero/hero1.bmp hero/hero2.bmp hero/hero3.bmp hero/hero4.bmp hero/hero_jump1.bmp
  hero/hero_shot1.bmp hero/hero_shot2.bmp hero/hero_shot3.bmp hero/hero_shot4.bmp
  col1.bmp col2.bmp col3.bmp col4.bmp col5.bmp col6.bmp shot.bmp logo.bmp bg.bmp vlm.bmp)
foreach(n RANGE 1 10)
  list(APPEND znk_image_names grandma/evil${n}.bmp)
endforeach()
list(TRANSFORM znk_image_names PREPEND ${ZNK_GAME_DIR}/img/ OUTPUT_VARIABLE znk_image_outputs)
# The level sets' own backdrops, beside their levels.
list(APPEND znk_image_outputs ${ZNK_GAME_DIR}/Brannock/img/bg.bmp)

file(GLOB znk_image_sources CONFIGURE_DEPENDS ${ZNK_DATA_DIR}/img/*.pix ${ZNK_DATA_DIR}/img/*.txt)
add_custom_command(
  OUTPUT ${znk_image_outputs}
  COMMAND ${ZNK_CONTENT_PYTHON} ${ZNK_CONTENT_TOOLS}/make_images.py ${ZNK_DATA_DIR} ${ZNK_GAME_DIR}
  DEPENDS ${znk_image_sources} ${ZNK_CONTENT_TOOLS}/make_images.py
          ${ZNK_CONTENT_TOOLS}/pixelart.py ${ZNK_CONTENT_TOOLS}/scenes.py
  COMMENT "Drawing the pictures"
  VERBATIM)

# Sounds and the soundtrack (synthesised, then encoded to MP3).
set(znk_sound_outputs ${ZNK_GAME_DIR}/snd/open.wav ${ZNK_GAME_DIR}/snd/line.wav
    ${ZNK_GAME_DIR}/snd/fire.wav ${ZNK_GAME_DIR}/snd/scream.wav ${ZNK_GAME_DIR}/snd/death.wav)
set(znk_track_wav ${ZNK_CONTENT_WORK}/soundtrack.wav)
add_custom_command(
  OUTPUT ${znk_sound_outputs} ${znk_track_wav}
  COMMAND ${ZNK_CONTENT_PYTHON} ${ZNK_CONTENT_TOOLS}/make_sounds.py ${ZNK_DATA_DIR} ${ZNK_GAME_DIR}
          ${znk_track_wav}
  DEPENDS ${ZNK_DATA_DIR}/snd/effects.txt ${ZNK_DATA_DIR}/snd/soundtrack.txt
          ${ZNK_CONTENT_TOOLS}/make_sounds.py ${ZNK_CONTENT_TOOLS}/synth.py
  COMMENT "Synthesising the sounds and the soundtrack"
  VERBATIM)
add_custom_command(
  OUTPUT ${ZNK_GAME_DIR}/snd/soundtrack.mp3
  COMMAND ${ZNK_LAME} --quiet -V 4 ${znk_track_wav} ${ZNK_GAME_DIR}/snd/soundtrack.mp3
  DEPENDS ${znk_track_wav}
  COMMENT "Encoding the soundtrack"
  VERBATIM)

# The font, copied from Debian's fonts-dejavu-core.
add_custom_command(
  OUTPUT ${ZNK_GAME_DIR}/font/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZNK_GAME_DIR}/font
  COMMAND ${CMAKE_COMMAND} -E copy ${ZNK_FONT_SOURCE} ${ZNK_GAME_DIR}/font/DejaVuSans.ttf
  DEPENDS ${ZNK_FONT_SOURCE}
  COMMENT "Copying the font"
  VERBATIM)

# Levels: data/level/levelN.txt is the game's own set, data/level/brannock/levelN.txt the
# Brannock set; each map compiles to one level file.
set(znk_level_outputs)
function(znk_levels source_dir target_dir)
  file(GLOB maps CONFIGURE_DEPENDS ${source_dir}/level*.txt)
  foreach(map ${maps})
    get_filename_component(stem ${map} NAME_WE)
    set(out ${target_dir}/${stem}.zlv)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${target_dir}
      COMMAND ${ZNK_CONTENT_PYTHON} ${ZNK_CONTENT_TOOLS}/levelc.py ${map} ${out}
      DEPENDS ${map} ${ZNK_CONTENT_TOOLS}/levelc.py
      COMMENT "Compiling level ${stem}"
      VERBATIM)
    list(APPEND znk_level_outputs ${out})
  endforeach()
  set(znk_level_outputs ${znk_level_outputs} PARENT_SCOPE)
endfunction()
znk_levels(${ZNK_DATA_DIR}/level ${ZNK_GAME_DIR}/level)
znk_levels(${ZNK_DATA_DIR}/level/brannock ${ZNK_GAME_DIR}/Brannock/level)

# The desktop icon, drawn from the hero's sprite sheet; installed, not read by the game.
set(ZNK_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(znk_icon_outputs ${ZNK_ICON_DIR}/hicolor/scalable/apps/zarnok.svg)
foreach(size 48 64 128 256)
  list(APPEND znk_icon_outputs ${ZNK_ICON_DIR}/hicolor/${size}x${size}/apps/zarnok.png)
endforeach()
add_custom_command(
  OUTPUT ${znk_icon_outputs}
  COMMAND ${ZNK_CONTENT_PYTHON} ${ZNK_CONTENT_TOOLS}/make_icon.py ${ZNK_DATA_DIR} ${ZNK_ICON_DIR}
  DEPENDS ${ZNK_DATA_DIR}/img/hero.pix ${ZNK_DATA_DIR}/img/palette.txt
          ${ZNK_CONTENT_TOOLS}/make_icon.py ${ZNK_CONTENT_TOOLS}/pixelart.py
  COMMENT "Drawing the desktop icon"
  VERBATIM)

add_custom_target(content ALL
  DEPENDS ${znk_image_outputs} ${znk_sound_outputs} ${ZNK_GAME_DIR}/snd/soundtrack.mp3
          ${ZNK_GAME_DIR}/font/DejaVuSans.ttf ${znk_level_outputs} ${znk_icon_outputs})
