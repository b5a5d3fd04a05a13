// The part of the SDL 1.2 interface the platform layer uses, for the
// browser build: surfaces in memory, blits, events from the page, timers,
// pads and audio through the page (src/platform/web/*.cpp, web/page.js).
// The natively built game uses the real SDL; this header is only on the
// include path of the browser build.
#ifndef KORVADEL_WEB_SDL_H
#define KORVADEL_WEB_SDL_H

#include <stdint.h>
#include <stdio.h>
#include <strings.h>

// Plain C declarations through which the game reaches the page, with SDL's own names and numbers,
// so calling code needs no browser variant. Input handed in by the page becomes SDL_Event values
// in a queue, and SDL_PollEvent takes them out one by one. SDL_Init sets the zero that
// SDL_GetTicks counts from, so it belongs before any timing. Pads and sound files are opaque
// handles whose structs live in web_input.cpp.
typedef uint8_t Uint8;
typedef int8_t Sint8;
typedef uint16_t Uint16;
typedef int16_t Sint16;
typedef uint32_t Uint32;
typedef int32_t Sint32;

#ifdef __cplusplus
extern "C" {
#endif

// Start-up and shut-down.
#define SDL_INIT_TIMER 0x00000001u
#define SDL_INIT_AUDIO 0x00000010u
#define SDL_INIT_VIDEO 0x00000020u
#define SDL_INIT_JOYSTICK 0x00000200u
#define SDL_INIT_NOPARACHUTE 0x00100000u
// The flags are ignored here: whatever is passed, the call just restarts the clock and returns 0.
int SDL_Init(Uint32 flags);
int SDL_InitSubSystem(Uint32 flags);
void SDL_QuitSubSystem(Uint32 flags);
void SDL_Quit(void);
const char *SDL_GetError(void);
void SDL_SetError(const char *fmt, ...);
int SDL_strcasecmp(const char *a, const char *b);

// Surfaces: 32-bit pixels in memory, described by their masks.
typedef struct SDL_Rect {
    // Signed, so a rectangle may start left of or above a surface; the unsigned sizes below cannot
    // be negative.
    Sint16 x, y;
    Uint16 w, h;
} SDL_Rect;

typedef struct SDL_PixelFormat {
    Uint8 BitsPerPixel;
    Uint8 BytesPerPixel;
    // By SDL's convention a mask of 0x00FF0000 has shift 16 and loss 0, the loss being the bits a
    // channel lacks of 8.
    Uint8 Rloss, Gloss, Bloss, Aloss;
    Uint8 Rshift, Gshift, Bshift, Ashift;
    Uint32 Rmask, Gmask, Bmask, Amask;
    Uint32 colorkey;
    Uint8 alpha;
} SDL_PixelFormat;

typedef struct SDL_Surface {
    Uint32 flags;
    SDL_PixelFormat *format;
    int w, h;
    // Bytes per row, not pixels. Sixteen bits hold at most 65535, so a row of 4-byte pixels can be
    // at most 16383 wide.
    Uint16 pitch;
    void *pixels;
    SDL_Rect clip_rect;
    int refcount;
} SDL_Surface;

#define SDL_SWSURFACE 0x00000000u
#define SDL_HWSURFACE 0x00000001u
#define SDL_SRCALPHA 0x00010000u
#define SDL_DOUBLEBUF 0x40000000u
#define SDL_FULLSCREEN 0x80000000u
#define SDL_RESIZABLE 0x00000010u
#define SDL_ALPHA_OPAQUE 255
#define SDL_ALPHA_TRANSPARENT 0
// Constant 0, so code that asks first skips locking and uses pixels directly.
#define SDL_MUSTLOCK(s) 0

typedef struct SDL_VideoInfo {
    int current_w, current_h;
} SDL_VideoInfo;

const SDL_VideoInfo *SDL_GetVideoInfo(void);
char *SDL_VideoDriverName(char *name, int maxlen);
SDL_Surface *SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
SDL_Surface *SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask);
void SDL_FreeSurface(SDL_Surface *surface);
int SDL_LockSurface(SDL_Surface *surface);
void SDL_UnlockSurface(SDL_Surface *surface);
int SDL_SetAlpha(SDL_Surface *surface, Uint32 flag, Uint8 alpha);
int SDL_SetClipRect(SDL_Surface *surface, const SDL_Rect *rect);
void SDL_GetClipRect(SDL_Surface *surface, SDL_Rect *rect);
SDL_Surface *SDL_ConvertSurface(SDL_Surface *src, const SDL_PixelFormat *fmt, Uint32 flags);
SDL_Surface *SDL_DisplayFormat(SDL_Surface *surface);
SDL_Surface *SDL_DisplayFormatAlpha(SDL_Surface *surface);
int SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
#define SDL_BlitSurface SDL_UpperBlit
int SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color);
int SDL_Flip(SDL_Surface *screen);
void SDL_UpdateRects(SDL_Surface *screen, int numrects, SDL_Rect *rects);
int SDL_SaveBMP(SDL_Surface *surface, const char *file);
void SDL_WM_SetCaption(const char *title, const char *icon);
int SDL_ShowCursor(int toggle);

