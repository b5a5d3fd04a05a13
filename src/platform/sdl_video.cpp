// Video and sprites over SDL 1.2 and SDL_image; see sdl_video.h.
#include "platform/sdl_video.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/edge.h"
#include "engine/extras.h"
#include "engine/utils.h"
#include "platform/sdl_frame.h"
#include "platform/x11_display.h"

SDL_Surface *sdl_main_display = nullptr;

static bool sdl_close_registered = false;
static int pixel_scale = 1;
// The desktop's size, read before the first video mode; the window's size
// before full screen was switched on with Alt+Return.
static int desktop_w = 0, desktop_h = 0;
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

void sdl_init()
{
    if (!sdl_close_registered) {
        atexit(sdl_close_at_exit);
        sdl_close_registered = true;
    }
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) == -1) {
        printf("Could not initialize SDL: %s.\n", SDL_GetError());
        exit(-1);
    }
    if (desktop_w == 0) {
        const SDL_VideoInfo *info = SDL_GetVideoInfo();
        if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
            desktop_w = info->current_w;
            desktop_h = info->current_h;
        }
    }
    // Smooth motion draws many frames a tick: flips wait for the display's
    // refresh where the driver can.
    if (extras_get_bool("smooth_motion"))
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
    sdl_reset_keyboard();
    srand((unsigned int)time(nullptr));
}

SDL_Surface *sdl_new_surface(int w, int h)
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

// Why the picture at path could not be loaded, in one line after the
// "No such image" message: the system's reason when the file cannot be
// opened or read, else what the image loader says of its content.
static void report_image_failure(const char *path)
{
    char reason[300];
    snprintf(reason, sizeof reason, "%s", IMG_GetError());
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    char byte;
    if (fd < 0)
        snprintf(reason, sizeof reason, "%s", strerror(errno));
    else if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        snprintf(reason, sizeof reason, "%s", strerror(EISDIR));
    else if (read(fd, &byte, 1) < 0)
        snprintf(reason, sizeof reason, "%s", strerror(errno));
    if (fd >= 0)
        close(fd);
    fprintf(stderr, "%s: %s\n", path, reason);
}

// A frame s times as large, each pixel copied into an s x s square; the
// small one is freed.
static SDL_Surface *scaled_frame(SDL_Surface *small, int s)
{
    SDL_Surface *big = sdl_new_surface(small->w * s, small->h * s);
    SDL_LockSurface(small);
    SDL_LockSurface(big);
    for (int y = 0; y < big->h; y++) {
        const Uint32 *from = (const Uint32 *)((const Uint8 *)small->pixels + (y / s) * small->pitch);
        Uint32 *to = (Uint32 *)((Uint8 *)big->pixels + y * big->pitch);
        for (int x = 0; x < big->w; x++)
            to[x] = from[x / s];
    }
    SDL_UnlockSurface(big);
    SDL_UnlockSurface(small);
    SDL_FreeSurface(small);
    return big;
}

void sdl_set_pixel_scale(int scale) { pixel_scale = scale < 1 ? 1 : (scale > 4 ? 4 : scale); }
int sdl_pixel_scale() { return pixel_scale; }

