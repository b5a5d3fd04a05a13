// Surfaces, blits and the screen for the browser build: 32-bit pixels in
// memory with the blending rules of the native library (a surface with
// SDL_SRCALPHA and an alpha channel blends onto one without; every other
// blit copies), and a screen that the page shows with putImageData.
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

#include "platform/web/web_files.h"

// Implements SDL's video calls over plain memory: a surface is a zeroed block of 32-bit pixels,
// and conversions, blits and fills are loops over it. SDL_SetVideoMode makes the one screen and,
// beside it, a buffer of the same size for the page, so it has to come before SDL_DisplayFormat or
// anything shown. Drawing changes only the screen's pixels; SDL_Flip and SDL_UpdateRects reorder
// them through show_rect, hand them to the canvas and note the frame's time for web_frame_work.
// Blits, fills and shows are all bounded by clip_to before a pixel is touched.
static char error_text[256] = "";

extern "C" void SDL_SetError(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    // A message longer than 255 characters is cut, and the next error overwrites the text that
    // SDL_GetError has handed out.
    vsnprintf(error_text, sizeof error_text, fmt, args);
    va_end(args);
}

extern "C" const char *SDL_GetError(void) { return error_text; }

extern "C" int SDL_strcasecmp(const char *a, const char *b) { return strcasecmp(a, b); }

// The page's canvas and what it shows.
EM_JS(void, web_canvas_size, (int w, int h), { Module.korvadelCanvasSize(w, h); });
EM_JS(void, web_canvas_show, (const void *rgba, int w, int h, int x, int y, int rw, int rh),
      { Module.korvadelCanvasShow(rgba, w, h, x, y, rw, rh); });
EM_JS(int, web_window_width, (), { return Module.korvadelWindowSize()[0]; });
EM_JS(int, web_window_height, (), { return Module.korvadelWindowSize()[1]; });

// Replaced only by SDL_SetVideoMode; SDL_FreeSurface refuses it, so a caller that frees the screen
// does no harm.
static SDL_Surface *screen = nullptr;
static Uint32 *shown = nullptr;  // the screen in the page's byte order (R, G, B, A)
static SDL_VideoInfo video_info;

// Counts the zero bits below the mask's lowest set bit: 0x00FF0000 gives 16.
static int shift_of(Uint32 mask)
{
    // A zero mask has no set bit for the loop below to stop at.
    if (mask == 0)
        return 0;
    int s = 0;
    while (((mask >> s) & 1) == 0)
        s++;
    return s;
}

static SDL_PixelFormat *new_format(Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    SDL_PixelFormat *f = (SDL_PixelFormat *)calloc(1, sizeof(SDL_PixelFormat));
    f->BitsPerPixel = 32;
    f->BytesPerPixel = 4;
    f->Rmask = r, f->Gmask = g, f->Bmask = b, f->Amask = a;
    f->Rshift = (Uint8)shift_of(r), f->Gshift = (Uint8)shift_of(g);
    f->Bshift = (Uint8)shift_of(b), f->Ashift = (Uint8)shift_of(a);
    // The other losses stay 0 from calloc; a format without an alpha mask loses all 8 bits of
    // alpha.
    f->Aloss = a == 0 ? 8 : 0;
    f->alpha = SDL_ALPHA_OPAQUE;
    return f;
}

extern "C" SDL_Surface *SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask,
                                             Uint32 Gmask, Uint32 Bmask, Uint32 Amask)
{
    if (width < 0 || height < 0 || width > 16384 || height > 16384 || (depth != 32 && depth != 0)) {
        SDL_SetError("unsupported surface %d x %d x %d", width, height, depth);
        return nullptr;
    }
    // Masks left at zero mean the screen's colour layout; the alpha mask is kept as passed.
    if (Rmask == 0 && Gmask == 0 && Bmask == 0)
        Rmask = 0x00FF0000, Gmask = 0x0000FF00, Bmask = 0x000000FF;
    SDL_Surface *s = (SDL_Surface *)calloc(1, sizeof(SDL_Surface));
    s->format = new_format(Rmask, Gmask, Bmask, Amask);
    s->w = width;
    s->h = height;
    s->pitch = (Uint16)(width * 4);
    // The extra pixel keeps the request above zero bytes for an empty surface. Zeroed memory means
    // black, and fully transparent where there is an alpha mask.
    s->pixels = calloc((size_t)width * height + 1, 4);
    // Whether the surface blends follows from its alpha mask, not from the caller's SDL_SRCALPHA.
    s->flags = (flags & SDL_HWSURFACE) | (Amask != 0 ? SDL_SRCALPHA : 0);
    s->clip_rect = {0, 0, (Uint16)width, (Uint16)height};
    s->refcount = 1;
    return s;
}