// Timers.
Uint32 SDL_GetTicks(void);
// Sleeps through emscripten_sleep, which lets the browser run its own work, then notes the wake
// time in web_last_wake_ms.
void SDL_Delay(Uint32 ms);

// Keys: the SDL 1.2 key numbers (the page translates the browser's key
// codes into them).
typedef int SDLKey;
// An exclusive bound: web_push_key drops numbers outside 1 to 322.
#define SDLK_LAST 323
typedef enum {
    KMOD_NONE = 0,
    KMOD_LSHIFT = 0x0001,
    KMOD_RSHIFT = 0x0002,
    KMOD_LCTRL = 0x0040,
    KMOD_RCTRL = 0x0080,
    KMOD_LALT = 0x0100,
    KMOD_RALT = 0x0200,
} SDLMod;
// Test Alt with this pair: web_push_key reports either Alt key as KMOD_LALT.
#define KMOD_ALT (KMOD_LALT | KMOD_RALT)
const char *SDL_GetKeyName(SDLKey key);
int SDL_EnableKeyRepeat(int delay, int interval);

// Pads (the page's gamepads).
typedef struct SDL_Joystick SDL_Joystick;
#define SDL_QUERY -1
#define SDL_IGNORE 0
#define SDL_ENABLE 1
// Rereads the pads and counts from index 0 up to the first unconnected one, so every index below
// the result is connected. Call it before SDL_JoystickOpen, which goes by the state last read.
int SDL_NumJoysticks(void);
const char *SDL_JoystickName(int index);
// Returns a pointer into a static array, or null for a bad or unconnected index. The caller owns
// nothing, and closing does nothing.
SDL_Joystick *SDL_JoystickOpen(int index);
void SDL_JoystickClose(SDL_Joystick *joystick);
int SDL_JoystickNumAxes(SDL_Joystick *joystick);
int SDL_JoystickNumButtons(SDL_Joystick *joystick);
int SDL_JoystickNumHats(SDL_Joystick *joystick);
// SDL_QUERY changes nothing and returns the current setting. While ignored, pad state is still
// tracked, but its changes are not queued.
int SDL_JoystickEventState(int state);
#define SDL_HAT_CENTERED 0x00
// One bit per direction, so diagonals are sums: up and right together give 0x03.
#define SDL_HAT_UP 0x01
#define SDL_HAT_RIGHT 0x02
#define SDL_HAT_DOWN 0x04
#define SDL_HAT_LEFT 0x08

// Events.
enum {
    SDL_NOEVENT = 0,
    SDL_KEYDOWN = 2,
    SDL_KEYUP = 3,
    SDL_JOYAXISMOTION = 7,
    SDL_JOYHATMOTION = 9,
    SDL_JOYBUTTONDOWN = 10,
    SDL_JOYBUTTONUP = 11,
    SDL_QUIT = 12,
    SDL_VIDEORESIZE = 16,
};
typedef struct SDL_keysym {
    Uint8 scancode;
    SDLKey sym;
    SDLMod mod;
    Uint16 unicode;
} SDL_keysym;
typedef struct SDL_KeyboardEvent {
    // Tell press from release by type; web_push_key leaves which and state at zero.
    Uint8 type, which, state;
    SDL_keysym keysym;
} SDL_KeyboardEvent;
typedef struct SDL_JoyAxisEvent {
    Uint8 type, which, axis;
    Sint16 value;
} SDL_JoyAxisEvent;
typedef struct SDL_JoyHatEvent {
    Uint8 type, which, hat, value;
} SDL_JoyHatEvent;
typedef struct SDL_JoyButtonEvent {
    Uint8 type, which, button, state;
} SDL_JoyButtonEvent;
typedef struct SDL_ResizeEvent {
    Uint8 type;
    int w, h;
} SDL_ResizeEvent;
typedef union SDL_Event {
    // Every member struct also begins with a Uint8 type, so this can be read first to choose the
    // member.
    Uint8 type;
    SDL_KeyboardEvent key;
    SDL_JoyAxisEvent jaxis;
    SDL_JoyHatEvent jhat;
    SDL_JoyButtonEvent jbutton;
    SDL_ResizeEvent resize;
} SDL_Event;
// Returns 1 and removes the oldest event, or 0 when there is none. With a null pointer the event
// stays queued and 1 is still returned.
int SDL_PollEvent(SDL_Event *event);

// Audio: the page pulls mixed samples; the lock keeps the mixer still.
#define AUDIO_S16LSB 0x8010
void SDL_LockAudio(void);
void SDL_UnlockAudio(void);

// Files for the loaders.
typedef struct SDL_RWops SDL_RWops;
// Keeps only the path, so a missing file shows up when the mixer loads it, not here. The mixer's
// loaders free the handle.
SDL_RWops *SDL_RWFromFile(const char *file, const char *mode);

#ifdef __cplusplus
}
#endif

#endif
