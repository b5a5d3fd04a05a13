// Level files as text; see level_text.h.
#include "engine/level_format/level_text.h"

#include <cstring>

#include "engine/level_format/level_chars.h"
#include "engine/utils.h"
#include "engine/world.h"

std::vector<std::string> level_text_reads(const std::string &bytes)
{
    std::vector<std::string> reads;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t most = bytes.size() - pos < LEVEL_READ_MAX ? bytes.size() - pos : LEVEL_READ_MAX;
        const void *feed = memchr(bytes.data() + pos, '\n', most);
        const size_t n = feed != nullptr ? (size_t)((const char *)feed - (bytes.data() + pos)) + 1 : most;
        reads.push_back(bytes.substr(pos, n));
        pos += n;
    }
    return reads;
}

std::string level_text_trimmed(const std::string &read)
{
    char buf[LEVEL_READ_MAX + 1];
    const size_t n = read.size() < LEVEL_READ_MAX ? read.size() : LEVEL_READ_MAX;
    memcpy(buf, read.data(), n);
    buf[n] = '\0';
    return utils_trim(buf);
}

std::string level_text_row(const level_text &t, int y)
{
    return level_row_written(t.cells.data() + (size_t)y * t.w, t.w);
}

std::string level_row_written(const char *cells, int w)
{
    std::string row(cells, (size_t)(w > 0 ? w : 0));
    if (!row.empty() && row.front() == ' ')
        row.front() = '#';
    if (!row.empty() && row.back() == ' ')
        row.back() = '#';
    return row;
}

std::string level_text_write(const level_text &t, const std::string &eol)
{
    std::string out = "leveldesigner=" + t.designer + eol;
    if (t.has_diamonds)
        out += "diamonds " + std::to_string(t.diamonds) + eol;
    out += "level " + std::to_string(t.level) + eol;
    for (int y = 0; y < t.h; y++)
        out += level_text_row(t, y) + eol;
    return out;
}

level_text level_text_of_world(const world &w, int diamonds, int level)
{
    level_text t;
    t.designer = w.leveldesigner;
    t.has_diamonds = true;
    t.diamonds = diamonds;
    t.level = level;
    t.w = w.level_w;
    t.h = w.level_h;
    t.cells.resize((size_t)t.w * t.h);
    for (int y = 0; y < t.h; y++)
        for (int x = 0; x < t.w; x++)
            t.cells[(size_t)y * t.w + x] = level_char_of_cell(w, x, y);
    return t;
}