extern "C" void SDL_FreeSurface(SDL_Surface *s)
{
    if (s == nullptr || s == screen)
        return;
    // The count starts at 1, so without further holders the first call frees the pixels, the
    // format and the surface.
    if (--s->refcount > 0)
        return;
    free(s->pixels);
    free(s->format);
    free(s);
}

// The pixels are ordinary memory at a fixed address, so there is nothing to lock and 0 reports
// success.
extern "C" int SDL_LockSurface(SDL_Surface *) { return 0; }
extern "C" void SDL_UnlockSurface(SDL_Surface *) {}

extern "C" int SDL_SetAlpha(SDL_Surface *s, Uint32 flag, Uint8 alpha)
{
    if (s == nullptr)
        return -1;
    // SDL_UpperBlit tests this flag on the source: with it cleared, a surface with an alpha
    // channel is copied, transparent pixels included.
    if (flag & SDL_SRCALPHA)
        s->flags |= SDL_SRCALPHA;
    else
        s->flags &= ~SDL_SRCALPHA;
    s->format->alpha = alpha;
    return 0;
}

// r clipped to the rectangle (0, 0, w, h) and to the surface's clip.
static bool clip_to(const SDL_Rect &clip, int &x, int &y, int &w, int &h)
{
    // Works in place and in int, so edges left of zero or past 16 bits compare correctly: x -5 and
    // w 20 against a clip from 0 to 100 become x 0 and w 15.
    int x0 = x > clip.x ? x : clip.x, y0 = y > clip.y ? y : clip.y;
    int x1 = x + w < clip.x + clip.w ? x + w : clip.x + clip.w;
    int y1 = y + h < clip.y + clip.h ? y + h : clip.y + clip.h;
    // With no overlap only the sizes are zeroed; x and y stay as they came, which SDL_UpperBlit
    // relies on when it works out its shift.
    if (x1 <= x0 || y1 <= y0) {
        w = h = 0;
        return false;
    }
    x = x0, y = y0, w = x1 - x0, h = y1 - y0;
    return true;
}

extern "C" int SDL_SetClipRect(SDL_Surface *s, const SDL_Rect *rect)
{
    if (s == nullptr)
        return 0;
    SDL_Rect whole = {0, 0, (Uint16)s->w, (Uint16)s->h};
    if (rect == nullptr) {
        s->clip_rect = whole;
        return 1;
    }
    int x = rect->x, y = rect->y, w = rect->w, h = rect->h;
    // With nothing left inside the surface the clip becomes empty and 0 is returned; later blits
    // and fills then draw nothing until a new clip is set.
    bool any = clip_to(whole, x, y, w, h);
    s->clip_rect = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    return any ? 1 : 0;
}

extern "C" void SDL_GetClipRect(SDL_Surface *s, SDL_Rect *rect)
{
    if (s != nullptr && rect != nullptr)
        *rect = s->clip_rect;
}

// One pixel from one format into another: the channels moved, a missing
// alpha taken as opaque, no alpha written where the target has none.
static inline Uint32 convert_pixel(Uint32 p, const SDL_PixelFormat *a, const SDL_PixelFormat *b)
{
    // Each channel is shifted down by its old place and up by its new one, which takes channels of
    // equal width. ARGB 0xFF102030 becomes 0xFF302010 where red is the low byte and alpha stays on
    // top.
    Uint32 r = (p & a->Rmask) >> a->Rshift, g = (p & a->Gmask) >> a->Gshift, bl = (p & a->Bmask) >> a->Bshift;
    Uint32 al = a->Amask != 0 ? (p & a->Amask) >> a->Ashift : 255;
    Uint32 out = (r << b->Rshift) | (g << b->Gshift) | (bl << b->Bshift);
    if (b->Amask != 0)
        out |= al << b->Ashift;
    return out;
}

