#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

// The program's own entry, defined by the shell.
extern "C" int SDL_main(int argc, char* argv[]);

// SDL_RunApp prepares SDL for the process (on Windows it also rebuilds the command line
// as UTF-8) and returns what SDL_main returns.
int main(int argc, char* argv[]) { return SDL_RunApp(argc, argv, SDL_main, nullptr); }
