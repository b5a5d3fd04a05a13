// Fuzz target of the configuration reader: any bytes as "korvadel.cfg".
// Loading never ends the process, always leaves settings the video and the
// mixer can use, and a save followed by a load gives the same settings back.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/configfile.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "fuzz_support.h"

static void load(void *) { configfile_load(); }
static void save(void *) { configfile_save(); }
static int line_saved = 0;
static void save_line(void *value) { line_saved = configfile_save_line("fullscreen", *(int *)value); }

// What a name becomes when it is written and read back: the reader trims
// the line, so trailing white space is lost, and an empty one falls back
// to the default name.
static std::string reread_name(const std::string &name, int p)
{
    size_t n = name.size();
    while (n > 0 && strchr(" \t\n\v\f\r", name[n - 1]) != nullptr)
        n--;
    if (n == 0)
        return "PLAYER" + std::to_string(p + 1);
    return name.substr(0, n);
}

static void check_loaded_settings()
{
    int w = getScreenWidth(), h = getScreenHeight();
    FUZZ_CHECK(w > 0 && w <= 2048);
    FUZZ_CHECK(h > 0 && h <= 2048);
    FUZZ_CHECK(getFullscreen() == 0 || getFullscreen() == 1);
    FUZZ_CHECK(get_config_sound_volume() >= 0);
    FUZZ_CHECK(get_config_music_volume() >= 0);
    for (int p = 0; p < 4; p++) {
        const char *name = player_get_name(p);
        FUZZ_CHECK(name != nullptr);
        size_t len = strnlen(name, 64);
        FUZZ_CHECK(len > 0 && len <= 63);
    }
    int switches[] = {get_config_bool_debug(), get_config_bool_cheats(), get_config_bool_hidmenu(),
                      get_config_bool_cheats_godmode()};
    for (int s : switches)
        FUZZ_CHECK(s == 0 || s == 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_scratch_dir();
    // The process-start values of the video settings.
    setScreenWidth(640);
    setScreenHeight(480);
    setFullscreen(1);
    fuzz_write_data_file("korvadel.cfg", data, size);

    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    check_loaded_settings();
    // The debug switch would echo every save; the fuzzer wants quiet runs.
    configfile_set_switches(0, 0, 0, 0);

    std::string names[4];
    for (int p = 0; p < 4; p++)
        names[p] = player_get_name(p);
    int w = getScreenWidth(), h = getScreenHeight(), fs = getFullscreen();

    FUZZ_CHECK(fuzz_guarded(save, nullptr) == -1);
    std::string saved;
    FUZZ_CHECK(fuzz_read_data_file("korvadel.cfg", &saved));
    // Exactly nine lines, in order, each ended by a newline.
    const char *keys[] = {"name_player1=", "name_player2=", "name_player3=", "name_player4=", "screen_width=",
                          "screen_height=", "fullscreen=", "sound_volume=", "music_volume="};
    size_t pos = 0;
    for (int i = 0; i < 9; i++) {
        size_t end = saved.find('\n', pos);
        FUZZ_CHECK(end != std::string::npos);
        std::string line = saved.substr(pos, end - pos);
        FUZZ_CHECK(line.compare(0, strlen(keys[i]), keys[i]) == 0);
        if (i < 4)
            FUZZ_CHECK(line.substr(strlen(keys[i])) == names[i]);
        pos = end + 1;
    }
    FUZZ_CHECK(pos == saved.size());

    // Read back: the same settings.
    setScreenWidth(640);
    setScreenHeight(480);
    setFullscreen(1);
    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    check_loaded_settings();
    FUZZ_CHECK(getScreenWidth() == w && getScreenHeight() == h && getFullscreen() == fs);
    for (int p = 0; p < 4; p++)
        FUZZ_CHECK(player_get_name(p) == reread_name(names[p], p));
    configfile_set_switches(0, 0, 0, 0);

    // The same bytes with only the full screen line set from the DISPLAY
    // screen: everything else reads as before, full screen as set.
    fuzz_write_data_file("korvadel.cfg", data, size);
    setScreenWidth(640);
    setScreenHeight(480);
    setFullscreen(1);
    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    const int debug = get_config_debug_value(), cheats = get_config_cheats_value();
    const int sound = get_config_sound_volume(), music = get_config_music_volume();
    for (int p = 0; p < 4; p++)
        names[p] = player_get_name(p);
    w = getScreenWidth(), h = getScreenHeight();
    int want = 1 - getFullscreen();
    configfile_set_switches(0, 0, 0, 0);
    FUZZ_CHECK(fuzz_guarded(save_line, &want) == -1);
    FUZZ_CHECK(line_saved == 0 || size > CONFIGFILE_EDIT_MAX);
    setScreenWidth(640);
    setScreenHeight(480);
    setFullscreen(1);
    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    check_loaded_settings();
    if (line_saved == 0)
        FUZZ_CHECK(getFullscreen() == want);
    FUZZ_CHECK(getScreenWidth() == w && getScreenHeight() == h);
    FUZZ_CHECK(get_config_debug_value() == debug && get_config_cheats_value() == cheats);
    FUZZ_CHECK(get_config_sound_volume() == sound && get_config_music_volume() == music);
    for (int p = 0; p < 4; p++)
        FUZZ_CHECK(names[p] == player_get_name(p));
    configfile_set_switches(0, 0, 0, 0);
    return 0;
}