sdl_sprite *sdl_sprite_load(const char *name, int cols, int rows)
{
    const char *path = utils_fullname(name);
    if (rows <= 0 || cols <= 0) {
        fprintf(stderr, "Wrong sdl_load_sprite parameters\n");
        exit(1);
    }
    SDL_Surface *loaded = IMG_Load(path);
    SDL_Surface *sheet = loaded != nullptr ? SDL_DisplayFormatAlpha(loaded) : nullptr;
    if (loaded != nullptr)
        SDL_FreeSurface(loaded);
    if (sheet == nullptr) {
        fprintf(stderr, "No such image %s\n", path);
        report_image_failure(path);
        exit(1);
    }
    int fw = sheet->w / cols;
    int fh = sheet->h / rows;
    if (fw <= 0 || fh <= 0 || (long long)cols * rows > 1000000) {
        // A sheet smaller than its grid has no frames to cut.
        fprintf(stderr, "No such image %s\n", path);
        fprintf(stderr, "%s: a picture of %d x %d pixels cannot be cut into %d x %d frames\n", path, sheet->w,
                sheet->h, cols, rows);
        SDL_FreeSurface(sheet);
        exit(1);
    }
    sdl_sprite *sprite = (sdl_sprite *)utils_malloc((int)sizeof(sdl_sprite));
    sprite->frames_num = cols * rows;
    sprite->frames = (SDL_Surface **)utils_malloc((int)sizeof(SDL_Surface *) * cols * rows);
    sprite->copies = nullptr;
    for (int row = 0; row < rows; row++) {
        for (int col = 0; col < cols; col++) {
            SDL_Surface *frame = sdl_new_surface(fw, fh);
            sprite->frames[row * cols + col] = frame;
            SDL_SetAlpha(sheet, 0, 0);
            SDL_Rect src = {(Sint16)(col * fw), (Sint16)(row * fh), (Uint16)fw, (Uint16)fh};
            SDL_Rect dst = {0, 0, 0, 0};
            if (SDL_BlitSurface(sheet, &src, frame, &dst) != 0) {
                fprintf(stderr, "Error blitting %s\n", path);
                exit(1);
            }
            if (pixel_scale > 1)
                sprite->frames[row * cols + col] = scaled_frame(frame, pixel_scale);
        }
    }
    SDL_FreeSurface(sheet);
    return sprite;
}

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
static SDL_Surface *frame_surface(const sdl_sprite *sprite, int frame)
{
    int n = sprite->frames_num;
    // Negative frame numbers wrap from the end like the positive ones do.
    int index = ((frame % n) + n) % n;
    if (sprite->copies != nullptr && sprite->copies[index] != nullptr)
        return sprite->copies[index];
    return sprite->frames[index];
}

static void blit_or_die(SDL_Surface *from, SDL_Rect *src, SDL_Surface *to, SDL_Rect *dst)
{
    if (SDL_BlitSurface(from, src, to, dst) < 0) {
        fprintf(stderr, "Error blitting sprite.\n");
        exit(1);
    }
}

void sdl_sprite_draw(sdl_sprite *sprite, int x, int y, int frame)
{
    SDL_Surface *surface = frame_surface(sprite, frame);
    SDL_Rect src = {0, 0, (Uint16)surface->w, (Uint16)surface->h};
    SDL_Rect dst = {(Sint16)x, (Sint16)y, 0, 0};
    // Wholly outside the clip rectangle the blit would draw nothing: a
    // strip drawn in part, clipped to its ends, passes here many times.
    const SDL_Rect &clip = sdl_main_display->clip_rect;
    if (dst.x >= clip.x + clip.w || dst.y >= clip.y + clip.h || dst.x + surface->w <= clip.x ||
        dst.y + surface->h <= clip.y) {
        sdl_frame_drawn(dst.x, dst.y, 0, 0);
        return;
    }
    blit_or_die(surface, &src, sdl_main_display, &dst);
    // The blit leaves in dst what it drew, clipped.
    sdl_frame_drawn(dst.x, dst.y, dst.w, dst.h);
}

struct sdl_picture {
    SDL_Surface *surface;
};

sdl_picture *sdl_picture_new(int w, int h)
{
    const SDL_PixelFormat *f = sdl_main_display->format;
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w < 1 ? 1 : w, h < 1 ? 1 : h, f->BitsPerPixel,
                                                f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (surface == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_SetAlpha(surface, 0, 0);
    sdl_picture *picture = (sdl_picture *)utils_malloc((int)sizeof(sdl_picture));
    picture->surface = surface;
    return picture;
}

void sdl_picture_free(sdl_picture *picture)
{
    if (picture == nullptr)
        return;
    SDL_FreeSurface(picture->surface);
    free(picture);
}

void sdl_picture_clear(sdl_picture *picture, int x, int y, int w, int h)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
    SDL_FillRect(picture->surface, &r, 0);
}

