// Headless rendering of a level; see render.h.
#include "render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_format/level_chars.h"
#include "engine/level_format/level_file.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "ui/playfield.h"
#include "ui/screen.h"

namespace fs = std::filesystem;

// Runs the game without a window and reads pictures back from SDL surfaces. A caller opens the
// display, sets up mode and players, loads a level file or an ASCII scene, and then draws by one
// of three routes: simulated ticks, gliding views over a still level, or a single frame. All of
// these act on the global `game_world` and draw to the main display, so the order of calls
// matters. The rest saves, loads and compares surfaces, going through SDL's pixel format
// conversion so that differing layouts can be handled alike.
void render_open_display(int w, int h)
{
    // The last argument 0 keeps a driver already set in the environment. Both must be set before
    // `sdl_init`, as SDL picks its drivers when it starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setScreenWidth(w);
    setScreenHeight(h);
    setFullscreen(0);
    sdl_init();
}

// The mode and player count go to both the menu state and `game_world`: `render_load_level_file`
// takes the mode from the menu again, so setting only the world's copy would be lost at the next
// load.
void render_setup_game(int mode, int players, int debug)
{
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    menu_players_num = players;
    game_set_players_num(game_world, players);
    configfile_set_switches(debug, 0, 0, 0);
    static const char *const names[4] = {"P1", "P2", "P3", "P4"};
    for (int p = 0; p < 4; p++)
        player_set_name(p, names[p]);
    initMapHighscore();
}

static void reset_counters()
{
    for (int &f : blue_explosion_frame)
        f = 0;
    game_world.speedrun_set = 0;
    game_world.frame = 0;
}

// "levels/<pack>/level<N>.lev": the level number and the mappack, if the
// file lies in a mappack of the data directory.
static void select_level_and_pack(const std::string &path)
{
    fs::path p(path);
    int number = 1;
    // The result is 1 as soon as a number follows "level", so "level12.lev" gives 12. Any other
    // name falls back to 1.
    if (sscanf(p.filename().string().c_str(), "level%d.lev", &number) != 1)
        number = 1;
    game_world.level = number;
    std::string pack = p.parent_path().filename().string();
    // For a file outside a "levels" directory the level number is set, but the mappack selection
    // and highscore are left alone.
    if (p.parent_path().parent_path().filename() != "levels")
        return;
    load_mappacks_list();
    char(*list)[MAPPACK_NAME_MAX + 1] = getMappack_List();
    for (int i = 0; list != nullptr && i < getMappackEntries(); i++) {
        // The index in the list is the mappack's ID, used for the menu, the world and the
        // highscore alike. A directory missing from the list changes none of them.
        if (pack == list[i]) {
            setMenuMappackID(i);
            game_world.mappack_ID = i;
            highscore_load_map_highscore(i, number, getMenuGamemodeID());
            return;
        }
    }
}

