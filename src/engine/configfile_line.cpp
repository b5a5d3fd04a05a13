// One line of "korvadel.cfg" changed in place; see configfile.h.
#include "engine/configfile.h"

#include <cstdio>
#include <unistd.h>

#include "engine/file_read.h"
#include "engine/utils.h"

std::string configfile_with_line(const std::string &text, const char *key, int value)
{
    const std::string line = std::string(key) + "=" + std::to_string(value) + "\n";
    std::string out;
    bool placed = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string whole = text.substr(at, end - at);
        at = end;
        // The line as the reader sees it: trimmed, up to its first zero byte.
        std::string trimmed(whole.c_str());
        int ignored = 0;
        if (!utils_get_param(utils_trim(&trimmed[0]), key, &ignored)) {
            out += whole;
            continue;
        }
        // The first of the key's lines gives its place to the new one; the
        // others go (the reader would take the last of them).
        if (!placed)
            out += line;
        placed = true;
    }
    if (!placed) {
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += line;
    }
    return out;
}

int configfile_save_line(const char *key, int value)
{
    std::string text;
    const std::string from = utils_fullname("korvadel.cfg");
    bool cut = false;
    const file_read_status got = file_read_bounded(from.c_str(), CONFIGFILE_EDIT_MAX, text, &cut);
    if (got == FILE_READ_MISSING && access(from.c_str(), F_OK) != 0)
        return configfile_save();
    if (got != FILE_READ_OK || cut) {
        fprintf(stderr, "Error: %s is not changed: %s\n", from.c_str(),
                cut ? "it is larger than 64 KiB" : file_read_why(got));
        return -1;
    }
    const std::string edited = configfile_with_line(text, key, value);
    const char *to = utils_write_name("korvadel.cfg");
    if (utils_write_file_atomic(to, edited.data(), edited.size()) != 0) {
        fprintf(stderr, "Error writing %s\n", to);
        return -1;
    }
    return 0;
}
