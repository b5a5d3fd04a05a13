// Start-up order and one game from level 1 to the end of the mappack.
#include "app/game_world.h"
#include "app/world_failure.h"
#include "app/game_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/play_loop.h"
#include "app/tick_sources.h"
#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/controls.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "platform/load_ahead.h"
#include "platform/sdl_joystick.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/match_screens.h"
#include "ui/sheets.h"

sdl_sprite *gamebackground = nullptr;

// A first start is one without korvadel.cfg: it gets volumes a new player
// can hear (the file's keys, when there is a file, are taken as they are).
static int first_start = 0;

void game_startup_settings()
{
    player_set_name(0, "P1");
    player_set_name(1, "P2");
    player_set_name(2, "P3");
    player_set_name(3, "P4");
    struct stat st;
    first_start = stat(utils_fullname("korvadel.cfg"), &st) != 0;
    configfile_load();
    extras_load();
}

int game_startup_sound_volume() { return first_start ? FIRST_START_SOUND_VOLUME : get_config_sound_volume(); }
int game_startup_music_volume() { return first_start ? FIRST_START_MUSIC_VOLUME : get_config_music_volume(); }

// A path as a shell command takes it: as it is when it holds only plain
// characters, else in single quotes.
static std::string shell_quoted(const std::string &path)
{
    if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
        std::string::npos)
        return path;
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The effects, the sheets and what the first menu draws from (the font,
// ui/text.cpp; the logo and the curtain, ui/menu_main.cpp) decoded side by
// side, and the pads' subsystem started meanwhile. Each loader then takes
// its files in its own order, and the first missing or broken one is
// reported where and as it always was.
static void load_ahead()
{
    static const sdl_sprite_wanted first_menu[] = {
        {"gfx/RocksFont.png", 16, 20}, {"gfx/logo.png", 1, 1}, {"gfx/curtain.jpg", 4, 1}};
    std::vector<sdl_sprite_wanted> wanted;
    for (const display_sheet &sheet : display_sheets)
        wanted.push_back({sheet.file, sheet.cols, sheet.rows, true});
    wanted.insert(wanted.end(), std::begin(first_menu), std::end(first_menu));
    side_jobs jobs;
    sdl_sprites_load_ahead(wanted.data(), (int)wanted.size(), jobs);
    sounds_load_ahead(jobs);
    // The pads' subsystem takes as long as the largest sheet; it is started
    // here, on this thread, while the helpers decode.
    side_jobs_run(jobs, sdl_joystick_start_ahead);
}

void game_startup()
{
    game_startup_settings();
    sdl_init();
    // With audio=off the game runs silently: the mixer is never opened.
    if (sound_audio_wanted() && sound_open_audio() != 0) {
        printf("Unable to open audio!\n");
        fflush(stdout);
        // The file's folder is made first (an installed game makes its save
        // folder only when it first saves), so the line can go in as said.
        const std::string extras = utils_write_name(EXTRAS_FILE);
        fprintf(stderr, "To play without sound, put the line audio=off in %s (echo audio=off >> %s)\n",
                extras.c_str(), shell_quoted(extras).c_str());
        exit(1);
    }
    set_sound_volume(game_startup_sound_volume());
    set_music_volume(game_startup_music_volume());
    for (int p = 0; p < 4; p++)
        player_set_default_keys(p);
    player_controls_load();  // the bindings kept in korvadel-extras.cfg
    setMenuMappackID(0);
    setMenuGamemodeID(BOMBERDASH);
    load_ahead();
    load_sounds();
    display_load_titles();
    match_screens_install();
}

// The computer's seats of the game's world, as a tick source.
static int computer_seats(tick_input *in) { return computer_fill(game_world, in); }

void game_start()
{
    game_world.level = 0;
    player_null_score(game_world);
    gamebackground = sdl_sprite_load("gfx/gbg.jpg", 1, 1);
    sdl_flip();
    // Every level of the game is recorded on a tape.
    tape_recording = 1;
    // Computer players fill their seats after the keyboard and the pads.
    tick_sources_add(20, computer_seats);
    // A game on this machine alone: with STYLE MODERN a match.
    match_start();
    match_local_game = 1;
    game_level_load_next(game_world);
    app_end_if_failed(game_world);
    game_play_level();
    match_local_game = 0;
    tick_sources_remove(computer_seats);
    tape_recording = 0;
    sdl_sprite_free(gamebackground);
    gamebackground = nullptr;
}
