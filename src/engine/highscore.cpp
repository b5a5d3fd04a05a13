// Highscore tables of a level and a mappack per game mode, their 1088-byte
// files beside the level files, and the end-of-mappack score list.
#include "engine/highscore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/configfile.h"
#include "engine/file_read.h"
#include "engine/highscore_commit.h"
#include "engine/mappack.h"
#include "engine/tape_recorder.h"
#include "engine/utils.h"

highscore_entry maphighscores[HIGHSCORE_ENTRIES];
highscore_entry mappackhighscores[HIGHSCORE_ENTRIES];
highscore_entry mappackendscore[HIGHSCORE_ENDSCORE_ENTRIES];

#define HIGHSCORE_PATH_MAX 200

static int debug_on() { return get_config_bool_debug() == 1; }

static void entry_set(highscore_entry *e, const char *name, int score)
{
    memset(e->name, 0, sizeof e->name);
    if (name != nullptr)
        snprintf(e->name, sizeof e->name, "%s", name);
    e->score = score;
}

static void table_empty(highscore_entry *table, int n)
{
    for (int i = 0; i < n; i++)
        entry_set(&table[i], "-", -1);
}

// Highest score first; equal scores keep their order.
static void table_sort(highscore_entry *table, int n)
{
    for (int i = 1; i < n; i++) {
        highscore_entry e = table[i];
        int j = i - 1;
        while (j >= 0 && table[j].score < e.score) {
            table[j + 1] = table[j];
            j--;
        }
        table[j + 1] = e;
    }
}

// The new record takes the last place, whatever the scores, then the table
// is sorted: a score below a full table still enters it, last. Returns the
// row (0-based) the new record lands in: below every record that scores as
// much or more.
static int table_add(highscore_entry *table, int n, const char *name, int score)
{
    int row = 0;
    while (row < n - 1 && table[row].score >= score)
        row++;
    entry_set(&table[n - 1], name, score);
    table_sort(table, n);
    return row;
}

void initMapHighscore() { table_empty(maphighscores, HIGHSCORE_ENTRIES); }
void initMapPackHighscore() { table_empty(mappackhighscores, HIGHSCORE_ENTRIES); }
void initMapPackEndscore() { table_empty(mappackendscore, HIGHSCORE_ENDSCORE_ENTRIES); }

int highscore_addentry(const char *name, int score)
{
    return table_add(maphighscores, HIGHSCORE_ENTRIES, name, score);
}

int highscore_mappack_addentry(const char *name, int score)
{
    return table_add(mappackhighscores, HIGHSCORE_ENTRIES, name, score);
}

int highscore_mappackendscore_addentry(const char *name, int score)
{
    return table_add(mappackendscore, HIGHSCORE_ENDSCORE_ENTRIES, name, score);
}

void highscore_singlemap_sort() { table_sort(maphighscores, HIGHSCORE_ENTRIES); }
void highscore_mappack_sort() { table_sort(mappackhighscores, HIGHSCORE_ENTRIES); }
void highscore_mappackendscore_sort() { table_sort(mappackendscore, HIGHSCORE_ENDSCORE_ENTRIES); }

// --- Paths ---------------------------------------------------------------

// The path fits or is refused: a result of 0 means buf must not be used.
static int path_result(int n, size_t size)
{
    return n >= 0 && (size_t)n < size;
}

int highscore_map_path(char *buf, size_t size, const char *mappack, int level, int mode)
{
    if (buf == nullptr || size == 0 || mappack == nullptr)
        return 0;
    return path_result(snprintf(buf, size, "levels/%s/level%d_%d.his", mappack, level, mode), size);
}

int highscore_mappack_path(char *buf, size_t size, const char *mappack, int mode)
{
    if (buf == nullptr || size == 0 || mappack == nullptr)
        return 0;
    return path_result(snprintf(buf, size, "levels/%s/highscore%d.his", mappack, mode), size);
}

// A mappack whose name does not fit the path buffer has no highscore files.
static void path_refused(int mappack)
{
    const char *name = getMappackName(mappack);
    fprintf(stderr, "Mappack name too long for a highscore file: %s\n", name != nullptr ? name : "(none)");
}

// --- File images ---------------------------------------------------------

// A table as its file image: 64 name bytes (zeros after the terminator)
// and the score as a 32-bit little-endian integer, 16 times.
void highscore_table_image(const highscore_entry *table, unsigned char *image)
{
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        unsigned char *r = image + i * HIGHSCORE_RECORD_BYTES;
        memset(r, 0, 64);
        size_t len = strnlen(table[i].name, 63);
        memcpy(r, table[i].name, len);
        uint32_t s = (uint32_t)table[i].score;
        r[64] = (unsigned char)(s & 0xff);
        r[65] = (unsigned char)((s >> 8) & 0xff);
        r[66] = (unsigned char)((s >> 16) & 0xff);
        r[67] = (unsigned char)((s >> 24) & 0xff);
    }
}

// One record from the file; a name without a terminator is cut at 63 bytes.
static void record_from_image(const unsigned char *r, highscore_entry *e)
{
    memcpy(e->name, r, 64);
    e->name[63] = '\0';
    uint32_t s = (uint32_t)r[64] | ((uint32_t)r[65] << 8) | ((uint32_t)r[66] << 16) | ((uint32_t)r[67] << 24);
    e->score = (int32_t)s;
}

