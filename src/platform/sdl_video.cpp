// Video and sprites over SDL 1.2 and SDL_image; see sdl_video.h.
#include "platform/sdl_video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <dirent.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/extras.h"
#include "engine/file_read.h"
#include "engine/utils.h"
#include "platform/memory.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_surfaces.h"
#include "platform/x11_display.h"

// Owns the screen surface and the sprites drawn on it. sdl_init opens the video mode from the
// screen settings; a resize or a full-screen switch writes those settings and runs it again.
// Loading a sheet cuts it into frames that blend by their alpha channel, and a later pass can give
// the fully opaque ones copies in the screen's format, which drawing then prefers. Surfaces are
// converted to the display's format, so sdl_init must come before loading, and the copies belong
// to the mode they were made in. Failing to open the mode, load a sheet or blit ends the program
// with a message.
SDL_Surface *sdl_main_display = nullptr;

static bool sdl_close_registered = false;
static int pixel_scale = 1;
// The desktop's size, read before the first video mode; the window's size
// before full screen was switched on with Alt+Return.
static int desktop_w = 0, desktop_h = 0;
// Zero until the first switch from window to full screen.
static int window_w = 0, window_h = 0;

static int display_generation = 0;

int sdl_display_generation() { return display_generation; }

void sdl_close() { SDL_Quit(); }

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

static void sdl_close_at_exit()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer build looks for leaks of the game here, while the
    // libraries are still up: what they lose while shutting down is theirs.
    __lsan_do_leak_check();
#endif
    sdl_close();
}

void (*sdl_after_init)() = nullptr;

// Without a display the video layer falls back to drawing off screen, and
// the game would sit in its menu unseen: that is only right when asked for
// by name (SDL_VIDEODRIVER=dummy for tests, say).
static void sdl_require_display()
{
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr)
        return;
    if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)
        return;
    const char *wanted = getenv("SDL_VIDEODRIVER");
    if (wanted != nullptr && SDL_strcasecmp(wanted, driver) == 0)
        return;
    fprintf(stderr, "No display to open the window on (set DISPLAY, or SDL_VIDEODRIVER=dummy to run without one)\n");
    exit(1);
}

// Which of the library's renderers shows the frames: on a machine without a
// GPU (no render node under /dev/dri) the software one, which keeps the pace
// better and costs less of the processor than OpenGL drawn in software
// (docs/display.md); SDL_RENDER_DRIVER in the environment still decides.
static void sdl_choose_renderer()
{
    if (getenv("SDL_RENDER_DRIVER") != nullptr)
        return;
    bool gpu = false;
    if (DIR *dri = opendir("/dev/dri")) {
        while (struct dirent *e = readdir(dri))
            if (strncmp(e->d_name, "renderD", 7) == 0)
                gpu = true;
        closedir(dri);
    }
    if (!gpu)
        setenv("SDL_RENDER_DRIVER", "software", 1);
}

void sdl_init()
{
    sdl_choose_renderer();
    if (!sdl_close_registered) {
        atexit(sdl_close_at_exit);
        sdl_close_registered = true;
    }
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == -1) {
        printf("Could not initialize SDL: %s.\n", SDL_GetError());
        exit(-1);
    }
    sdl_require_display();
    if (desktop_w == 0) {
        const SDL_VideoInfo *info = SDL_GetVideoInfo();
        if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
            desktop_w = info->current_w;
            desktop_h = info->current_h;
        }
    }
    // Smooth motion draws many frames a tick: flips wait for the display's
    // refresh where the driver can.
    if (extras_get(setting::smooth_motion))
        setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 1);
    Uint32 flags = getFullscreen() ? (SDL_FULLSCREEN | SDL_DOUBLEBUF | SDL_HWSURFACE)
                                   : (SDL_DOUBLEBUF | SDL_RESIZABLE | SDL_HWSURFACE);
    sdl_main_display = SDL_SetVideoMode(getScreenWidth(), getScreenHeight(), 0, flags);
    sdl_frame_reset();
    display_generation++;
    if (sdl_main_display == nullptr) {
        fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) != nullptr && SDL_strcasecmp(driver, "x11") == 0)
        x11_watch_display_loss();
    SDL_WM_SetCaption("Korvadel", "Korvadel");
    SDL_ShowCursor(0);
    SDL_EnableKeyRepeat(500, 30);
    if (sdl_after_init)
        sdl_after_init();
    srand((unsigned int)time(nullptr));
}