extern "C" SDL_Surface *SDL_ConvertSurface(SDL_Surface *src, const SDL_PixelFormat *fmt, Uint32 flags)
{
    if (src == nullptr || fmt == nullptr)
        return nullptr;
    SDL_Surface *out = SDL_CreateRGBSurface(flags, src->w, src->h, 32, fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
    if (out == nullptr)
        return nullptr;
    for (int y = 0; y < src->h; y++) {
        const Uint32 *from = (const Uint32 *)((const Uint8 *)src->pixels + y * src->pitch);
        Uint32 *to = (Uint32 *)((Uint8 *)out->pixels + y * out->pitch);
        for (int x = 0; x < src->w; x++)
            to[x] = convert_pixel(from[x], src->format, out->format);
    }
    // SDL_CreateRGBSurface ignores a requested SDL_SRCALPHA, so it is added here. With flags 0 a
    // format that has an alpha mask still gives a blending surface.
    if (flags & SDL_SRCALPHA)
        out->flags |= SDL_SRCALPHA;
    else if (fmt->Amask == 0)
        out->flags &= ~SDL_SRCALPHA;
    return out;
}

extern "C" SDL_Surface *SDL_DisplayFormat(SDL_Surface *s)
{
    if (screen == nullptr)
        return nullptr;
    // The screen has no alpha mask, so alpha is dropped: transparent pixels become solid in
    // whatever colour they hold.
    SDL_Surface *out = SDL_ConvertSurface(s, screen->format, 0);
    if (out != nullptr)
        out->flags &= ~SDL_SRCALPHA;
    return out;
}

extern "C" SDL_Surface *SDL_DisplayFormatAlpha(SDL_Surface *s)
{
    // SDL_ConvertSurface reads just the four masks of this format. Its colour masks equal the
    // screen's, so blits to the screen need no conversion per pixel.
    static SDL_PixelFormat argb = {32, 4, 0, 0, 0, 0, 16, 8, 0, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
                                   0, 255};
    SDL_Surface *out = SDL_ConvertSurface(s, &argb, SDL_SRCALPHA);
    return out;
}

// A blended channel as the native blitter makes it: d + (s - d) * a / 256,
// rounded down.
static inline Uint32 blend_channel(Uint32 s, Uint32 d, Uint32 a)
{
    // Signed arithmetic is needed because s - d may be negative: s 0 over d 255 at a 128 gives
    // -32640 >> 8 = -128, so 127.
    return (Uint32)((int)d + (((int)s - (int)d) * (int)a >> 8));
}

extern "C" int SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect)
{
    if (src == nullptr || dst == nullptr) {
        SDL_SetError("blit of a missing surface");
        return -1;
    }
    int sx = 0, sy = 0, w = src->w, h = src->h;
    if (srcrect != nullptr)
        sx = srcrect->x, sy = srcrect->y, w = srcrect->w, h = srcrect->h;
    // Only the position of dstrect counts; its size is not read.
    int dx = dstrect != nullptr ? dstrect->x : 0, dy = dstrect != nullptr ? dstrect->y : 0;
    // The source rectangle inside the source.
    if (sx < 0)
        w += sx, dx -= sx, sx = 0;
    // What is cut off above the source moves the target down as much: sy -3 with h 10 leaves h 7
    // and dy 3 larger. sy is zeroed last because both sums need it.
    if (sy < 0)
        h += sy, dy -= sy, sy = 0;
    if (sx + w > src->w)
        w = src->w - sx;
    if (sy + h > src->h)
        h = src->h - sy;
    // A rectangle wholly beyond the source has a negative size by now.
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    // Then inside the target's clip rectangle.
    int cx = dx, cy = dy, cw = w, ch = h;
    clip_to(dst->clip_rect, cx, cy, cw, ch);
    // Pixels clipped off at the target's left or top are skipped in the source too: dx -4 against
    // a clip at 0 moves sx on by 4.
    sx += cx - dx, sy += cy - dy;
    // The caller gets back the rectangle really drawn, with size zero if all was clipped. It must
    // set dstrect again before using it for another blit.
    if (dstrect != nullptr)
        *dstrect = {(Sint16)cx, (Sint16)cy, (Uint16)cw, (Uint16)ch};
    if (cw <= 0 || ch <= 0)
        return 0;
    const SDL_PixelFormat *sf = src->format, *df = dst->format;
    const bool same = sf->Rmask == df->Rmask && sf->Gmask == df->Gmask && sf->Bmask == df->Bmask;
    // Both are needed: the flag asks for blending and the mask provides the alpha to blend with.
    const bool blend = (src->flags & SDL_SRCALPHA) && sf->Amask != 0;
    for (int y = 0; y < ch; y++) {
        const Uint32 *from = (const Uint32 *)((const Uint8 *)src->pixels + (sy + y) * src->pitch) + sx;
        Uint32 *to = (Uint32 *)((Uint8 *)dst->pixels + (cy + y) * dst->pitch) + cx;
        if (!blend) {
            if (same && sf->Amask == df->Amask)
                memcpy(to, from, (size_t)cw * 4);
            else
                for (int x = 0; x < cw; x++)
                    to[x] = convert_pixel(from[x], sf, df);
            continue;
        }
        for (int x = 0; x < cw; x++) {
            const Uint32 s = from[x];
            const Uint32 a = (s & sf->Amask) >> sf->Ashift;
            if (a == 0)
                continue;
            // Alpha was read from s before this, since convert_pixel drops it when the target has
            // no alpha mask.
            const Uint32 sc = same ? s : convert_pixel(s, sf, df);
            const Uint32 chan = df->Rmask | df->Gmask | df->Bmask;
            // Full alpha is a case of its own because blend_channel divides by 256: 255 over 0
            // would come out as 254.
            if (a == 255) {
                to[x] = (sc & chan) | (to[x] & ~chan);
                continue;
            }
            const Uint32 d = to[x];
            // Bits outside the colour masks stay the target's, so blending never changes the alpha
            // of a target that has one.
            Uint32 out = d & ~chan;
            out |= blend_channel((sc & df->Rmask) >> df->Rshift, (d & df->Rmask) >> df->Rshift, a) << df->Rshift;
            out |= blend_channel((sc & df->Gmask) >> df->Gshift, (d & df->Gmask) >> df->Gshift, a) << df->Gshift;
            out |= blend_channel((sc & df->Bmask) >> df->Bshift, (d & df->Bmask) >> df->Bshift, a) << df->Bshift;
            to[x] = out;
        }
    }
    return 0;
}

