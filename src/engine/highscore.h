// Highscore tables of a level and a mappack per game mode, their files, and
// the end-of-mappack score list.
#ifndef KORVADEL_HIGHSCORE_H
#define KORVADEL_HIGHSCORE_H

#include <cstddef>
#include <cstdint>

struct highscore_entry {
    char name[64];
    int32_t score;
};
static_assert(sizeof(highscore_entry) == 68, "a highscore record is 68 bytes");

#define HIGHSCORE_ENTRIES 16
#define HIGHSCORE_RECORD_BYTES 68
#define HIGHSCORE_FILE_BYTES (HIGHSCORE_ENTRIES * HIGHSCORE_RECORD_BYTES)
#define HIGHSCORE_ENDSCORE_ENTRIES 5

extern highscore_entry maphighscores[HIGHSCORE_ENTRIES];
extern highscore_entry mappackhighscores[HIGHSCORE_ENTRIES];
extern highscore_entry mappackendscore[HIGHSCORE_ENDSCORE_ENTRIES];

void initMapHighscore();
void initMapPackHighscore();
void initMapPackEndscore();
// Add a run to a table; each returns the row (0-based) the run took.
int highscore_addentry(const char *name, int score);
int highscore_mappack_addentry(const char *name, int score);
int highscore_mappackendscore_addentry(const char *name, int score);
void highscore_singlemap_sort();
void highscore_mappack_sort();
void highscore_mappackendscore_sort();
void highscore_save_maphighscore(int mappack, int level, int mode);
void highscore_save_mappack_highscore(int mappack, int mode);
void highscore_load_map_highscore(int mappack, int level, int mode);
void highscore_load_mappack_highscore(int mappack, int mode);
int highscore_get_no1_score_of_map();
const char *highscore_get_no1_playername_of_map();
const char *highscore_get_map_player_name(int index);
int highscore_get_map_player_score(int index);
const char *highscore_get_mappack_player_name(int index);
int highscore_get_mappack_player_score(int index);
const char *highscore_get_mappackendscore_player_name(int index);
int highscore_get_mappackendscore_player_score(int index);
void highscore_debug_show_map_hiscore();
void highscore_debug_show_mappack_hiscore();

// A table as its file image of HIGHSCORE_FILE_BYTES: 64 name bytes (zeros
// after the terminator) and the score as a 32-bit little-endian integer, 16
// times.
void highscore_table_image(const highscore_entry *table, unsigned char *image);

// The relative file paths ("levels/..."), built into buf; 0 (and buf not
// to be used) when the mappack name is missing or the path does not fit.
int highscore_map_path(char *buf, size_t size, const char *mappack, int level, int mode);
int highscore_mappack_path(char *buf, size_t size, const char *mappack, int mode);

#endif
