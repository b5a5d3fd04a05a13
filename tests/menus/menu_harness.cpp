// Driving the menus headless; see menu_harness.h.
#include "menus/menu_harness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/highscore.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "support/sdl_test.h"
#include "ui/menu.h"
#include "ui/sheets.h"

namespace {

// Tests fill this list through script_keys, and each wait made through menu_get_key first stores a
// snapshot of the active screen in trace, then takes one key from the front. All three variables
// have file scope and outlast a single menu_world: script_keys replaces the script and empties the
// trace, while the probe stays until set_probe or a menu_world's destructor changes it.
std::deque<int> script;
std::vector<menu_shown> trace;
std::function<std::string()> probe;

menu_shown snapshot()
{
    menu_shown shown;
    shown.selection = -1;
    // With no active sub-menu the entry keeps no rows and selection -1, but is still recorded, so
    // the trace has one entry per wait.
    if (menu_active_screen != nullptr) {
        char text[MENU_TEXT_MAX];
        // last_row is itself a row: a last_row of 3 gives four texts.
        for (int i = 0; i <= menu_active_screen->last_row; i++) {
            menu_row_text(menu_active_screen, i, text, (int)sizeof text);
            shown.rows.push_back(text);
        }
        shown.selection = menu_active_screen->selection;
    }
    if (probe)
        shown.probe = probe();
    return shown;
}

// The production wait with the key arriving after the reset.
int scripted_get_key()
{
    sdl_reset_keyboard();
    // Taken before the script is touched, so a probe that calls keys_left() still counts the key
    // about to be given.
    trace.push_back(snapshot());
    int key = SDLK_F11;
    if (script.empty())
        ADD_FAILURE() << "a menu asked for a key after the script ran out";
    else {
        key = script.front();
        script.pop_front();
    }
    push_key(SDL_KEYDOWN, key);
    push_key(SDL_KEYUP, key);
    // The limit of 100 polls keeps a key that never registers from hanging the test; the result is
    // then 0.
    for (int i = 0; i < 100 && sdl_last_key == 0; i++)
        sdl_poll_events();
    return sdl_last_key;
}

// Two small rooms with four entries and an exit.
const char *tiny_level =
    "leveldesigner=menus\n"
    "diamonds 1\n"
    "level 1\n"
    "##########\n"
    "#EE..*...#\n"
    "#EE.....X#\n"
    "##########\n";

// Until a sheet of the shipped art exists, a plain stand-in of the right
// grid (32 x 32 cells, 16 x 16 glyphs) lets the menus run all the same.
void ensure_sheet(const scoped_data_dir &dir, const char *file, int w, int h)
{
    if (dir.exists(file))
        return;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000,
                                          0xFF000000);
    // A fatal assertion leaves only this function, so the menu_world constructor still carries on.
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            SDL_Rect r = {(Sint16)x, (Sint16)y, 8, 8};
            // The casts wrap each channel to a byte: the block at x 40, y 16 gets 280 - 256 = 24,
            // then 80 and 168.
            Uint32 c = SDL_MapRGBA(s->format, (Uint8)(x * 7), (Uint8)(y * 5), (Uint8)((x + y) * 3), 255);
            SDL_FillRect(s, &r, c);
        }
    // The bytes are BMP whatever the name's extension, so loading relies on the content.
    ASSERT_EQ(SDL_SaveBMP(s, dir.data_path(file).c_str()), 0);
    SDL_FreeSurface(s);
}

}  // namespace

void push_key(int type, int sym) { ASSERT_TRUE(test_push_key(type, sym)); }

void script_keys(const std::vector<int> &keys)
{
    script.assign(keys.begin(), keys.end());
    trace.clear();
    menu_get_key = scripted_get_key;
}

size_t keys_left() { return script.size(); }

const std::vector<menu_shown> &menu_trace() { return trace; }

void set_probe(std::function<std::string()> p) { probe = std::move(p); }

menu_world::menu_world(int w, int h)
{
    // SDL reads the driver names when its subsystems start, so they are set before the video
    // opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = std::make_unique<scoped_data_dir>();
    dir_->copy_shipped("gfx");
    for (const display_sheet &sheet : display_sheets)
        ensure_sheet(*dir_, sheet.file, sheet.cols * 32, sheet.rows * 32);
    ensure_sheet(*dir_, "gfx/RocksFont.png", 16 * 16, 20 * 16);
    ensure_sheet(*dir_, "gfx/logo.png", 576, 96);
    ensure_sheet(*dir_, "gfx/curtain.jpg", 4 * 32, 32);
    test_open_video(w, h);
    display_load_titles();
    for (int p = 0; p < 4; p++) {
        player_set_default_keys(p);
        player_init(game_world, p, 1, 1, 1, 1);
    }
    logo = sdl_sprite_load("gfx/logo.png", 1, 1);
    tile_curtain = sdl_sprite_load("gfx/curtain.jpg", 4, 1);
    borderframe = 0;
}

menu_world::~menu_world()
{
    sdl_sprite_free(logo);
    sdl_sprite_free(tile_curtain);
    logo = nullptr;
    tile_curtain = nullptr;
    // The probe may capture a test's locals, so it must not outlive them.
    menu_get_key = sdl_get_key;
    probe = nullptr;
}

void menu_world::add_mappack(const std::string &name, int levels)
{
    dir_->write("levels/" + name + "/.keep", "");
    for (int i = 1; i <= levels; i++)
        dir_->write("levels/" + name + "/level" + std::to_string(i) + ".lev", tiny_level);
}

int main_pass_with(int *selection, int sym)
{
    if (sym != 0)
        push_key(SDL_KEYDOWN, sym);
    int started = menu_main_pass(selection);
    // Only queued here, so the key stays held throughout the pass above.
    if (sym != 0)
        push_key(SDL_KEYUP, sym);
    return started;
}

std::string his_file(const std::vector<std::pair<std::string, int>> &records)
{
    std::string out;
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        highscore_entry e;
        // Zeroing first keeps the bytes after each name the same from run to run.
        memset(&e, 0, sizeof e);
        if (i < (int)records.size()) {
            snprintf(e.name, sizeof e.name, "%s", records[i].first.c_str());
            e.score = records[i].second;
        } else {
            snprintf(e.name, sizeof e.name, "-");
            e.score = -1;
        }
        out.append((const char *)&e, sizeof e);
    }
    return out;
}