void sdl_picture_draw(sdl_picture *picture, sdl_sprite *sprite, int x, int y, int frame)
{
    SDL_Surface *surface = frame_surface(sprite, frame);
    SDL_Rect src = {0, 0, (Uint16)surface->w, (Uint16)surface->h};
    SDL_Rect dst = {(Sint16)x, (Sint16)y, 0, 0};
    blit_or_die(surface, &src, picture->surface, &dst);
}

void sdl_picture_take(sdl_picture *picture, int sx, int sy, int w, int h)
{
    SDL_Surface *from = sdl_main_display, *to = picture->surface;
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > from->w || sy + h > from->h || w > to->w || h > to->h ||
        from->format->BytesPerPixel != to->format->BytesPerPixel)
        return;
    if (SDL_MUSTLOCK(from) && SDL_LockSurface(from) < 0)
        return;
    const int bpp = from->format->BytesPerPixel;
    const Uint8 *src = (const Uint8 *)from->pixels + sy * from->pitch + sx * bpp;
    Uint8 *dst = (Uint8 *)to->pixels;
    for (int y = 0; y < h; y++, src += from->pitch, dst += to->pitch)
        memcpy(dst, src, (size_t)w * bpp);
    if (SDL_MUSTLOCK(from))
        SDL_UnlockSurface(from);
}

// n bytes from src to dst past the caches where the machine can: a frame
// writes the whole screen and reads none of it back before the flip, so
// its lines need not be fetched first. Ends with what is still on its way
// unsent; sdl_pictures_show_row fences once after all its rows.
static void stream_bytes(Uint8 *dst, const Uint8 *src, size_t n)
{
#if defined(__SSE2__)
    size_t head = (16 - ((uintptr_t)dst & 15)) & 15;
    if (head > n)
        head = n;
    memcpy(dst, src, head);
    dst += head, src += head, n -= head;
    for (; n >= 64; n -= 64, dst += 64, src += 64) {
        __m128i a = _mm_loadu_si128((const __m128i *)src), b = _mm_loadu_si128((const __m128i *)(src + 16));
        __m128i c = _mm_loadu_si128((const __m128i *)(src + 32)), d = _mm_loadu_si128((const __m128i *)(src + 48));
        _mm_stream_si128((__m128i *)dst, a);
        _mm_stream_si128((__m128i *)(dst + 16), b);
        _mm_stream_si128((__m128i *)(dst + 32), c);
        _mm_stream_si128((__m128i *)(dst + 48), d);
    }
    for (; n >= 16; n -= 16, dst += 16, src += 16)
        _mm_stream_si128((__m128i *)dst, _mm_loadu_si128((const __m128i *)src));
#endif
    memcpy(dst, src, n);
}

template <size_t BYTES>
static void copy_rows(Uint8 *dst, int dst_pitch, const Uint8 *src, int src_pitch, int rows)
{
    for (int y = 0; y < rows; y++, src += src_pitch, dst += dst_pitch)
        memcpy(dst, src, BYTES);
}

