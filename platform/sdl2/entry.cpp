#include <SDL.h>

// The program's own entry, defined by the shell. SDL_MAIN_HANDLED keeps SDL2 from
// renaming main, so this is the process entry on every system.
extern "C" int SDL_main(int argc, char* argv[]);

int main(int argc, char* argv[]) {
    SDL_SetMainReady();
    return SDL_main(argc, argv);
}
