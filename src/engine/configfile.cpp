// Loading and saving "korvadel.cfg"; see configfile.h.
#include "engine/configfile.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "engine/edge.h"
#include "engine/file_read.h"
#include "engine/line_reader.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "engine/utils.h"

// Reads the settings file into file-level variables through one key table, then hands screen size,
// full screen and player names to the modules that own them. Volumes and switches stay here until
// the getters are asked. Saving goes the other way and takes its values from the live modules, not
// from these variables, so a change made in play is what gets written. The switches are left out
// of the saved text.
static char data_playernames[4][100];
static int data_screen_width;
static int data_screen_height;
static int data_fullscreen;
static int data_sound_volume;
static int data_music_volume;
int config_debug_switch;
static int CHEATS;
static int data_hidmenu;
static int GODMODE;

static char filename[208];

int get_config_bool_cheats() { return CHEATS == 1; }
int get_config_bool_hidmenu() { return data_hidmenu == 1; }
int get_config_bool_cheats_godmode() { return GODMODE == 1; }
int get_config_debug_value() { return config_debug_switch; }
int get_config_cheats_value() { return CHEATS; }
int get_config_godmode_value() { return GODMODE; }
// XOR flips only the lowest bit: 0 and 1 swap, but a raw 2 from the file becomes 3 and still
// counts as off.
void toggle_config_bool_debug() { config_debug_switch ^= 1; }
void toggle_config_bool_cheats() { CHEATS ^= 1; }
void toggle_config_bool_cheats_godmode() { GODMODE ^= 1; }
int get_config_sound_volume() { return data_sound_volume; }
int get_config_music_volume() { return data_music_volume; }

void configfile_set_switches(int debug, int cheats, int hidmenu, int godmode)
{
    config_debug_switch = debug;
    CHEATS = cheats;
    data_hidmenu = hidmenu;
    GODMODE = godmode;
}

// One row per key, tried in this order; the first match wins.
struct config_key {
    const char *key;
    int name_index;  // >= 0: a text key filling that name buffer
    int *value;      // else: an integer key
};

// An integer row added here is both reset and parsed by configfile_load without further code. Text
// rows need a null value pointer, which the reset loop tests for.
static const config_key config_keys[] = {
    {"name_player1", 0, nullptr},
    {"name_player2", 1, nullptr},
    {"name_player3", 2, nullptr},
    {"name_player4", 3, nullptr},
    {"screen_width", -1, &data_screen_width},
    {"screen_height", -1, &data_screen_height},
    {"fullscreen", -1, &data_fullscreen},
    {"sound_volume", -1, &data_sound_volume},
    {"music_volume", -1, &data_music_volume},
    {"debug", -1, &config_debug_switch},
    {"cheats", -1, &CHEATS},
    {"hidmenu", -1, &data_hidmenu},
    {"godmode", -1, &GODMODE},
};

// Applies one trimmed, non-empty line; 0 when no key matches it.
static int configfile_apply_line(char *line)
{
    // A key that appears on several lines is stored again each time, so the last line wins.
    for (const config_key &k : config_keys) {
        if (k.name_index >= 0) {
            char *str = nullptr;
            if (utils_get_param_str(line, k.key, &str)) {
                // Names longer than 99 characters are cut to fit the buffer.
                snprintf(data_playernames[k.name_index], 100, "%s", str);
                return 1;
            }
        } else if (utils_get_param(line, k.key, k.value)) {
            return 1;
        }
    }
    return 0;
}

void configfile_load()
{
    // Clears what an earlier load left, so a key absent from the file reads as 0 or an empty name.
    // The checks further down rely on this.
    for (const config_key &k : config_keys)
        if (k.value != nullptr)
            *k.value = 0;
    for (int i = 0; i < 4; i++)
        data_playernames[i][0] = '\0';

    snprintf(filename, sizeof filename, "%s", utils_fullname("korvadel.cfg"));
    // A file that may not be written counts as missing (it was opened for
    // update); only a regular file is read, a FIFO or device is reported.
    file_read_status status = FILE_READ_MISSING;
    // When access fails, status keeps its initial value, so no message appears and the defaults
    // below apply.
    FILE *configfile = access(filename, R_OK | W_OK) == 0 ? file_open_regular(filename, &status) : nullptr;
    if (status == FILE_READ_NOT_REGULAR)
        fprintf(stderr, "%s: %s, not read\n", filename, file_read_why(status));
    if (configfile != nullptr) {
        char data[1000];
        int got = 0, number = 0;
        for (;;) {
            long length = line_reader_next(configfile, data, sizeof data, &got);
            if (!got)
                break;
            // Blank lines are counted too, so the number in the message matches the line in the
            // file.
            number++;
            char *tdata = utils_trim(data);
            // The buffer holds 999 characters and a terminator; a line of 1200 is applied from its
            // first 999, and the continue spares it a second report as unparsable.
            if (length > (long)sizeof data - 1) {
                // One report for the whole line, however long; its start
                // still counts when it holds a setting.
                if (tdata[0] != '\0')
                    configfile_apply_line(tdata);
                fprintf(stderr, "%s line %d has %ld characters, more than %d: only the first %d are read\n",
                        filename, number, length, (int)sizeof data - 1, (int)sizeof data - 1);
                continue;
            }
            if (tdata[0] == '\0')
                continue;
            if (!configfile_apply_line(tdata))
                fprintf(stderr, "Can not parse %s line:\n%s\n", filename, tdata);
        }
        fclose(configfile);

        // Width and height are taken together or not at all: 800 with a missing height leaves the
        // current size alone.
        if (data_screen_width > 0 && data_screen_height > 0 && data_screen_width <= 2048 &&
            data_screen_height <= 2048) {
            setScreenWidth(data_screen_width);
            setScreenHeight(data_screen_height);
        }
        // A missing fullscreen line has become 0 and turns full screen off, while a value such as
        // 2 changes nothing.
        if (data_fullscreen == 0 || data_fullscreen == 1)
            setFullscreen(data_fullscreen);
    } else {
        setScreenWidth(640);
        setScreenHeight(480);
        setFullscreen(0);
    }

    // Runs with or without a file, so all four players get a name; an empty first one becomes
    // PLAYER1.
    for (int i = 0; i < 4; i++) {
        if (data_playernames[i][0] == '\0')
            snprintf(data_playernames[i], 100, "PLAYER%d", i + 1);
        player_set_name(i, data_playernames[i]);
        if (get_config_bool_debug())
            printf("setting playername%d %s\n", i, data_playernames[i]);
    }
}

int configfile_save()
{
    char text[1000];
    // snprintf bounds the text to the buffer, and strlen below then gives the bytes to write
    // without the terminator.
    snprintf(text, sizeof text,
             "name_player1=%s\nname_player2=%s\nname_player3=%s\nname_player4=%s\n"
             "screen_width=%d\nscreen_height=%d\nfullscreen=%d\nsound_volume=%d\nmusic_volume=%d\n",
             player_get_name(0), player_get_name(1), player_get_name(2), player_get_name(3),
             getScreenWidth(), getScreenHeight(), getFullscreen(), edge_get_sound_volume(),
             edge_get_music_volume());
    if (get_config_bool_debug())
        printf("%s", text);
    // On failure the live settings stay as they are; the caller learns of it only from the -1.
    if (utils_write_file_atomic(utils_write_name("korvadel.cfg"), text, strlen(text)) != 0) {
        fprintf(stderr, "Error opening korvadel.cfg\n");
        return -1;
    }
    return 0;
}
