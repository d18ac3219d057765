/* Declarations of the SDL 3.2 calls, types and constants that platform/sdl3 uses,
 * written from our own reference notes. It lets the build compile (never link) that
 * backend where SDL3 is not installed, so the backend cannot silently rot. Only the
 * declarations matter here: the numeric values follow the 3.2 series where our notes
 * give them and are placeholders otherwise. Never shipped, never used to link. */
#ifndef KELD_SDL3_DECLARATIONS_SDL_H
#define KELD_SDL3_DECLARATIONS_SDL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t Uint8;
typedef int16_t Sint16;
typedef uint16_t Uint16;
typedef int32_t Sint32;
typedef uint32_t Uint32;
typedef uint64_t Uint64;

/* Start-up, errors, memory */
typedef Uint32 SDL_InitFlags;
/* Each subsystem is one bit, so several can be joined with | in a single SDL_Init call. */
#define SDL_INIT_AUDIO 0x00000010u
#define SDL_INIT_VIDEO 0x00000020u
#define SDL_INIT_GAMEPAD 0x00002000u
/* SDL 3 returns true for success, where SDL 2 returned 0; a test carried over from SDL 2 would be
   inverted. SDL_GetError then gives the reason. */
bool SDL_Init(SDL_InitFlags flags);
void SDL_Quit(void);
const char* SDL_GetError(void);
void SDL_free(void* mem);

/* Folders */
const char* SDL_GetBasePath(void);
/* The caller owns this string and releases it with SDL_free. The one from SDL_GetBasePath belongs
   to SDL and must not be freed. Either can be null on failure. */
char* SDL_GetPrefPath(const char* org, const char* app);

/* Rectangles */
typedef struct SDL_Rect { int x, y, w, h; } SDL_Rect;
typedef struct SDL_FRect { float x, y, w, h; } SDL_FRect;

/* Pixel formats and surfaces */
typedef enum SDL_PixelFormat { SDL_PIXELFORMAT_UNKNOWN = 0, SDL_PIXELFORMAT_ABGR8888 = 0x16762004u } SDL_PixelFormat;
typedef Uint32 SDL_SurfaceFlags;
typedef struct SDL_Surface {
    SDL_SurfaceFlags flags;
    SDL_PixelFormat format;
    int w;
    int h;
    /* Bytes from one row to the next, which may be more than w times the pixel size, so step
       through rows by pitch. */
    int pitch;
    void* pixels;
    int refcount;
    void* reserved;
} SDL_Surface;
SDL_Surface* SDL_CreateSurface(int width, int height, SDL_PixelFormat format);
/* A null rect fills the whole surface. The colour is a pixel value already packed in the surface's
   format. */
bool SDL_FillSurfaceRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color);
void SDL_DestroySurface(SDL_Surface* surface);
/* NEAREST keeps pixel edges hard when enlarging; LINEAR blends neighbouring pixels. */
typedef enum SDL_ScaleMode { SDL_SCALEMODE_NEAREST = 0, SDL_SCALEMODE_LINEAR = 1 } SDL_ScaleMode;

/* Windows */
typedef struct SDL_Window SDL_Window;
typedef Uint64 SDL_WindowFlags;
/* Window flags are 64 bits wide in SDL 3, hence UINT64_C. */
#define SDL_WINDOW_RESIZABLE UINT64_C(0x0000000000000020)
SDL_Window* SDL_CreateWindow(const char* title, int w, int h, SDL_WindowFlags flags);
void SDL_DestroyWindow(SDL_Window* window);
bool SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen);
bool SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon);
bool SDL_HideCursor(void);

/* Renderer and textures */
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Texture SDL_Texture;
typedef enum SDL_TextureAccess {
    SDL_TEXTUREACCESS_STATIC = 0,
    SDL_TEXTUREACCESS_STREAMING = 1,
    SDL_TEXTUREACCESS_TARGET = 2
} SDL_TextureAccess;
/* LETTERBOX keeps the shape and adds bars; INTEGER_SCALE also keeps to whole multiples. A 320 by
   200 picture in a 1000 by 700 window becomes 1000 by 625 with the first and 960 by 600 with the
   second. */