// A new frame the way the display's formats make one: a surface with alpha
// taken through the display's format and back, so every pixel is opaque
// black, blending on. Made once for a pixel, that gives the format, flags
// and pixel value every later frame is made with directly.
static SDL_Surface *sdl_new_surface_converted(int w, int h)
{
    SDL_Surface *raw = SDL_CreateRGBSurface(SDL_SRCALPHA, w, h, 32, 0x000000FF, 0x0000FF00,
                                            0x00FF0000, 0xFF000000);
    SDL_Surface *first = raw != nullptr ? SDL_DisplayFormatAlpha(raw) : nullptr;
    if (raw != nullptr)
        SDL_FreeSurface(raw);
    if (first == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_Surface *second = SDL_ConvertSurface(first, sdl_main_display->format, sdl_main_display->flags);
    SDL_FreeSurface(first);
    if (second == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_Surface *result = SDL_DisplayFormatAlpha(second);
    SDL_FreeSurface(second);
    if (result == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    // The conversion from the display format (which has no alpha) does not
    // always keep per-pixel blending switched on; frames must blend.
    SDL_SetAlpha(result, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    return result;
}

static SDL_Surface *new_surface(int w, int h, bool blank);

SDL_Surface *sdl_new_surface(int w, int h) { return new_surface(w, h, true); }
SDL_Surface *sdl_new_surface_unfilled(int w, int h) { return new_surface(w, h, false); }

static SDL_Surface *new_surface(int w, int h, bool blank)
{
    // What one converted pixel came out as, for the display it was made on.
    static int made_for = -1;
    static SDL_PixelFormat format;
    static Uint32 flags = 0, pixel = 0;
    if (made_for != display_generation) {
        SDL_Surface *one = sdl_new_surface_converted(1, 1);
        format = *one->format;
        flags = one->flags;
        pixel = *(const Uint32 *)one->pixels;
        SDL_FreeSurface(one);
        made_for = display_generation;
    }
    if (format.BytesPerPixel != 4)
        return sdl_new_surface_converted(w, h);
    SDL_Surface *result = SDL_CreateRGBSurface(flags & (SDL_SWSURFACE | SDL_HWSURFACE | SDL_SRCALPHA), w, h, 32,
                                               format.Rmask, format.Gmask, format.Bmask, format.Amask);
    if (result == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    if (blank)
        SDL_FillRect(result, nullptr, pixel);
    SDL_SetAlpha(result, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    return result;
}

void sdl_set_pixel_scale(int scale) { pixel_scale = scale < 1 ? 1 : (scale > 4 ? 4 : scale); }
int sdl_pixel_scale() { return pixel_scale; }

// Null entries belong to frames without a copy. Resetting copies to null makes a second call
// harmless and sends drawing back to the originals.
static void drop_copies(sdl_sprite *sprite)
{
    if (sprite->copies == nullptr)
        return;
    for (int i = 0; i < sprite->frames_num; i++)
        if (sprite->copies[i] != nullptr)
            SDL_FreeSurface(sprite->copies[i]);
    free(sprite->copies);
    sprite->copies = nullptr;
}

// Null is accepted. The copies go first because drop_copies still reads the frame count and the
// sprite.
void sdl_sprite_free(sdl_sprite *sprite)
{
    if (sprite == nullptr)
        return;
    drop_copies(sprite);
    for (int i = 0; i < sprite->frames_num; i++)
        SDL_FreeSurface(sprite->frames[i]);
    free(sprite->frames);
    free(sprite);
}

// The surface drawn for a frame: its plain copy where it has one.
SDL_Surface *sdl_sprite_frame_surface(const sdl_sprite *sprite, int frame)
{
    int n = sprite->frames_num;
    // Negative frame numbers wrap from the end like the positive ones do.
    int index = ((frame % n) + n) % n;
    if (sprite->copies != nullptr && sprite->copies[index] != nullptr)
        return sprite->copies[index];
    return sprite->frames[index];
}

void sdl_blit_or_die(SDL_Surface *from, SDL_Rect *src, SDL_Surface *to, SDL_Rect *dst)
{
    if (SDL_BlitSurface(from, src, to, dst) < 0) {
        fprintf(stderr, "Error blitting sprite.\n");
        exit(1);
    }
}

void sdl_sprite_draw(sdl_sprite *sprite, int x, int y, int frame)
{
    SDL_Surface *surface = sdl_sprite_frame_surface(sprite, frame);
    SDL_Rect src = {0, 0, (Uint16)surface->w, (Uint16)surface->h};
    SDL_Rect dst = {(Sint16)x, (Sint16)y, 0, 0};
    // Wholly outside the clip rectangle the blit would draw nothing: a
    // strip drawn in part, clipped to its ends, passes here many times.
    const SDL_Rect &clip = sdl_main_display->clip_rect;
    // Edges that only touch count as outside: a frame 32 wide at x 68 ends at 100, which is not
    // inside a clip that starts at 100.
    if (dst.x >= clip.x + clip.w || dst.y >= clip.y + clip.h || dst.x + surface->w <= clip.x ||
        dst.y + surface->h <= clip.y) {
        sdl_frame_drawn(dst.x, dst.y, 0, 0);
        return;
    }
    sdl_blit_or_die(surface, &src, sdl_main_display, &dst);
    // The blit leaves in dst what it drew, clipped.
    sdl_frame_drawn(dst.x, dst.y, dst.w, dst.h);
}

void sdl_clear_rect(int x, int y, int w, int h)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
    SDL_FillRect(sdl_main_display, &r, 0);
    sdl_frame_drawn(0, 0, 0, 0);
}

int sdl_sprite_set_opaque_copy(sdl_sprite *sprite, int enable)
{
    // Copies made for this display already (by the load ahead) stay.
    if (enable && sprite->copies != nullptr && sprite->copies_made_for == display_generation)
        return sprite->copies_opaque;
    int opaque = 0;
    drop_copies(sprite);
    if (enable && sdl_main_display != nullptr) {
        sprite->copies = (SDL_Surface **)platform_malloc((int)sizeof(SDL_Surface *) * sprite->frames_num);
        for (int i = 0; i < sprite->frames_num; i++)
            sprite->copies[i] = nullptr;
    }
    for (int i = 0; i < sprite->frames_num; i++) {
        SDL_Surface *surface = sprite->frames[i];
        bool all_opaque = surface->format->Amask != 0;
        SDL_LockSurface(surface);
        for (int y = 0; all_opaque && y < surface->h; y++) {
            const Uint32 *row = (const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch);
            for (int x = 0; x < surface->w; x++) {
                if ((row[x] & surface->format->Amask) != surface->format->Amask) {
                    all_opaque = false;
                    break;
                }
            }
        }
        SDL_UnlockSurface(surface);
        if (all_opaque)
            opaque++;
        if (enable && all_opaque) {
            SDL_SetAlpha(surface, 0, 0);
            // A copy between surfaces of one format is a plain memory copy;
            // from one with an alpha channel every pixel is converted.
            if (sprite->copies != nullptr)
                sprite->copies[i] = SDL_DisplayFormat(surface);
        } else
            SDL_SetAlpha(surface, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    }
    sprite->copies_made_for = sprite->copies != nullptr ? display_generation : -1;
    sprite->copies_opaque = opaque;
    return opaque;
}

int sdl_sprite_frame_covers(const sdl_sprite *sprite, int frame, int w, int h)
{
    int n = sprite->frames_num;
    const SDL_Surface *surface = sprite->frames[((frame % n) + n) % n];
    // Frames are loaded with blending on, so this is 0 for each until sdl_sprite_set_opaque_copy
    // has switched it off.
    return (surface->flags & SDL_SRCALPHA) == 0 && surface->w >= w && surface->h >= h;
}

void sdl_sprite_frame_opaque_columns(const sdl_sprite *sprite, int frame, int *x0, int *x1)
{
    int n = sprite->frames_num;
    SDL_Surface *surface = sprite->frames[((frame % n) + n) % n];
    *x0 = 0;
    *x1 = surface->w;
    // A frame drawn without blending covers every column, so the full width stands.
    if ((surface->flags & SDL_SRCALPHA) == 0)
        return;
    // The test below reads 4-byte pixels through an alpha mask; other formats report an empty run.
    if (surface->format->Amask == 0 || surface->format->BytesPerPixel != 4) {
        *x1 = 0;
        return;
    }
    const Uint32 a = surface->format->Amask;
    // Reads pixels directly, so it may be called only between the lock and the unlock below.
    auto column_opaque = [&](int x) {
        for (int y = 0; y < surface->h; y++)
            if ((((const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch))[x] & a) != a)
                return false;
        return true;
    };
    SDL_LockSurface(surface);
    // Trims both ends. Of 8 columns with 2 to 5 opaque, x0 stops at 2 and x1 at 6. If none is
    // opaque, x0 runs up to x1 and the run is empty.
    while (*x0 < *x1 && !column_opaque(*x0))
        (*x0)++;
    while (*x1 > *x0 && !column_opaque(*x1 - 1))
        (*x1)--;
    // The ends are opaque by now, but a gap may lie between them; then no single run is right and
    // both become 0.
    for (int x = *x0; x < *x1; x++)
        if (!column_opaque(x)) {
            *x0 = *x1 = 0;
            break;
        }
    SDL_UnlockSurface(surface);
}

// Frame 0 exists because loading refuses a grid without rows or columns. The size includes the
// pixel scale in force at loading.
int sdl_sprite_width(const sdl_sprite *sprite) { return sprite->frames[0]->w; }
int sdl_sprite_height(const sdl_sprite *sprite) { return sprite->frames[0]->h; }

// Stays in force until changed or lifted by sdl_unclip. Negative sizes become 0, since the
// unsigned fields would turn them into large ones.
void sdl_clip(int x, int y, int w, int h)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
    SDL_SetClipRect(sdl_main_display, &r);
}

void sdl_unclip() { SDL_SetClipRect(sdl_main_display, nullptr); }

void sdl_clear_screen()
{
    SDL_FillRect(sdl_main_display, nullptr, 0);
    sdl_frame_drawn(0, 0, sdl_main_display->w, sdl_main_display->h);
}

unsigned int sdl_get_ticks() { return SDL_GetTicks(); }

void sdl_delay(unsigned int ms)
{
    // The library shows a frame that is still pending before it sleeps and
    // then sleeps the whole time asked for; the wait ends at its deadline
    // instead, whatever the showing cost.
    const Uint32 deadline = SDL_GetTicks() + ms;
    SDL_Delay(0);
    const Uint32 now = SDL_GetTicks();
    if ((Sint32)(deadline - now) > 0)
        SDL_Delay(deadline - now);
}

int sdl_save_screen_bmp(const char *path) { return SDL_SaveBMP(sdl_main_display, path); }

void sdl_toggle_fullscreen()
{
    // The window's size is saved before the settings are overwritten. If the desktop's size was
    // never learned, full screen keeps the window's.
    if (getFullscreen() == 0) {
        window_w = getScreenWidth();
        window_h = getScreenHeight();
        if (desktop_w > 0) {
            setScreenWidth(desktop_w);
            setScreenHeight(desktop_h);
        }
        setFullscreen(1);
    } else {
        setFullscreen(0);
        // Zero when the game started in full screen: there is no earlier window size, so the
        // current one stays.
        if (window_w > 0) {
            setScreenWidth(window_w);
            setScreenHeight(window_h);
        }
    }
    sdl_init();
}

void sdl_resize_display(int w, int h)
{
    sdl_main_display = SDL_SetVideoMode(w, h, 0, SDL_RESIZABLE | SDL_HWSURFACE);
    setScreenWidth(w);
    setScreenHeight(h);
    // Comes after the settings because it reads them; it opens the mode again with its own flags
    // and counts a new display generation.
    sdl_init();
}
