// Start-up, asset loading, the main loop and shut-down.
#include "core/game.h"

command_line parse_command_line(int, char **, int width, int height) {
    return {width, height, false, false, false, nullptr};
}

int zarnok_main(int, char **) {
    return 0;
}