typedef enum SDL_RendererLogicalPresentation {
    SDL_LOGICAL_PRESENTATION_DISABLED = 0,
    SDL_LOGICAL_PRESENTATION_STRETCH = 1,
    SDL_LOGICAL_PRESENTATION_LETTERBOX = 2,
    SDL_LOGICAL_PRESENTATION_OVERSCAN = 3,
    SDL_LOGICAL_PRESENTATION_INTEGER_SCALE = 4
} SDL_RendererLogicalPresentation;
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, const char* name);
void SDL_DestroyRenderer(SDL_Renderer* renderer);
/* 1 waits for every screen refresh and 0 turns waiting off. A driver may refuse, so the result
   matters. */
bool SDL_SetRenderVSync(SDL_Renderer* renderer, int vsync);
bool SDL_SetRenderLogicalPresentation(SDL_Renderer* renderer, int w, int h,
                                      SDL_RendererLogicalPresentation mode);
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, SDL_PixelFormat format,
                               SDL_TextureAccess access, int w, int h);
/* Destroying a renderer also frees its textures, so textures have to go first or not at all. */
void SDL_DestroyTexture(SDL_Texture* texture);
bool SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode scaleMode);
/* The pitch describes the source pixels in bytes: 1280 for a row of 320 four-byte pixels. A null
   rect updates the whole texture. */
bool SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
bool SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
bool SDL_RenderClear(SDL_Renderer* renderer);
bool SDL_RenderTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* srcrect,
                       const SDL_FRect* dstrect);
/* The back buffer's contents are not to be relied on after this call, so each frame is drawn
   afresh. */
bool SDL_RenderPresent(SDL_Renderer* renderer);

/* Keyboard */
typedef enum SDL_Scancode { SDL_SCANCODE_UNKNOWN = 0, SDL_SCANCODE_COUNT = 512 } SDL_Scancode;
/* A keycode depends on the keyboard layout, while a scancode names the physical key. */
typedef Uint32 SDL_Keycode;
typedef Uint16 SDL_Keymod;
#define SDL_KMOD_LALT 0x0100u
#define SDL_KMOD_RALT 0x0200u
/* Test with & against this mask, not with ==: right Alt alone gives 0x0200, and other modifier
   bits may be set too. */
#define SDL_KMOD_ALT (SDL_KMOD_LALT | SDL_KMOD_RALT)
typedef Uint32 SDL_WindowID;
typedef Uint32 SDL_KeyboardID;

/* Gamepads */
typedef Uint32 SDL_JoystickID;
typedef struct SDL_Gamepad SDL_Gamepad;
typedef enum SDL_GamepadAxis { SDL_GAMEPAD_AXIS_LEFTX = 0, SDL_GAMEPAD_AXIS_LEFTY = 1 } SDL_GamepadAxis;
/* Face buttons are named by position, not by label: SOUTH is the lowest of the four. */
typedef enum SDL_GamepadButton {
    SDL_GAMEPAD_BUTTON_SOUTH = 0,
    SDL_GAMEPAD_BUTTON_EAST = 1,
    SDL_GAMEPAD_BUTTON_WEST = 2,
    SDL_GAMEPAD_BUTTON_NORTH = 3,
    SDL_GAMEPAD_BUTTON_DPAD_UP = 11,
    SDL_GAMEPAD_BUTTON_DPAD_DOWN = 12,
    SDL_GAMEPAD_BUTTON_DPAD_LEFT = 13,
    SDL_GAMEPAD_BUTTON_DPAD_RIGHT = 14
} SDL_GamepadButton;
/* The array is the caller's to release with SDL_free, even when it lists no gamepads. */
SDL_JoystickID* SDL_GetGamepads(int* count);
SDL_Gamepad* SDL_OpenGamepad(SDL_JoystickID instance_id);
/* Gives the id to compare with a removal event's which field, to tell whether the gamepad in use
   has gone. */
