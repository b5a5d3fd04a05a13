// Image sheets loaded and cut into frames, one at a time or many side by
// side ahead of their use; see sdl_video.h.
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/file_read.h"
#include "engine/utils.h"
#include "platform/load_ahead.h"
#include "platform/memory.h"
#include "platform/sdl_surfaces.h"
#include "platform/sdl_video.h"

namespace {

// What loading one sheet came to: the sprite, or why there is none. Built
// without a word printed, so that it can be made on any thread; the one
// that takes it reports the failure.
struct sheet_load {
    sdl_sprite *sprite = nullptr;
    enum { LOADED, NOT_REGULAR, UNREADABLE, TOO_SMALL, BLIT_FAILED } outcome = LOADED;
    std::string why;   // the image library's words, for UNREADABLE
    int w = 0, h = 0;  // the picture's size, for TOO_SMALL
};

// A frame s times as large, each pixel copied into an s x s square; the
// small one is freed.
SDL_Surface *scaled_frame(SDL_Surface *small, int s)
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

// A colour key turns pixels of one colour transparent: the library's
// conversion is left to deal with it (the browser's SDL has none).
bool colour_keyed(const SDL_Surface *s)
{
#if defined(SDL_SRCCOLORKEY)
    return (s->flags & SDL_SRCCOLORKEY) != 0;
#else
    (void)s;
    return false;
#endif
}

// Frames are 32-bit pixels (no palette): a picture of the same masks is
// copied as it is.
bool same_pixels(const SDL_PixelFormat *a, const SDL_PixelFormat *b)
{
    return a->BytesPerPixel == 4 && b->BytesPerPixel == 4 && a->BitsPerPixel == b->BitsPerPixel &&
           a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// Every channel of f is 8 bits wide or absent (alpha only), in pixels of 3
// or 4 bytes (so no palette).
bool byte_channels(const SDL_PixelFormat *f)
{
    return (f->BytesPerPixel == 3 || f->BytesPerPixel == 4) && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
           (f->Amask == 0 || f->Aloss == 0) && f->Rmask != 0 && f->Gmask != 0 && f->Bmask != 0;
}

// A picture whose pixels go straight into frames of the given format: a
// conversion of 8-bit channels moves each channel and makes a missing alpha
// opaque, as the display conversion does, so the frames are cut without
// the whole picture being converted first. The browser build keeps its
// own conversion.
bool converts_directly(const SDL_Surface *picture, const SDL_PixelFormat *frame)
{
#if defined(__EMSCRIPTEN__)
    const bool browser = true;
#else
    const bool browser = false;
#endif
    return !browser && !colour_keyed(picture) && !SDL_MUSTLOCK(picture) && byte_channels(picture->format) &&
           byte_channels(frame) && frame->BytesPerPixel == 4 && frame->Amask != 0;
}

#if defined(SDL_BYTEORDER) && SDL_BYTEORDER == SDL_BIG_ENDIAN
#define PIXELS_BIG_ENDIAN 1
#else
#define PIXELS_BIG_ENDIAN 0
#endif

template <int BPP>
Uint32 read_pixel(const Uint8 *p)
{
    if (BPP == 4) {
        Uint32 v;
        memcpy(&v, p, 4);
        return v;
    }
    if (PIXELS_BIG_ENDIAN)
        return (Uint32)p[0] << 16 | (Uint32)p[1] << 8 | p[2];
    return (Uint32)p[0] | (Uint32)p[1] << 8 | (Uint32)p[2] << 16;
}

// Every pixel of a w x h rectangle packed anew by pack.
template <int BPP, class Pack>
void repack(const Uint8 *src, int src_pitch, Uint8 *dst, int dst_pitch, int w, int h, Pack pack)
{
    for (int row = 0; row < h; row++, src += src_pitch, dst += dst_pitch) {
        Uint32 *out = (Uint32 *)dst;
        for (int col = 0; col < w; col++)
            out[col] = pack(read_pixel<BPP>(src + col * BPP));
    }
}

bool masks_are(const SDL_PixelFormat *f, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    return f->Rmask == r && f->Gmask == g && f->Bmask == b && f->Amask == a;
}

// Each channel of the picture's pixels moved to its place in the frame's; a
// missing alpha is opaque. The layouts the image library gives for PNG and
// JPEG pictures (red first in memory) into the usual frame layout (blue
// first) have their moves known here, so the loop needs no shift by a
// variable.
template <int BPP>
void move_channels(const SDL_PixelFormat *from, const Uint8 *src, int src_pitch, const SDL_PixelFormat *to, Uint8 *dst,
                   int dst_pitch, int w, int h)
{
    const bool red_first = !PIXELS_BIG_ENDIAN &&
                           masks_are(from, 0x000000FF, 0x0000FF00, 0x00FF0000, BPP == 4 ? 0xFF000000 : 0);
    if (red_first && masks_are(to, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)) {
        repack<BPP>(src, src_pitch, dst, dst_pitch, w, h, [](Uint32 p) {
            return (p & 0x0000FF00) | (p & 0x000000FF) << 16 | (p & 0x00FF0000) >> 16 |
                   (BPP == 4 ? (p & 0xFF000000) : 0xFF000000);
        });
        return;
    }
    const Uint32 rm = from->Rmask, gm = from->Gmask, bm = from->Bmask, am = from->Amask;
    const int rs = from->Rshift, gs = from->Gshift, bs = from->Bshift, as = from->Ashift;
    const int rt = to->Rshift, gt = to->Gshift, bt = to->Bshift, at = to->Ashift;
    const Uint32 opaque = am == 0 ? 255u << at : 0;
    repack<BPP>(src, src_pitch, dst, dst_pitch, w, h, [=](Uint32 p) {
        return ((p & rm) >> rs) << rt | ((p & gm) >> gs) << gt | ((p & bm) >> bs) << bt | ((p & am) >> as) << at |
               opaque;
    });
}

// The frame's rectangle of the picture, from (x, y), into the whole frame;
// false when the blit fails. Alpha is off on the picture, so a blit copies
// every pixel, its alpha included: in one pixel format that is a copy of
// the rows, and between two formats of 8-bit channels a move of channels,
// both done here.
bool cut_frame(SDL_Surface *picture, int x, int y, SDL_Surface *frame)
{
    const SDL_PixelFormat *from = picture->format, *to = frame->format;
    const int bpp = from->BytesPerPixel;
    const Uint8 *src = (const Uint8 *)picture->pixels + y * picture->pitch + x * bpp;
    Uint8 *dst = (Uint8 *)frame->pixels;
    if (same_pixels(from, to) && !colour_keyed(picture) && !SDL_MUSTLOCK(picture) &&
        !SDL_MUSTLOCK(frame)) {
        for (int row = 0; row < frame->h; row++, src += picture->pitch, dst += frame->pitch)
            memcpy(dst, src, (size_t)frame->w * bpp);
        return true;
    }
    if (converts_directly(picture, to) && !SDL_MUSTLOCK(frame)) {
        if (bpp == 4)
            move_channels<4>(from, src, picture->pitch, to, dst, frame->pitch, frame->w, frame->h);
        else
            move_channels<3>(from, src, picture->pitch, to, dst, frame->pitch, frame->w, frame->h);
        return true;
    }
    SDL_Rect rect = {(Sint16)x, (Sint16)y, (Uint16)frame->w, (Uint16)frame->h};
    SDL_Rect corner = {0, 0, 0, 0};
    return SDL_BlitSurface(picture, &rect, frame, &corner) == 0;
}

void free_frames(SDL_Surface **frames, int n)
{
    for (int i = 0; i < n; i++)
        if (frames[i] != nullptr)
            SDL_FreeSurface(frames[i]);
    free(frames);
}

sheet_load load_sheet(const std::string &path, int cols, int rows, int scale)
{
    sheet_load out;
    // The image library opens the file itself, and would wait on a FIFO.
    const bool regular = file_is_regular(path.c_str());
    SDL_Surface *loaded = regular ? IMG_Load(path.c_str()) : nullptr;
    SDL_Surface *sheet = loaded;
    if (loaded != nullptr) {
        SDL_Surface *probe = sdl_new_surface_unfilled(1, 1);
        const bool direct = converts_directly(loaded, probe->format);
        SDL_FreeSurface(probe);
        if (!direct) {
            sheet = SDL_DisplayFormatAlpha(loaded);
            SDL_FreeSurface(loaded);
        }
    }
    struct stat st;
    if (sheet == nullptr && !regular && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        out.outcome = sheet_load::NOT_REGULAR;
        return out;
    }
    if (sheet == nullptr) {
        out.outcome = sheet_load::UNREADABLE;
        out.why = IMG_GetError();
        return out;
    }
    const int fw = sheet->w / cols, fh = sheet->h / rows;
    if (fw <= 0 || fh <= 0 || (long long)cols * rows > 1000000) {
        // A sheet smaller than its grid has no frames to cut.
        out.outcome = sheet_load::TOO_SMALL;
        out.w = sheet->w;
        out.h = sheet->h;
        SDL_FreeSurface(sheet);
        return out;
    }
    const int n = cols * rows;
    SDL_Surface **frames = (SDL_Surface **)platform_malloc((int)sizeof(SDL_Surface *) * n);
    for (int i = 0; i < n; i++)
        frames[i] = nullptr;
    SDL_SetAlpha(sheet, 0, 0);
    for (int row = 0; row < rows; row++) {
        for (int col = 0; col < cols; col++) {
            SDL_Surface *frame = sdl_new_surface_unfilled(fw, fh);
            frames[row * cols + col] = frame;
            if (!cut_frame(sheet, col * fw, row * fh, frame)) {
                out.outcome = sheet_load::BLIT_FAILED;
                free_frames(frames, n);
                SDL_FreeSurface(sheet);
                return out;
            }
            if (scale > 1)
                frames[row * cols + col] = scaled_frame(frame, scale);
        }
    }
    SDL_FreeSurface(sheet);
    out.sprite = (sdl_sprite *)platform_malloc((int)sizeof(sdl_sprite));
    out.sprite->frames_num = n;
    out.sprite->frames = frames;
    out.sprite->copies = nullptr;
    out.sprite->copies_made_for = -1;
    out.sprite->copies_opaque = 0;
    return out;
}

// Why the picture at path could not be loaded, in one line after the
// "No such image" message: the system's reason when the file cannot be
// opened or read, else what the image loader said of its content.
void report_image_failure(const char *path, const std::string &loader_said)
{
    char reason[300];
    snprintf(reason, sizeof reason, "%s", loader_said.c_str());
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

[[noreturn]] void report_and_exit(const char *path, const sheet_load &failed, int cols, int rows)
{
    if (failed.outcome == sheet_load::BLIT_FAILED) {
        fprintf(stderr, "Error blitting %s\n", path);
        exit(1);
    }
    fprintf(stderr, "No such image %s\n", path);
    if (failed.outcome == sheet_load::NOT_REGULAR)
        fprintf(stderr, "%s: %s\n", path, file_read_why(FILE_READ_NOT_REGULAR));
    else if (failed.outcome == sheet_load::TOO_SMALL)
        fprintf(stderr, "%s: a picture of %d x %d pixels cannot be cut into %d x %d frames\n", path, failed.w,
                failed.h, cols, rows);
    else
        report_image_failure(path, failed.why);
    exit(1);
}

// A sheet loaded ahead, waiting for the sdl_sprite_load that asks for it.
struct sheet_ahead {
    std::string name, path;
    int cols = 0, rows = 0, scale = 1;
    bool opaque_copies = false;
    bool done = false;
    sheet_load result;
};
std::vector<std::unique_ptr<sheet_ahead>> sheets_ahead;

}  // namespace

void sdl_sprites_load_ahead(const sdl_sprite_wanted *list, int n, side_jobs &jobs)
{
    // The first surface of a display makes the frame format every later
    // one copies; it is made here, before any job needs it.
    SDL_FreeSurface(sdl_new_surface(1, 1));
#if !defined(__EMSCRIPTEN__)
    // The image library sets itself up on first use; that is done here too.
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
#endif
    std::vector<std::pair<long long, sheet_ahead *>> by_size;
    for (int i = 0; i < n; i++) {
        if (list[i].cols <= 0 || list[i].rows <= 0)
            continue;  // sdl_sprite_load reports it when asked
        sheets_ahead.push_back(std::unique_ptr<sheet_ahead>(new sheet_ahead));
        sheet_ahead *ahead = sheets_ahead.back().get();
        ahead->name = list[i].name;
        ahead->path = utils_fullname(list[i].name);
        ahead->cols = list[i].cols;
        ahead->rows = list[i].rows;
        ahead->scale = sdl_pixel_scale();
        ahead->opaque_copies = list[i].opaque_copies;
        struct stat st;
        const long long bytes = stat(ahead->path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
        by_size.push_back({bytes * ahead->cols * ahead->rows, ahead});
    }
    // The largest files and the finest grids first, so that no long job
    // starts last and keeps the others waiting.
    std::stable_sort(by_size.begin(), by_size.end(),
                     [](const std::pair<long long, sheet_ahead *> &a, const std::pair<long long, sheet_ahead *> &b) {
                         return a.first > b.first;
                     });
    for (const auto &entry : by_size) {
        sheet_ahead *ahead = entry.second;
        jobs.push_back([ahead]() {
            ahead->result = load_sheet(ahead->path, ahead->cols, ahead->rows, ahead->scale);
            if (ahead->opaque_copies && ahead->result.sprite != nullptr)
                sdl_sprite_set_opaque_copy(ahead->result.sprite, 1);
            ahead->done = true;
        });
    }
}

void sdl_sprites_drop_ahead()
{
    for (const std::unique_ptr<sheet_ahead> &ahead : sheets_ahead)
        sdl_sprite_free(ahead->result.sprite);
    sheets_ahead.clear();
}

sdl_sprite *sdl_sprite_load(const char *name, int cols, int rows)
{
    if (rows <= 0 || cols <= 0) {
        fprintf(stderr, "Wrong sdl_load_sprite parameters\n");
        exit(1);
    }
    const std::string path = utils_fullname(name);
    sheet_load result;
    bool taken = false;
    for (size_t i = 0; i < sheets_ahead.size() && !taken; i++) {
        sheet_ahead &ahead = *sheets_ahead[i];
        if (ahead.done && ahead.name == name && ahead.path == path && ahead.cols == cols && ahead.rows == rows &&
            ahead.scale == sdl_pixel_scale()) {
            result = ahead.result;
            sheets_ahead.erase(sheets_ahead.begin() + (long)i);
            taken = true;
        }
    }
    if (!taken)
        result = load_sheet(path, cols, rows, sdl_pixel_scale());
    if (result.sprite == nullptr)
        report_and_exit(path.c_str(), result, cols, rows);
    return result.sprite;
}