// Returns false with `error` set when the file cannot be opened, has no map or diamonds line, or
// offers too few entries. A file the reader refuses ends the process instead. The world has
// already been changed by the time most of these are found, so a failed load does not bring the
// former level back.
bool render_load_level_file(const std::string &path, unsigned seed, std::string *error)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open " + path;
        return false;
    }
    reset_counters();
    select_level_and_pack(path);
    // Seeded before the file is read, and the entries are drawn from the same generator
    // afterwards, so one seed and one file give the same start again.
    game_random_seed(game_world.random, seed);
    game_world.mode_ID = getMenuGamemodeID();
    // Values that a complete level replaces: if they are still -1 or 0 after reading, the file
    // lacked that part.
    game_world.diamonds = -1;
    game_world.level_w = 0;
    game_world.level_h = 0;
    std::string refusal;
    const bool read = game_level_read_params(game_world, f, refusal);
    fclose(f);
    if (!read) {
        // As the game: the message, then status 1.
        fputs(refusal.c_str(), stderr);
        exit(1);
    }
    if (game_world.level_w < 1 || game_world.level_h < 1) {
        *error = "no map in " + path;
        return false;
    }
    if (game_world.diamonds < 0) {
        *error = "no diamonds line in " + path;
        return false;
    }

    // The level start: every player dead, then the playing ones at entries.
    for (int p = 0; p < 4; p++)
        player_dead(game_world, p);
    int entry_x[100], entry_y[100], entries = 0;
    // Entries are gathered row by row from the top, and this order decides who starts where in
    // RACE.
    for (int y = 0; y < game_world.level_h && y < GRID_SIZE; y++)
        for (int x = 0; x < game_world.level_w && x < GRID_SIZE; x++)
            if (game_world.map[x][y] == OBJ_ENTRY && entries < 100) {
                entry_x[entries] = x;
                entry_y[entries] = y;
                entries++;
            }
    // Also keeps the draw below from looping for ever: with at least as many entries as players, a
    // free one is left for each.
    if (entries < game_world.players_num) {
        *error = "fewer entries than players in " + path;
        return false;
    }
    for (int p = 0; p < game_world.players_num; p++) {
        int k;
        // A used entry has become a player door, so drawing it again fails the test and the loop
        // draws once more. RACE uses no random number: player p gets entry p.
        do {
            k = game_world.mode_ID == RACE ? p : game_random_next(game_world.random) % entries;
        } while (game_world.map[entry_x[k]][entry_y[k]] != OBJ_ENTRY);
        game_world.map[entry_x[k]][entry_y[k]] = OBJ_PLAYER_DOOR;
        // In RACE the views start spread over the width: for 40 cells, entries 0 to 3 give 10, 20,
        // 30 and 40. In other modes all start in the middle, at 20.
        int view_x = game_world.mode_ID == RACE ? (game_world.level_w / 4) * (k + 1) : game_world.level_w / 2;
        player_init(game_world, p, entry_x[k], entry_y[k], view_x, game_world.level_h / 2);
    }
    // Entries nobody took turn into dirt; this must wait until all players are placed, since the
    // draw looks for entry cells.
    for (int y = 0; y < game_world.level_h; y++)
        for (int x = 0; x < game_world.level_w; x++)
            if (game_world.map[x][y] == OBJ_ENTRY)
                game_world.map[x][y] = OBJ_DIRT;
    game_world.frame = 0;
    return true;
}

// One scene character into cell (x, y); 1 for a player marker. A level
// file's character goes in as the loader puts it (a diamond in colour
// (x + y) mod 5, a teleporter without its record); the drawn objects take
// the level format's characters, the scene's own follow.
static int scene_cell(char c, int x, int y)
{
    // Level format characters are tried first, so a letter in the switch below takes effect only
    // when the format does not use it.
    if (level_char_of(c) != nullptr) {
        level_char_put(game_world, x, y, c, (x + y) % 5);
        return 0;
    }
    // Characters that are known neither here nor to the level format become border.
    int code = OBJ_BORDER;
    switch (c) {
    // The colour follows from the position, so a scene looks the same each time: cell (3, 4) gets
    // 7 mod 5, which is 2.
    case '+': code = OBJ_FALLING_DIAMOND; game_world.map_state[x][y] = (x + y) % 5; break;
    case 'o': case 'r': case 'n': case 'v': code = level_drawn_code_of(c); break;
    case 'g': code = OBJ_DIAMOND_GENERATOR; break;
    case 'x': code = OBJ_EXPLOSION_1; break;
    case 'y': code = OBJ_EXPLOSION_2; break;
    case 'z': code = OBJ_EXPLOSION_ITEM; break;
    case 'b': code = OBJ_BOMB; game_world.map_state[x][y] = 1; break;
    case 'T': code = OBJ_TELEPORTER; break;
    case '?': code = 12345; break;
    case 'P': code = OBJ_PLAYER; break;
    case 'D': code = OBJ_PLAYER_DOOR; break;
    default: break;
    }
    game_world.map[x][y] = code;
    return c == 'P' || c == 'D';
}