extern "C" int SDL_FillRect(SDL_Surface *dst, SDL_Rect *rect, Uint32 color)
{
    if (dst == nullptr)
        return -1;
    int x = 0, y = 0, w = dst->w, h = dst->h;
    if (rect != nullptr)
        x = rect->x, y = rect->y, w = rect->w, h = rect->h;
    // Clips copies of the values, so unlike a blit it leaves the caller's rectangle alone; an
    // empty overlap counts as success.
    if (!clip_to(dst->clip_rect, x, y, w, h))
        return 0;
    for (int r = 0; r < h; r++) {
        Uint32 *row = (Uint32 *)((Uint8 *)dst->pixels + (y + r) * dst->pitch) + x;
        // The colour is stored as it is, alpha bits included, so it must already be in the
        // target's pixel layout.
        for (int c = 0; c < w; c++)
            row[c] = color;
    }
    return 0;
}

extern "C" const SDL_VideoInfo *SDL_GetVideoInfo(void)
{
    // The window is measured again on each call, into the same static record that earlier callers
    // still point to.
    video_info.current_w = web_window_width();
    video_info.current_h = web_window_height();
    return &video_info;
}

extern "C" char *SDL_VideoDriverName(char *name, int maxlen)
{
    if (name == nullptr || maxlen <= 0)
        return nullptr;
    snprintf(name, (size_t)maxlen, "%s", "browser");
    return name;
}

extern "C" SDL_Surface *SDL_SetVideoMode(int width, int height, int, Uint32 flags)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        SDL_SetError("no video mode of %d x %d", width, height);
        return nullptr;
    }
    // The same size keeps the surface and its picture, and only flags and clip are set anew.
    // Another size frees the old screen, so callers must go on with the returned pointer.
    if (screen == nullptr || screen->w != width || screen->h != height) {
        if (screen != nullptr) {
            SDL_Surface *old = screen;
            // Cleared before the call because SDL_FreeSurface returns at once for the current
            // screen.
            screen = nullptr;
            SDL_FreeSurface(old);
        }
        screen = SDL_CreateRGBSurface(0, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        free(shown);
        // Must change together with the screen: show_rect steps through it by the screen's width.
        shown = (Uint32 *)calloc((size_t)width * height, 4);
        web_canvas_size(width, height);
    }
    screen->flags = flags & (SDL_FULLSCREEN | SDL_RESIZABLE | SDL_DOUBLEBUF | SDL_HWSURFACE);
    screen->clip_rect = {0, 0, (Uint16)width, (Uint16)height};
    return screen;
}