SDL_JoystickID SDL_GetGamepadID(SDL_Gamepad* gamepad);
void SDL_CloseGamepad(SDL_Gamepad* gamepad);
/* Ranges from -32768 to 32767, with positive Y downwards. Negating -32768 does not fit in a
   Sint16, so widen it first. */
Sint16 SDL_GetGamepadAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis);
bool SDL_GetGamepadButton(SDL_Gamepad* gamepad, SDL_GamepadButton button);

/* Events */
typedef enum SDL_EventType {
    SDL_EVENT_QUIT = 0x100,
    SDL_EVENT_WINDOW_FOCUS_LOST = 0x20F,
    SDL_EVENT_KEY_DOWN = 0x300,
    SDL_EVENT_KEY_UP = 0x301,
    SDL_EVENT_GAMEPAD_ADDED = 0x653,
    SDL_EVENT_GAMEPAD_REMOVED = 0x654
} SDL_EventType;
typedef struct SDL_KeyboardEvent {
    SDL_EventType type;
    Uint32 reserved;
    Uint64 timestamp;
    SDL_WindowID windowID;
    SDL_KeyboardID which;
    SDL_Scancode scancode;
    SDL_Keycode key;
    SDL_Keymod mod;
    Uint16 raw;
    bool down;
    /* True for the extra key-down events a held key produces; ignore those where one press should
       act once. */
    bool repeat;
} SDL_KeyboardEvent;
typedef struct SDL_GamepadDeviceEvent {
    SDL_EventType type;
    Uint32 reserved;
    Uint64 timestamp;
    SDL_JoystickID which;
} SDL_GamepadDeviceEvent;
/* Read type first, then only the member that belongs to it. The padding fixes the size at 128
   bytes, room for SDL to write events not declared here. */
typedef union SDL_Event {
    Uint32 type;
    SDL_KeyboardEvent key;
    SDL_GamepadDeviceEvent gdevice;
    Uint8 padding[128];
} SDL_Event;
/* Returns false once the queue is empty, so call it in a loop each frame. */
bool SDL_PollEvent(SDL_Event* event);

/* Audio */
typedef enum SDL_AudioFormat { SDL_AUDIO_UNKNOWN = 0, SDL_AUDIO_S16LE = 0x8010u } SDL_AudioFormat;
typedef Uint32 SDL_AudioDeviceID;
#define SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK ((SDL_AudioDeviceID)0xFFFFFFFFu)
typedef struct SDL_AudioSpec {
    /* With S16LE a sample is two bytes, so a stereo frame takes four; freq counts frames per
       second. */
    SDL_AudioFormat format;
    int channels;
    int freq;
} SDL_AudioSpec;
typedef struct SDL_AudioStream SDL_AudioStream;
/* SDL may call this from its audio thread, so data shared with the main thread needs protection.
   Both amounts are in bytes. */
typedef void (*SDL_AudioStreamCallback)(void* userdata, SDL_AudioStream* stream, int additional_amount,
                                        int total_amount);
/* The device starts paused and stays silent until SDL_ResumeAudioStreamDevice. A null callback
   means the program pushes data itself. Destroying the stream also closes the device. */
SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID devid, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata);
bool SDL_ResumeAudioStreamDevice(SDL_AudioStream* stream);
/* Counts bytes, not samples, and gives -1 on failure. */
int SDL_GetAudioStreamQueued(SDL_AudioStream* stream);
bool SDL_PutAudioStreamData(SDL_AudioStream* stream, const void* buf, int len);
void SDL_DestroyAudioStream(SDL_AudioStream* stream);

/* Time */
Uint64 SDL_GetTicksNS(void);
/* Waits at least this long, and often longer. The unit is milliseconds, while SDL_GetTicksNS
   counts nanoseconds: 1 ms is 1,000,000 ns. */
void SDL_Delay(Uint32 ms);

/* Message boxes */
typedef Uint32 SDL_MessageBoxFlags;
#define SDL_MESSAGEBOX_ERROR 0x00000010u
/* May be called even before SDL_Init, so it can report a failed start; the window may be null. */
bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window);

#ifdef __cplusplus
}
#endif

#endif