void sdl_picture_show(const sdl_picture *picture, int sx, int sy, int w, int h, int dx, int dy)
{
    SDL_Surface *from = picture->surface, *to = sdl_main_display;
    sdl_frame_drawn(0, 0, 0, 0);
    if (SDL_MUSTLOCK(to) || SDL_MUSTLOCK(from) || from->format->BytesPerPixel != to->format->BytesPerPixel) {
        SDL_Rect src = {(Sint16)sx, (Sint16)sy, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
        SDL_Rect dst = {(Sint16)dx, (Sint16)dy, 0, 0};
        blit_or_die(from, &src, to, &dst);
        return;
    }
    // One format on both sides: the rows copied as they are, inside the
    // screen's clip rectangle and both surfaces.
    const SDL_Rect &clip = to->clip_rect;
    int x0 = dx, y0 = dy, x1 = dx + w, y1 = dy + h;
    if (x0 < clip.x) x0 = clip.x;
    if (y0 < clip.y) y0 = clip.y;
    if (x1 > clip.x + clip.w) x1 = clip.x + clip.w;
    if (y1 > clip.y + clip.h) y1 = clip.y + clip.h;
    if (x0 < dx - sx) x0 = dx - sx;
    if (y0 < dy - sy) y0 = dy - sy;
    if (x1 > dx - sx + from->w) x1 = dx - sx + from->w;
    if (y1 > dy - sy + from->h) y1 = dy - sy + from->h;
    if (x0 >= x1 || y0 >= y1)
        return;
    const int bpp = to->format->BytesPerPixel;
    const size_t bytes = (size_t)(x1 - x0) * bpp;
    const Uint8 *src = (const Uint8 *)from->pixels + (sy + y0 - dy) * from->pitch + (sx + x0 - dx) * bpp;
    Uint8 *dst = (Uint8 *)to->pixels + y0 * to->pitch + x0 * bpp;
    const int rows = y1 - y0;
    // Whole tiles of the shipped size at 1x, 2x and 3x copy their rows with
    // a length known here.
    switch (bytes) {
    case 128: copy_rows<128>(dst, to->pitch, src, from->pitch, rows); break;
    case 256: copy_rows<256>(dst, to->pitch, src, from->pitch, rows); break;
    case 384: copy_rows<384>(dst, to->pitch, src, from->pitch, rows); break;
    default:
        // Wide rows (the status strips) go past the caches, as the rows of
        // a view that moved do.
        if (bytes >= 1024) {
            for (int y = 0; y < rows; y++, src += from->pitch, dst += to->pitch)
                stream_bytes(dst, src, bytes);
#if defined(__SSE2__)
            _mm_sfence();
#endif
            return;
        }
        for (int y = 0; y < rows; y++, src += from->pitch, dst += to->pitch)
            memcpy(dst, src, bytes);
    }
}

template <size_t BYTES>
static void gather_row(Uint8 *row, const sdl_picture *const *pictures, int n, size_t offset)
{
    for (int k = 0; k < n; k++, row += BYTES)
        memcpy(row, (const Uint8 *)pictures[k]->surface->pixels + offset, BYTES);
}

void sdl_pictures_show_row(const sdl_picture *const *pictures, int n, int w, int h, int dx, int dy,
                           const int *hole)
{
    SDL_Surface *to = sdl_main_display;
    if (n <= 0 || w <= 0 || h <= 0)
        return;
    bool plain = !SDL_MUSTLOCK(to);
    for (int k = 0; k < n && plain; k++) {
        const SDL_Surface *from = pictures[k]->surface;
        plain = !SDL_MUSTLOCK(from) && from->format->BytesPerPixel == to->format->BytesPerPixel && from->w >= w &&
                from->h >= h && from->pitch == pictures[0]->surface->pitch;
    }
    if (!plain) {
        for (int k = 0; k < n; k++)
            sdl_picture_show(pictures[k], 0, 0, w, h, dx + k * w, dy);
        return;
    }
    sdl_frame_drawn(0, 0, 0, 0);
    const SDL_Rect &clip = to->clip_rect;
    int x0 = dx, y0 = dy, x1 = dx + n * w, y1 = dy + h;
    if (x0 < clip.x) x0 = clip.x;
    if (y0 < clip.y) y0 = clip.y;
    if (x1 > clip.x + clip.w) x1 = clip.x + clip.w;
    if (y1 > clip.y + clip.h) y1 = clip.y + clip.h;
    if (x0 >= x1 || y0 >= y1)
        return;
    // Only the pictures that show, each row put together in a buffer that
    // stays in the cache, then written to the screen in one piece.
    const int k0 = (x0 - dx) / w, k1 = (x1 - 1 - dx) / w + 1;
    const int bpp = to->format->BytesPerPixel, pitch = pictures[0]->surface->pitch;
    const size_t piece = (size_t)w * bpp, skip = (size_t)(x0 - dx - k0 * w) * bpp, bytes = (size_t)(x1 - x0) * bpp;
    static std::vector<Uint8> row;
    if (row.size() < (size_t)(k1 - k0) * piece)
        row.resize((size_t)(k1 - k0) * piece);
    Uint8 *dst = (Uint8 *)to->pixels + y0 * to->pitch + x0 * bpp;
    const bool holed = hole != nullptr && hole[2] > 0 && hole[3] > 0;
    const int hx0 = holed ? hole[0] : 0, hx1 = holed ? hole[0] + hole[2] : 0;
    const int hy0 = holed ? hole[1] : 0, hy1 = holed ? hole[1] + hole[3] : 0;
    for (int y = y0; y < y1; y++, dst += to->pitch) {
        if (y >= hy0 && y < hy1 && hx0 <= x0 && hx1 >= x1)
            continue;
        const size_t offset = (size_t)(y - dy) * pitch;
        switch (piece) {
        case 128: gather_row<128>(row.data(), pictures + k0, k1 - k0, offset); break;
        case 256: gather_row<256>(row.data(), pictures + k0, k1 - k0, offset); break;
        case 384: gather_row<384>(row.data(), pictures + k0, k1 - k0, offset); break;
        default:
            for (int k = k0; k < k1; k++)
                memcpy(row.data() + (k - k0) * piece, (const Uint8 *)pictures[k]->surface->pixels + offset, piece);
        }
        if (y < hy0 || y >= hy1) {
            stream_bytes(dst, row.data() + skip, bytes);
            continue;
        }
        // Beside the hole.
        if (hx0 > x0)
            stream_bytes(dst, row.data() + skip, (size_t)((hx0 < x1 ? hx0 : x1) - x0) * bpp);
        if (hx1 < x1) {
            const size_t at = (size_t)((hx1 > x0 ? hx1 : x0) - x0) * bpp;
            stream_bytes(dst + at, row.data() + skip + at, bytes - at);
        }
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void sdl_clear_rect(int x, int y, int w, int h)
{
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
    SDL_FillRect(sdl_main_display, &r, 0);
    sdl_frame_drawn(0, 0, 0, 0);
}

int sdl_sprite_set_opaque_copy(sdl_sprite *sprite, int enable)
{
    int opaque = 0;
    drop_copies(sprite);
    if (enable && sdl_main_display != nullptr) {
        sprite->copies = (SDL_Surface **)utils_malloc((int)sizeof(SDL_Surface *) * sprite->frames_num);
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
    return opaque;
}

int sdl_sprite_frame_covers(const sdl_sprite *sprite, int frame, int w, int h)
{
    int n = sprite->frames_num;
    const SDL_Surface *surface = sprite->frames[((frame % n) + n) % n];
    return (surface->flags & SDL_SRCALPHA) == 0 && surface->w >= w && surface->h >= h;
}

void sdl_sprite_frame_opaque_columns(const sdl_sprite *sprite, int frame, int *x0, int *x1)
{
    int n = sprite->frames_num;
    SDL_Surface *surface = sprite->frames[((frame % n) + n) % n];
    *x0 = 0;
    *x1 = surface->w;
    if ((surface->flags & SDL_SRCALPHA) == 0)
        return;
    if (surface->format->Amask == 0 || surface->format->BytesPerPixel != 4) {
        *x1 = 0;
        return;
    }
    const Uint32 a = surface->format->Amask;
    auto column_opaque = [&](int x) {
        for (int y = 0; y < surface->h; y++)
            if ((((const Uint32 *)((const Uint8 *)surface->pixels + y * surface->pitch))[x] & a) != a)
                return false;
        return true;
    };
    SDL_LockSurface(surface);
    while (*x0 < *x1 && !column_opaque(*x0))
        (*x0)++;
    while (*x1 > *x0 && !column_opaque(*x1 - 1))
        (*x1)--;
    for (int x = *x0; x < *x1; x++)
        if (!column_opaque(x)) {
            *x0 = *x1 = 0;
            break;
        }
    SDL_UnlockSurface(surface);
}

int sdl_sprite_width(const sdl_sprite *sprite) { return sprite->frames[0]->w; }
int sdl_sprite_height(const sdl_sprite *sprite) { return sprite->frames[0]->h; }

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

void sdl_delay(unsigned int ms) { SDL_Delay(ms); }

int sdl_save_screen_bmp(const char *path) { return SDL_SaveBMP(sdl_main_display, path); }

void sdl_toggle_fullscreen()
{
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
    sdl_init();
}
