// Fuzz target of the extras reader: any bytes as "korvadel-extras.cfg".
// Loading never ends the process and leaves every setting inside its range;
// the file a save would write loads back to the same values, and a save
// keeps every line it did not take as it was.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/extras.h"
#include "fuzz_support.h"

namespace {

void load(void *) { extras_load(); }

std::vector<std::string> values()
{
    std::vector<std::string> out;
    for (int id = 0; id < extras_count(); id++) {
        char shown[96];
        extras_format_value(id, shown, sizeof shown);
        out.push_back(shown);
    }
    return out;
}

void check_in_range()
{
    extras_store &s = extras_game();
    for (int id = 0; id < s.count(); id++) {
        const extras_spec &spec = s.spec(id);
        if (spec.kind == EXTRAS_TEXT) {
            FUZZ_CHECK(extras_text_ok(s.text(id), spec.max));
        } else {
            FUZZ_CHECK(s.value(id) >= spec.min && s.value(id) <= spec.max);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_scratch_dir();
    fuzz_write_data_file(EXTRAS_FILE, data, size);
    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    check_in_range();
    const std::vector<std::string> loaded = values();

    // What a save writes reads back the same; the lines not taken stay. (A
    // file near the size limit can grow past it by the settings it lacked.)
    const std::string saved = extras_file_text();
    if (saved.size() > EXTRAS_FILE_MAX)
        return 0;
    fuzz_write_data_file(EXTRAS_FILE, saved.data(), saved.size());
    FUZZ_CHECK(fuzz_guarded(load, nullptr) == -1);
    FUZZ_CHECK(values() == loaded);
    FUZZ_CHECK(extras_file_text() == saved);
    return 0;
}
