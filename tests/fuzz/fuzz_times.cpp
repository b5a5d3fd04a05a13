// Fuzz target of the SPEEDRUN times reader: any bytes as a times file,
// parsed directly and loaded from disk. A good image is a sorted table of at
// most ten rows with printable names that formats back to the same bytes; a
// damaged one is an empty table with a reason. Either way a run added after
// it is saved and reads back the same.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/times_file.h"
#include "fuzz_support.h"

namespace {

FUZZ_NO_COVERAGE void check_table(const times_table &t)
{
    FUZZ_CHECK(t.rows_num >= 0 && t.rows_num <= TIMES_ROWS);
    for (int i = 0; i < t.rows_num; i++) {
        const times_row &r = t.rows[i];
        FUZZ_CHECK(r.ticks >= 1 && r.ticks <= TIMES_TICKS_MAX);
        FUZZ_CHECK(r.cpu == 0 || r.cpu == 1);
        const size_t len = strnlen(r.name, sizeof r.name);
        FUZZ_CHECK(len >= 1 && len <= TIMES_NAME_MAX);
        for (size_t k = 0; k < len; k++)
            FUZZ_CHECK(r.name[k] >= 32 && r.name[k] <= 126);
        if (i > 0)
            FUZZ_CHECK(t.rows[i - 1].ticks <= r.ticks);
    }
}

FUZZ_NO_COVERAGE bool same(const times_table &a, const times_table &b)
{
    if (a.rows_num != b.rows_num)
        return false;
    for (int i = 0; i < a.rows_num; i++)
        if (a.rows[i].ticks != b.rows[i].ticks || a.rows[i].cpu != b.rows[i].cpu ||
            strcmp(a.rows[i].name, b.rows[i].name) != 0)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_scratch_dir();
    const char *bytes = reinterpret_cast<const char *>(data);
    times_table t;
    char why[64];
    const int result = times_parse(bytes, size, &t, why, sizeof why);
    check_table(t);
    if (result == 0) {
        char out[TIMES_FILE_MAX + 1];
        const size_t n = times_format(t, out, sizeof out);
        FUZZ_CHECK(n == size && memcmp(out, bytes, size) == 0);
    } else {
        FUZZ_CHECK(result == -1 && t.rows_num == 0 && why[0] != '\0');
    }

    // From disk: the same table.
    fuzz_write_data_file("levels/fz/level1_2.times", data, size);
    times_table loaded;
    times_load("fz", 1, &loaded);
    check_table(loaded);
    FUZZ_CHECK(same(loaded, t));

    // A run added (its name from the input) saves and reads back the same.
    std::string name(bytes, size < 70 ? size : 70);
    const int ticks = size >= 3 ? (int)(data[0] | data[1] << 8 | (data[2] & 0x7f) << 16) : 5;
    times_add(loaded, name.c_str(), ticks, size & 1);
    check_table(loaded);
    FUZZ_CHECK(times_save("fz", 1, loaded) == 0);
    times_table back;
    times_load("fz", 1, &back);
    FUZZ_CHECK(same(back, loaded));
    return 0;
}