// The first row sets the width. Longer rows are cut to it, shorter ones are filled up with outside
// cells, and both sides are limited to GRID_SIZE.
void render_load_scene(const std::vector<std::string> &rows, int diamonds, const char *designer)
{
    world_clear(game_world);
    reset_counters();
    int w = rows.empty() ? 0 : (int)rows[0].size();
    if (w > GRID_SIZE)
        w = GRID_SIZE;
    int h = (int)rows.size() < GRID_SIZE ? (int)rows.size() : GRID_SIZE;
    game_world.level_w = w;
    game_world.level_h = h;
    int marker_x[4], marker_y[4], markers = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (x >= (int)rows[y].size()) {
                game_world.map[x][y] = OBJ_OUTSIDE;
                continue;
            }
            if (scene_cell(rows[y][x], x, y)) {
                // Markers are given to players in reading order. With 2 players and 3 markers, the
                // third marker's cell becomes dirt.
                if (markers < 4 && markers < game_world.players_num) {
                    marker_x[markers] = x;
                    marker_y[markers] = y;
                    markers++;
                } else {
                    game_world.map[x][y] = OBJ_DIRT;
                }
            }
        }
    }
    game_world.diamonds = diamonds;
    snprintf(game_world.leveldesigner, sizeof game_world.leveldesigner, "%s", designer != nullptr ? designer : "none");
    // All four start out dead, so a player without a marker in the scene stays so.
    for (int p = 0; p < 4; p++)
        player_dead(game_world, p);
    // The view starts on the player's own cell, not at the middle of the level as for a level
    // file.
    for (int p = 0; p < markers; p++)
        player_init(game_world, p, marker_x[p], marker_y[p], marker_x[p], marker_y[p]);
    game_world.frame = 0;
}

// Draws every frame from 0 to `last_frame` without running the rules; only the players' own frame
// step is taken.
void render_play_frames(int last_frame)
{
    // `speedrun_set` makes this a one-time step, so calling again on the same level does not
    // repeat it.
    if (getMenuGamemodeID() == SPEEDRUN && game_world.speedrun_set != 1) {
        for (int p = 0; p < 4; p++)
            player_set_success(game_world, p);
        game_world.speedrun_set = 1;
    }
    for (int f = 0; f <= last_frame; f++) {
        // The flag is 1 on even frames, matching the two frames per tick in
        // `render_simulate_frames`, where it is set on the first of each pair.
        for (int p = 0; p < game_world.players_num; p++)
            player_next_frame(game_world, p, f % 2 == 0 ? 1 : 0);
        game_world.frame = f;
        display_update(game_world.players_num, f);
    }
    game_world.frame = last_frame;
}

// The caller's way of loading the scene again, as the tick's reload.
static void (*scene_reload)() = nullptr;
// Fits the plain callback to the signature of the tick's hook. It reports success regardless, so
// the callback has to deal with a failed load itself, as by exiting.
static bool reload_scene(world &)
{
    scene_reload();
    return true;
}

// Returns how often the level started over before `last_frame` was shown, or -1 when it was not
// reached. A null `reload` leaves the current reload hook in place. The hook stays set after the
// return, so the callback must remain valid.
int render_simulate_frames(int last_frame, void (*reload)())
{
    if (reload != nullptr) {
        scene_reload = reload;
        game_tick_reload_level = reload_scene;
    }
    game_tick_restart(game_world);
    int restarts = 0;
    // Gives up at the 101st start-over; without a limit, a level where nobody survives long enough
    // would run for ever.
    while (restarts <= 100) {
        if (game_tick_begin(game_world))
            break;  // the mappack is over
        if (game_tick_simulate(game_world) != TICK_GO_ON) {
            restarts++;  // started over or finished: frame 0 again
            game_tick_restart(game_world);
            continue;
        }
        // One tick of the rules is shown as two frames, with the glide told which of them is the
        // first.
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            display_update(game_world.players_num, game_world.frame);
            // Leaves before `game_tick_frame_done`, so the world stays at the frame just drawn and
            // the saved picture matches it.
            if (game_world.frame >= last_frame)
                return restarts;
            game_tick_frame_done(game_world);
        }
    }
    // The frame is never reached: show the level as it stands.
    display_update(game_world.players_num, game_world.frame);
    return -1;
}

void render_one_frame(int frame)
{
    game_world.frame = frame;
    display_update(game_world.players_num, frame);
}

