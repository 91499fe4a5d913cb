// Leak reports that belong to system libraries, not to the game.
#include "sdl_dbus_leak.h"