static void table_save(const highscore_entry *table, const char *path)
{
    unsigned char image[HIGHSCORE_FILE_BYTES];
    highscore_table_image(table, image);
    // Written beside the old file and renamed over it, so a crash mid-save
    // never leaves a truncated table behind.
    const char *full = utils_write_name(path);
    int r = utils_write_file_atomic(full, image, sizeof image);
    int error = errno;
    if (r != 0) {
        // Always said, in one line; the game goes on with the table in memory.
        fprintf(stderr, "Cannot write highscore file %s: %s\n", full, strerror(error));
    }
    if (r == -1) {
        if (debug_on())
            printf("Cannot open file %s\n", path);
    } else if (r != 0) {
        if (debug_on())
            printf("File write error.");
    }
}

// 1 when the file opened. Complete records replace the start of the table;
// the rest keeps its earlier content. A short file is reported (always, or
// only with debug on) as the caller says.
static int table_load(highscore_entry *table, const char *path, int report_always)
{
    file_read_status status;
    FILE *f = file_open_regular(utils_fullname(path), &status);
    if (f == nullptr && status == FILE_READ_NOT_REGULAR) {
        // A folder, FIFO or device there is not read at all, and not
        // replaced by a new table either: as a file that cannot be read.
        fprintf(stderr, "%s: %s\n", utils_fullname(path),
                errno == EISDIR ? strerror(errno) : file_read_why(status));
        return 1;
    }
    if (f == nullptr) {
        // A missing file is a new table; any other failure is worth a line.
        if (errno != ENOENT)
            fprintf(stderr, "%s: %s\n", utils_fullname(path), strerror(errno));
        return 0;
    }
    unsigned char image[HIGHSCORE_FILE_BYTES];
    size_t got = fread(image, HIGHSCORE_RECORD_BYTES, HIGHSCORE_ENTRIES, f);
    int error = errno;
    if (ferror(f))
        fprintf(stderr, "%s: %s\n", utils_fullname(path), strerror(error));
    for (size_t i = 0; i < got; i++)
        record_from_image(image + i * HIGHSCORE_RECORD_BYTES, &table[i]);
    if (got < HIGHSCORE_ENTRIES && (report_always || debug_on())) {
        if (feof(f))
            printf("Premature end of file.");
        else
            printf("File read error.");
    }
    fclose(f);
    return 1;
}

void highscore_save_maphighscore(int mappack, int level, int mode)
{
    char path[HIGHSCORE_PATH_MAX];
    if (!highscore_map_path(path, sizeof path, getMappackName(mappack), level, mode)) {
        path_refused(mappack);
        return;
    }
    table_save(maphighscores, path);
}

void highscore_save_mappack_highscore(int mappack, int mode)
{
    char path[HIGHSCORE_PATH_MAX];
    if (!highscore_mappack_path(path, sizeof path, getMappackName(mappack), mode)) {
        path_refused(mappack);
        return;
    }
    table_save(mappackhighscores, path);
}

void highscore_load_map_highscore(int mappack, int level, int mode)
{
    char path[HIGHSCORE_PATH_MAX];
    if (!highscore_map_path(path, sizeof path, getMappackName(mappack), level, mode)) {
        path_refused(mappack);
        initMapHighscore();
        return;
    }
    // A level end cut short is finished (or undone) before the table is read.
    if (!game_playback)
        highscore_commit_recover(getMappackName(mappack), level, mode);
    if (table_load(maphighscores, path, 0))
        return;
    if (debug_on()) {
        printf("Cannot open file level%d.his\n", level);
        printf("Init..\n");
    }
    initMapHighscore();
    // A tape playing back writes nothing, not even a new empty table.
    if (!game_playback)
        highscore_save_maphighscore(mappack, level, mode);
}

void highscore_load_mappack_highscore(int mappack, int mode)
{
    char path[HIGHSCORE_PATH_MAX];
    if (!highscore_mappack_path(path, sizeof path, getMappackName(mappack), mode)) {
        path_refused(mappack);
        initMapPackHighscore();
        return;
    }
    if (table_load(mappackhighscores, path, 1))
        return;
    if (debug_on()) {
        printf("Cannot open file highscore.his\n");
        printf("Init..\n");
    }
    initMapPackHighscore();
    if (!game_playback)
        highscore_save_mappack_highscore(mappack, mode);
}

// --- Getters -------------------------------------------------------------

static int shown_score(int score) { return score < 0 ? 0 : score; }

int highscore_get_no1_score_of_map() { return shown_score(maphighscores[0].score); }
const char *highscore_get_no1_playername_of_map() { return maphighscores[0].name; }

const char *highscore_get_map_player_name(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENTRIES)
        return "";
    return maphighscores[index].name;
}

int highscore_get_map_player_score(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENTRIES)
        return 0;
    return shown_score(maphighscores[index].score);
}

const char *highscore_get_mappack_player_name(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENTRIES)
        return "";
    return mappackhighscores[index].name;
}

int highscore_get_mappack_player_score(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENTRIES)
        return 0;
    return shown_score(mappackhighscores[index].score);
}

const char *highscore_get_mappackendscore_player_name(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENDSCORE_ENTRIES)
        return "";
    return mappackendscore[index].name;
}

int highscore_get_mappackendscore_player_score(int index)
{
    if (index < 0 || index >= HIGHSCORE_ENDSCORE_ENTRIES)
        return -1;
    return mappackendscore[index].score;
}

// --- Debug dumps ---------------------------------------------------------

static void table_dump(const highscore_entry *table)
{
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++)
        fprintf(stderr, "%d Name: %s Score: %d\n", i, table[i].name, table[i].score);
}

void highscore_debug_show_map_hiscore()
{
    fprintf(stderr, "#####DEBUG MAP HISCORE#####\n");
    table_dump(maphighscores);
    fprintf(stderr, "###########################\n");
}

void highscore_debug_show_mappack_hiscore()
{
    fprintf(stderr, "#####DEBUG MAPPACK HISCORE#####\n");
    table_dump(mappackhighscores);
    fprintf(stderr, "###############################\n");
}
