// The process entry. On Windows SDL's own main header supplies it: a WinMain (the
// program is a GUI program, without a console) that calls SDL_RunApp, which rebuilds
// the command line as UTF-8 and calls our SDL_main. Elsewhere we write the same
// hand-over ourselves.
#ifndef _WIN32
#define SDL_MAIN_HANDLED
#endif
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#ifndef _WIN32
// The program's own entry, defined by the shell.
extern "C" int SDL_main(int argc, char* argv[]);

int main(int argc, char* argv[]) { return SDL_RunApp(argc, argv, SDL_main, nullptr); }
#endif
