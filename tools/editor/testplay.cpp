// Test-play: the level as it is now, unsaved changes included, played by
// the game's own rules and display in this process. It is written as levels
// 1 and 2 of a mappack in a temporary data folder (linked to the real
// pictures, sounds and music, with copies of the settings), so the user's
// files never change; finishing level 1 ends the test before level 2 starts.
// A helper process loads the level first: a level the game would refuse
// ends that process, not the editor.
#include <SDL.h>
#include <SDL_mixer.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "editor_app.h"
#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/paths.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "level_files.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/screen.h"

namespace {

const char *const TEST_PACK = "edited";

int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
    return remove(path);
}

void remove_tree(const std::string &dir)
{
    nftw(dir.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string absolute(const std::string &path)
{
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : path;
}

// The temporary data folder; "" with *error set when it cannot be made.
std::string make_test_data(const std::string &text, std::string *error)
{
    char tmpl[] = "/tmp/korvadel-testplay-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        *error = "CANNOT MAKE A TEMPORARY FOLDER";
        return "";
    }
    std::string root = tmpl, data = root + "/data";
    const paths_choice &real = paths_current();
    bool ok = mkdir(data.c_str(), 0700) == 0 && mkdir((data + "/levels").c_str(), 0700) == 0 &&
              mkdir((data + "/levels/" + TEST_PACK).c_str(), 0700) == 0;
    for (const char *dir : {"gfx", "sounds", "music"})
        ok = ok && symlink(absolute(real.data_dir + "/" + dir).c_str(), (data + "/" + dir).c_str()) == 0;
    for (const char *file : {"korvadel.cfg", "korvadel-extras.cfg"}) {
        std::string bytes, err;
        std::string from = paths_read(file);
        if (file_exists(from) && read_file_bounded(from, 1 << 20, &bytes, &err))
            ok = ok && write_file_atomic(data + "/" + file, bytes, &err);
    }
    std::string err;
    for (int n = 1; n <= 2; n++)
        ok = ok && write_file_atomic(data + "/levels/" + TEST_PACK + "/level" + std::to_string(n) + ".lev", text, &err);
    if (!ok) {
        remove_tree(root);
        *error = "CANNOT PREPARE THE TEST FOLDER";
        return "";
    }
    return root;
}

bool audio_open = false;

// One level of play, paced like the game's loop. Escape (or F11's restart
// being asked for nothing) ends it; a window close is kept for the editor.
void play_one_level(int players, bool *close_asked)
{
    game_tick_restart(game_world);
    unsigned int reference = sdl_get_ticks();
    for (;;) {
        if (game_tick_begin(game_world))
            return;
        SDL_PumpEvents();
        SDL_Event quit;
        if (SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_QUITMASK) > 0) {
            *close_asked = true;
            return;
        }
        sdl_poll_events();
        int end = game_tick_step(game_world, keyboard_input);
        game_tick_sounds_play(game_world);
        if (end == TICK_LEVEL_FINISHED)
            return;
        if (end == TICK_RELOADED) {
            game_tick_restart(game_world);
            continue;
        }
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            display_update(players, game_world.frame);
            unsigned int now = sdl_get_ticks();
            int wait = (int)(reference + 100 - now);
            if (wait > 0)
                sdl_delay((unsigned int)wait);
            reference = now;
            game_tick_frame_done(game_world);
            is_music_playing();
        }
        if (sdl_q_pressed())
            return;
        if (sdl_esc_pressed()) {
            game_level_reload(game_world);
            game_tick_restart(game_world);
        }
    }
}

} // namespace

void editor_app::test_play()
{
    if (model_.width() < 1) {
        message_ = "NOTHING TO PLAY";
        return;
    }
    std::string error;
    std::string root = make_test_data(model_.doc().serialize(), &error);
    if (root.empty()) {
        message_ = error;
        return;
    }
    std::string refused = worker_.trial_load(root + "/data", TEST_PACK, play_mode_, play_players_);
    if (!refused.empty()) {
        remove_tree(root);
        message_ = "THE GAME REFUSES IT: " + refused;
        edit_log("testplay refused " + refused);
        return;
    }

    const paths_choice saved = paths_current();
    paths_choice test;
    test.data_dir = root + "/data";
    paths_set(test);
    const int w = sdl_main_display->w, h = sdl_main_display->h;
    for (int p = 0; p < 4; p++)
        player_set_name(p, ("P" + std::to_string(p + 1)).c_str());
    configfile_load();
    if (!audio_open && sound_open_audio() == 0)
        audio_open = true;
    set_sound_volume(get_config_sound_volume());
    set_music_volume(get_config_music_volume());
    for (int p = 0; p < 4; p++)
        player_set_default_keys(p);
    load_sounds();
    load_music_list();
    load_mappacks_list();
    for (int i = 0; i < getMappackEntries(); i++)
        if (std::string(getMappackName(i)) == TEST_PACK)
            setMenuMappackID(i);
    setMenuGamemodeID(play_mode_);
    menu_players_num = play_players_;
    game_set_players_num(game_world, play_players_);
    setScreenWidth(w);
    setScreenHeight(h);

    game_world.mode_ID = play_mode_;
    game_world.level = 0;
    player_null_score(game_world);
    game_level_load_next(game_world);
    bool close_asked = false;
    SDL_ShowCursor(0);
    edit_log("testplay started " + std::to_string(play_mode_) + " " + std::to_string(play_players_));
    play_one_level(play_players_, &close_asked);

    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    paths_set(saved);
    remove_tree(root);
    // The game's loop may have opened the window again at another size.
    SDL_ShowCursor(1);
    SDL_WM_SetCaption("Korvadel level editor", "Korvadel level editor");
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(400, 40);
    if (sdl_main_display->w != w || sdl_main_display->h != h || !(sdl_main_display->flags & SDL_RESIZABLE))
        sdl_main_display = SDL_SetVideoMode(sdl_main_display->w, sdl_main_display->h, 32, SDL_RESIZABLE | SDL_SWSURFACE);
    SDL_Event drop;
    while (SDL_PollEvent(&drop)) {
        if (drop.type == SDL_QUIT)
            close_asked = true;
    }
    layout();
    message_ = "BACK FROM TEST-PLAY";
    edit_log("testplay ended after " + std::to_string(game_world.frame) + " frames");
    if (close_asked)
        request_quit();
}
