// SPDX-FileCopyrightText: 2027 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// Which build this is. Besides each build's own *_pad / *_joystick files, only the files that
// include this header differ between the two programs: CMake compiles them once per build
// (ZNK_JOYSTICK=1 for zarnok-js, 0 for zarnok) and every other shared file once for both.
#pragma once

#ifndef ZNK_JOYSTICK
#error "this file asks which build it is in: configure again so that CMake compiles it per build"
#endif

constexpr bool joystick_build = ZNK_JOYSTICK != 0;