// The screen's pixels of one rectangle, in the page's byte order.
static void show_rect(int x, int y, int w, int h)
{
    // Clips to the whole screen and not to its clip_rect, so a clip left over from drawing does
    // not hold back what is shown.
    if (screen == nullptr || !clip_to({0, 0, (Uint16)screen->w, (Uint16)screen->h}, x, y, w, h))
        return;
    for (int r = y; r < y + h; r++) {
        const Uint32 *from = (const Uint32 *)((const Uint8 *)screen->pixels + r * screen->pitch);
        Uint32 *to = shown + (size_t)r * screen->w;
        for (int c = x; c < x + w; c++) {
            const Uint32 p = from[c];
            // Red and blue change places and alpha is forced to opaque: 0x00112233 becomes
            // 0xFF332211, which little-endian memory holds as 11 22 33 FF.
            to[c] = 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
    }
    web_canvas_show(shown, screen->w, screen->h, x, y, w, h);
}

// The work of the frames: from the game's waking (SDL_Delay) to its frame on
// the page, the last 512 frames kept for the benchmark (web_frame_work).
extern double web_last_wake_ms;
static double frame_work[512];
// Counts every frame noted since the last reset, so it runs past 512 while the array wraps round.
static int frame_work_count = 0;

static void frame_shown()
{
    // Without a wake time there is nothing to measure from, and the frame is not counted.
    if (web_last_wake_ms <= 0)
        return;
    // Once the array is full the oldest time is overwritten: the frame noted at count 512 goes
    // into slot 0.
    frame_work[frame_work_count % 512] = emscripten_get_now() - web_last_wake_ms;
    frame_work_count++;
}

// out: frames counted, mean, 95th percentile and largest work in ms of the
// last (at most) 512.
extern "C" EMSCRIPTEN_KEEPALIVE void web_frame_work(double *out)
{
    const int n = frame_work_count < 512 ? frame_work_count : 512;
    // Sorts a copy, because the array's order decides which time is overwritten next. out needs
    // room for four doubles.
    std::vector<double> v(frame_work, frame_work + n);
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    out[0] = frame_work_count;
    out[1] = n > 0 ? sum / n : 0;
    // Takes the value at the rounded-down rank: of 512 frames 511 * 0.95 = 485.45, so index 485; a
    // single frame gives index 0.
    out[2] = n > 0 ? v[(size_t)((n - 1) * 0.95)] : 0;
    out[3] = n > 0 ? v.back() : 0;
}

// The old times stay in the array but are not read, since web_frame_work takes only as many as the
// count allows.
extern "C" EMSCRIPTEN_KEEPALIVE void web_frame_work_reset() { frame_work_count = 0; }

extern "C" int SDL_Flip(SDL_Surface *s)
{
    if (s == screen && s != nullptr) {
        show_rect(0, 0, s->w, s->h);
        frame_shown();
    }
    return 0;
}

extern "C" void SDL_UpdateRects(SDL_Surface *s, int n, SDL_Rect *rects)
{
    if (s != screen || rects == nullptr)
        return;
    for (int i = 0; i < n; i++)
        show_rect(rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    // However many rectangles were shown, the call counts as one frame.
    frame_shown();
}

// The page keeps no screenshots of its own: the browser takes them.
extern "C" int SDL_SaveBMP(SDL_Surface *, const char *)
{
    SDL_SetError("no screenshots in the browser");
    return -1;
}

EM_JS(void, web_set_title, (const char *title), { document.title = UTF8ToString(title); });

extern "C" void SDL_WM_SetCaption(const char *title, const char *) { web_set_title(title); }
extern "C" int SDL_ShowCursor(int) { return 0; }

// Pictures: the build turns every picture into raw pixels beside it
// (name + ".rgba": "KRGBA1", width, height as 32-bit little-endian numbers,
// then ARGB pixels), decoded by the native image library, so the page
// shows exactly the native game's pixels.
extern "C" SDL_Surface *IMG_Load(const char *file)
{
    std::string raw = std::string(file) + ".rgba";
    std::vector<unsigned char> bytes;
    std::string why;
    if (!web_read_file(raw.c_str(), 64u << 20, bytes, why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    // The header is 14 bytes: 6 of signature and 4 each for width and height.
    if (bytes.size() < 14 || memcmp(bytes.data(), "KRGBA1", 6) != 0) {
        SDL_SetError("%s is not a picture", raw.c_str());
        return nullptr;
    }
    Uint32 w, h;
    // Copied bytewise because offsets 6 and 10 are not aligned for a 32-bit read.
    memcpy(&w, bytes.data() + 6, 4);
    memcpy(&h, bytes.data() + 10, 4);
    // The limits are tested before the product, which is then at most 2^30 bytes and fits a 32-bit
    // size_t. The length must match exactly: 2 x 2 pixels take 30 bytes.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || bytes.size() != 14 + (size_t)w * h * 4) {
        SDL_SetError("%s has the wrong size", raw.c_str());
        return nullptr;
    }
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SRCALPHA, (int)w, (int)h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                          0xFF000000);
    if (s != nullptr)
        memcpy(s->pixels, bytes.data() + 14, (size_t)w * h * 4);
    return s;
}

// No X display to lose in a page.
#include "platform/x11_display.h"
void x11_watch_display_loss() {}
