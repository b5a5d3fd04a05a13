// Pictures off the screen in the screen's own format, and copying them to
// the screen: a cell at a time, or a row of pixels across a row of cells;
// see sdl_frame.h.
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/utils.h"
#include "platform/memory.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_surfaces.h"
#include "platform/sdl_video.h"

// Makes surfaces in the display's format, draws sprites on them and copies them to the screen row
// by row, which is cheap because no pixel needs converting. Where a surface must be locked or the
// pixel sizes differ, showing falls back to SDL's own blit. Long rows are written with streaming
// stores, which the function that started them must fence before it returns. Both ways of showing
// report an empty rectangle to sdl_frame_drawn, so the caller marks what changed.
struct sdl_picture {
    SDL_Surface *surface;
};

sdl_picture *sdl_picture_new(int w, int h)
{
    const SDL_PixelFormat *f = sdl_main_display->format;
    // The format is the current display's, so a video mode must be set first. A size below 1
    // becomes 1, so there is a surface even for an empty picture.
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w < 1 ? 1 : w, h < 1 ? 1 : h, f->BitsPerPixel,
                                                f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (surface == nullptr) {
        fprintf(stderr, "CreateRGBSurface failed: %s\n", SDL_GetError());
        exit(1);
    }
    // With a mask for alpha the new surface would blend when blitted; switched off, the fallback
    // blit in sdl_picture_show copies pixels as they are.
    SDL_SetAlpha(surface, 0, 0);
    sdl_picture *picture = (sdl_picture *)platform_malloc((int)sizeof(sdl_picture));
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
    // A negative size would wrap in the unsigned fields, -1 to 65535, and black out far more than
    // asked.
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
    SDL_FillRect(picture->surface, &r, 0);
}

void sdl_picture_draw(sdl_picture *picture, sdl_sprite *sprite, int x, int y, int frame)
{
    SDL_Surface *surface = sdl_sprite_frame_surface(sprite, frame);
    SDL_Rect src = {0, 0, (Uint16)surface->w, (Uint16)surface->h};
    SDL_Rect dst = {(Sint16)x, (Sint16)y, 0, 0};
    // The sprite's frame keeps its own blending, so draw order on the picture matters as it does
    // on the screen. The screen is untouched, so nothing is reported to sdl_frame_drawn.
    sdl_blit_or_die(surface, &src, picture->surface, &dst);
}

void sdl_picture_take(sdl_picture *picture, int sx, int sy, int w, int h)
{
    SDL_Surface *from = sdl_main_display, *to = picture->surface;
    // The rows are copied raw below with no clipping, so the whole rectangle has to lie inside
    // both surfaces and a pixel has to take the same number of bytes in each.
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
    // Streaming stores need a destination on a 16-byte boundary, so the bytes before it are copied
    // plainly: an address ending in 4 gives a head of 12, one on the boundary gives 0. The source
    // may lie anywhere, as its loads are unaligned.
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
    // The tail under 16 bytes, or everything where there is no SSE2. From an aligned start, 100
    // bytes go as 64, then 16 twice, then 4 here.
    memcpy(dst, src, n);
}

// The length is a template argument so that the compiler can turn each memcpy into a few fixed
// moves instead of a call.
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
    // SDL's blit does its own locking, converting and clipping, so this way out needs none of the
    // arithmetic below.
    if (SDL_MUSTLOCK(to) || SDL_MUSTLOCK(from) || from->format->BytesPerPixel != to->format->BytesPerPixel) {
        SDL_Rect src = {(Sint16)sx, (Sint16)sy, (Uint16)(w < 0 ? 0 : w), (Uint16)(h < 0 ? 0 : h)};
        SDL_Rect dst = {(Sint16)dx, (Sint16)dy, 0, 0};
        sdl_blit_or_die(from, &src, to, &dst);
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
    // The picture's left edge falls at dx - sx on the screen, and its right edge from->w further
    // on. With dx 100, sx 8, w 40 and a picture 32 wide, x1 drops from 140 to 124, so 24 columns
    // are copied and none is read past the picture.
    if (x0 < dx - sx) x0 = dx - sx;
    if (y0 < dy - sy) y0 = dy - sy;
    if (x1 > dx - sx + from->w) x1 = dx - sx + from->w;
    if (y1 > dy - sy + from->h) y1 = dy - sy + from->h;
    if (x0 >= x1 || y0 >= y1)
        return;
    const int bpp = to->format->BytesPerPixel;
    const size_t bytes = (size_t)(x1 - x0) * bpp;
    // Whatever clipping took off the left and top is skipped in the source too, so the part left
    // keeps its place.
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

// One offset serves all the pictures, so they must share a pitch; sdl_pictures_show_row checks
// that before it comes here.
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
    // The fast way reads w x h from each picture without clipping to it, so one that is smaller,
    // has another pitch or needs a lock sends the whole row the slow way.
    bool plain = !SDL_MUSTLOCK(to);
    for (int k = 0; k < n && plain; k++) {
        const SDL_Surface *from = pictures[k]->surface;
        plain = !SDL_MUSTLOCK(from) && from->format->BytesPerPixel == to->format->BytesPerPixel && from->w >= w &&
                from->h >= h && from->pitch == pictures[0]->surface->pitch;
    }
    // The hole is painted over here, which does no harm since the caller covers it afterwards.
    // Each call reports to sdl_frame_drawn itself.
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
    // With w 64, dx -100 and the clip starting at 0, k0 is 1: picture 0 ends at -36, and skip is
    // the 36 pixels of picture 1 left of the screen. The buffer holds whole pieces, and skip and
    // bytes cut the visible part out of them.
    const size_t piece = (size_t)w * bpp, skip = (size_t)(x0 - dx - k0 * w) * bpp, bytes = (size_t)(x1 - x0) * bpp;
    // Kept between calls and only ever grown, so that drawing seldom allocates. Being shared, it
    // allows one call at a time.
    static std::vector<Uint8> row;
    if (row.size() < (size_t)(k1 - k0) * piece)
        row.resize((size_t)(k1 - k0) * piece);
    Uint8 *dst = (Uint8 *)to->pixels + y0 * to->pitch + x0 * bpp;
    // Without a hole all four edges are 0, so every y counts as below it and whole rows are
    // written.
    const bool holed = hole != nullptr && hole[2] > 0 && hole[3] > 0;
    const int hx0 = holed ? hole[0] : 0, hx1 = holed ? hole[0] + hole[2] : 0;
    const int hy0 = holed ? hole[1] : 0, hy1 = holed ? hole[1] + hole[3] : 0;
    for (int y = y0; y < y1; y++, dst += to->pitch) {
        // The hole spans all that shows of this row, so it is not even gathered; dst still moves
        // on in the loop's head.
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
        // Both edges are held between x0 and x1, so a hole off to one side leaves the row whole.
        // For a row from 0 to 640 and a hole from 200 to 300, the first write covers 200 pixels
        // and this one the 340 from 300 on.
        if (hx1 < x1) {
            const size_t at = (size_t)((hx1 > x0 ? hx1 : x0) - x0) * bpp;
            stream_bytes(dst + at, row.data() + skip + at, bytes - at);
        }
    }
#if defined(__SSE2__)
    // Streaming stores may reach memory out of order; the fence makes the rows complete before any
    // store that follows, and once for all rows is enough.
    _mm_sfence();
#endif
}
