// Fuzz target of the highscore reader: any bytes as a level highscore file
// and as a mappack highscore file. The complete records of the file replace
// the start of the table and the rest keeps its earlier content, every name
// stays terminated, the file itself is not changed by reading, and after an
// insertion the table is sorted and saves to a 1088-byte file that reads
// back the same. The same bytes as a level end's pending file are finished
// (a sound one: the table becomes its image) or removed, never both kept.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/highscore.h"
#include "engine/highscore_commit.h"
#include "engine/mappack.h"
#include "fuzz_support.h"

namespace {

const char *const level_file = "levels/fz/level1_2.his";
const char *const pack_file = "levels/fz/highscore2.his";
const char *const pending_file = "levels/fz/level1_2.his.pending";

void load_tables(void *)
{
    highscore_load_map_highscore(0, 1, 2);
    highscore_load_mappack_highscore(0, 2);
}

void recover(void *) { highscore_commit_recover("fz", 1, 2); }

// Whether bytes are a pending file the recovery takes: its size, its
// mark and one known letter a row.
bool pending_sound(const uint8_t *data, size_t size)
{
    if (size != 6 + HIGHSCORE_ENTRIES + HIGHSCORE_FILE_BYTES || memcmp(data, "KVHS1\n", 6) != 0)
        return false;
    for (int r = 0; r < HIGHSCORE_ENTRIES; r++)
        if (data[6 + r] != 'k' && data[6 + r] != 'n' && data[6 + r] != 'r')
            return false;
    return true;
}

void save_tables(void *)
{
    highscore_save_maphighscore(0, 1, 2);
    highscore_save_mappack_highscore(0, 2);
}

// A recognisable table content before the load.
void prefill(highscore_entry *table)
{
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        memset(table[i].name, 0, sizeof table[i].name);
        snprintf(table[i].name, sizeof table[i].name, "before%d", i);
        table[i].score = 1000 - i;
    }
}

void check_table(const highscore_entry *table, const uint8_t *data, size_t size)
{
    size_t got = size / 68 < HIGHSCORE_ENTRIES ? size / 68 : HIGHSCORE_ENTRIES;
    for (size_t i = 0; i < HIGHSCORE_ENTRIES; i++) {
        const highscore_entry &e = table[i];
        FUZZ_CHECK(memchr(e.name, '\0', sizeof e.name) != nullptr);
        if (i < got) {
            const uint8_t *r = data + i * 68;
            size_t len = strnlen(reinterpret_cast<const char *>(r), 63);
            FUZZ_CHECK(strlen(e.name) == len && memcmp(e.name, r, len) == 0);
            uint32_t s = (uint32_t)r[64] | ((uint32_t)r[65] << 8) | ((uint32_t)r[66] << 16) | ((uint32_t)r[67] << 24);
            FUZZ_CHECK(e.score == (int32_t)s);
        } else {
            char expect[64];
            snprintf(expect, sizeof expect, "before%zu", i);
            FUZZ_CHECK(strcmp(e.name, expect) == 0 && e.score == (int)(1000 - i));
        }
    }
}

void check_sorted(const highscore_entry *table)
{
    for (int i = 1; i < HIGHSCORE_ENTRIES; i++)
        FUZZ_CHECK(table[i - 1].score >= table[i].score);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool catalogue = false;
    if (!catalogue) {
        fuzz_scratch_dir();
        const char level[] = "diamonds 1\nlevel 1\n######\n#EEEE#\n#X...#\n######\n";
        fuzz_write_data_file("levels/fz/level1.lev", level, sizeof level - 1);
        load_mappacks_list();
        catalogue = true;
    }
    fuzz_write_data_file(level_file, data, size);
    fuzz_write_data_file(pack_file, data, size);
    prefill(maphighscores);
    prefill(mappackhighscores);

    FUZZ_CHECK(fuzz_guarded(load_tables, nullptr) == -1);
    check_table(maphighscores, data, size);
    check_table(mappackhighscores, data, size);
    std::string on_disk;
    FUZZ_CHECK(fuzz_read_data_file(level_file, &on_disk));
    FUZZ_CHECK(on_disk.size() == size && (size == 0 || memcmp(on_disk.data(), data, size) == 0));

    // The getters never show a negative score and always give a name.
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        FUZZ_CHECK(highscore_get_map_player_score(i) >= 0);
        FUZZ_CHECK(highscore_get_mappack_player_score(i) >= 0);
        FUZZ_CHECK(highscore_get_map_player_name(i) != nullptr);
    }
    FUZZ_CHECK(highscore_get_no1_score_of_map() >= 0);

    // An insertion sorts the table; the save reads back the same.
    int score = size >= 4 ? (int)(data[0] | (data[1] << 8) | (data[2] << 16)) : 7;
    std::string name(reinterpret_cast<const char *>(data), size < 80 ? size : 80);
    highscore_addentry(name.c_str(), score);
    highscore_mappack_addentry("FUZZ", score);
    check_sorted(maphighscores);
    check_sorted(mappackhighscores);
    highscore_entry map_before[HIGHSCORE_ENTRIES], pack_before[HIGHSCORE_ENTRIES];
    memcpy(map_before, maphighscores, sizeof map_before);
    memcpy(pack_before, mappackhighscores, sizeof pack_before);

    FUZZ_CHECK(fuzz_guarded(save_tables, nullptr) == -1);
    std::string saved;
    FUZZ_CHECK(fuzz_read_data_file(level_file, &saved) && saved.size() == 1088);
    FUZZ_CHECK(fuzz_read_data_file(pack_file, &saved) && saved.size() == 1088);
    initMapHighscore();
    initMapPackHighscore();
    FUZZ_CHECK(fuzz_guarded(load_tables, nullptr) == -1);
    for (int i = 0; i < HIGHSCORE_ENTRIES; i++) {
        FUZZ_CHECK(strcmp(maphighscores[i].name, map_before[i].name) == 0);
        FUZZ_CHECK(maphighscores[i].score == map_before[i].score);
        FUZZ_CHECK(strcmp(mappackhighscores[i].name, pack_before[i].name) == 0);
        FUZZ_CHECK(mappackhighscores[i].score == pack_before[i].score);
    }

    std::string table_before;
    FUZZ_CHECK(fuzz_read_data_file(level_file, &table_before));
    fuzz_write_data_file(pending_file, data, size);
    FUZZ_CHECK(fuzz_guarded(recover, nullptr) == -1);
    std::string left, table_after;
    FUZZ_CHECK(!fuzz_read_data_file(pending_file, &left));
    FUZZ_CHECK(fuzz_read_data_file(level_file, &table_after));
    if (pending_sound(data, size))
        FUZZ_CHECK(table_after.size() == HIGHSCORE_FILE_BYTES &&
                   memcmp(table_after.data(), data + 6 + HIGHSCORE_ENTRIES, HIGHSCORE_FILE_BYTES) == 0);
    else
        FUZZ_CHECK(table_after == table_before);
    return 0;
}