// The length test comes first, because the subtraction on unsigned sizes would wrap for a string
// shorter than the tail.
static bool ends_with(const std::string &s, const char *tail)
{
    size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The ending picks the format: ".bmp" or ".BMP" writes a bitmap, anything else a PNG. Both ways
// return 0 on success and a negative value on failure.
int render_save_image(SDL_Surface *surface, const std::string &path)
{
    if (ends_with(path, ".bmp") || ends_with(path, ".BMP"))
        return SDL_SaveBMP(surface, path.c_str());
    bool alpha = surface->format->Amask != 0;
    int channels = alpha ? 4 : 3;
    // Rows are packed without gaps here, unlike in the surface. With RGB and a width of 640, pixel
    // (2, 1) starts at (640 + 2) * 3 = 1926.
    std::vector<unsigned char> pixels((size_t)surface->w * surface->h * channels);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; y++) {
        // Rows are found by `pitch`, which may be larger than the width times the pixel size.
        const Uint8 *row = (const Uint8 *)surface->pixels + y * surface->pitch;
        for (int x = 0; x < surface->w; x++) {
            Uint32 v = 0;
            // Copies just the pixel's own bytes, so 2- and 3-byte pixels work and nothing past the
            // last pixel is read.
            memcpy(&v, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, surface->format, &r, &g, &b, &a);
            unsigned char *out = &pixels[((size_t)y * surface->w + x) * channels];
            out[0] = r;
            out[1] = g;
            out[2] = b;
            if (alpha)
                out[3] = a;
        }
    }
    SDL_UnlockSurface(surface);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = surface->w;
    image.height = surface->h;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // libpng returns nonzero on success, the reverse of SDL. The row stride of 0 tells it that the
    // rows are tightly packed.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr))
        return -1;
    return 0;
}

int render_save_screen(const std::string &path) { return render_save_image(sdl_main_display, path); }

// Returns a new 32-bit surface that the caller must free, or null when the image cannot be loaded.
// Transparency is dropped: each pixel keeps its stored colour and is not blended with anything.
SDL_Surface *render_load_rgb(const std::string &path)
{
    SDL_Surface *loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return nullptr;
    SDL_Surface *rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0x00FF0000, 0x0000FF00,
                                            0x000000FF, 0);
    SDL_LockSurface(loaded);
    SDL_LockSurface(rgb);
    for (int y = 0; y < loaded->h; y++) {
        const Uint8 *in = (const Uint8 *)loaded->pixels + y * loaded->pitch;
        Uint32 *out = (Uint32 *)((Uint8 *)rgb->pixels + y * rgb->pitch);
        for (int x = 0; x < loaded->w; x++) {
            Uint32 v = 0;
            memcpy(&v, in + x * loaded->format->BytesPerPixel, loaded->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(v, loaded->format, &r, &g, &b);
            // Packs to match the masks given above: red 12, green 34 and blue 56 in hex become
            // 0x00123456.
            out[x] = ((Uint32)r << 16) | ((Uint32)g << 8) | b;
        }
    }
    SDL_UnlockSurface(rgb);
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    return rgb;
}

// The caller must hold the surface's lock and keep x and y inside it, as neither is checked here.
static void rgb_at(SDL_Surface *s, int x, int y, Uint8 *r, Uint8 *g, Uint8 *b)
{
    const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGB(v, s->format, r, g, b);
}

// Counts pixels whose red, green or blue differ; alpha is ignored. Surfaces of different size are
// not compared at all: the larger area is returned, so 640x480 against 320x240 gives 307200.
// `first_difference` may be null and is left untouched when nothing differs.
long render_count_differences(SDL_Surface *a, SDL_Surface *b, std::string *first_difference)
{
    if (a->w != b->w || a->h != b->h) {
        if (first_difference != nullptr)
            *first_difference = "size " + std::to_string(a->w) + "x" + std::to_string(a->h) + " against " +
                                std::to_string(b->w) + "x" + std::to_string(b->h);
        return (long)a->w * a->h > (long)b->w * b->h ? (long)a->w * a->h : (long)b->w * b->h;
    }
    long count = 0;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = 0; y < a->h; y++) {
        for (int x = 0; x < a->w; x++) {
            Uint8 r1, g1, b1, r2, g2, b2;
            rgb_at(a, x, y, &r1, &g1, &b1);
            rgb_at(b, x, y, &r2, &g2, &b2);
            if (r1 != r2 || g1 != g2 || b1 != b2) {
                // Only the first differing pixel in reading order is described, so the text is
                // built once however many follow.
                if (count == 0 && first_difference != nullptr) {
                    char text[128];
                    snprintf(text, sizeof text, "pixel (%d, %d): %02x%02x%02x against %02x%02x%02x", x, y, r1, g1,
                             b1, r2, g2, b2);
                    *first_difference = text;
                }
                count++;
            }
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return count;
}
