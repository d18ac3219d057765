/* Declarations of the SDL 3.2 entry helpers that platform/sdl3 uses; see SDL.h here. */
#ifndef KELD_SDL3_DECLARATIONS_SDL_MAIN_H
#define KELD_SDL3_DECLARATIONS_SDL_MAIN_H

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*SDL_main_func)(int argc, char* argv[]);
int SDL_main(int argc, char* argv[]);
int SDL_RunApp(int argc, char* argv[], SDL_main_func mainFunction, void* reserved);
void SDL_SetMainReady(void);

#ifdef __cplusplus
}
#endif

#endif
