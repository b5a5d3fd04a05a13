// Level files as text; see level_text.h.
#include "engine/level_format/level_text.h"

#include <cstring>

#include "engine/level_format/level_chars.h"
#include "engine/utils.h"
#include "engine/world.h"

// Cuts at a line feed or after LEVEL_READ_MAX bytes, whichever comes first. Each pass takes at
// least one byte, so the loop ends and the reads joined give bytes back. A line of 1200 characters
// and its line feed comes out as reads of 999 and 202 bytes.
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
    // One byte more than a read, for the terminator. The returned string is a copy, made before
    // buf goes away.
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
    // One replaced cell at each end is enough, as trimming stops there: "  a " becomes "# a#" and
    // its inner space stays.
    if (!row.empty() && row.front() == ' ')
        row.front() = '#';
    if (!row.empty() && row.back() == ' ')
        row.back() = '#';
    return row;
}

std::string level_text_write(const level_text &t, const std::string &eol)
{
    // The parameters go ahead of the maps: no blank line closes the last map, so a line after it
    // could be read as one more row.
    std::string out = "leveldesigner=" + t.designer + eol;
    if (t.has_diamonds)
        out += "diamonds " + std::to_string(t.diamonds) + eol;
    // Each replaced map ends at a blank line, also after a full grid,
    // where the reader looks at one more row.
    for (const std::vector<std::string> &rows : t.replaced) {
        out += "level " + std::to_string(t.level) + eol;
        for (const std::string &row : rows)
            out += row + eol;
        out += eol;
    }
    out += "level " + std::to_string(t.level) + eol;
    for (int y = 0; y < t.h; y++)
        out += level_text_row(t, y) + eol;
    return out;
}

std::string level_text_cursor::line()
{
    if (at_end())
        return std::string();
    // No length limit here, so the tail of an overlong parameter line is skipped and not taken for
    // a new line.
    const size_t end = bytes.find('\n', pos);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    std::string taken = bytes.substr(pos, next - pos);
    pos = next;
    return taken;
}

std::string level_text_cursor::row()
{
    if (at_end())
        return std::string();
    // Unlike line(), the rest of an overlong row stays at pos and becomes the next row.
    const size_t most = bytes.size() - pos < LEVEL_READ_MAX ? bytes.size() - pos : LEVEL_READ_MAX;
    const void *feed = memchr(bytes.data() + pos, '\n', most);
    const size_t n = feed != nullptr ? (size_t)((const char *)feed - (bytes.data() + pos)) + 1 : most;
    std::string taken = bytes.substr(pos, n);
    pos += n;
    return taken;
}

namespace {

void read_map_rows(level_text_cursor &in, level_text &t)
{
    // The standing map is written out while w, h and cells still describe it; a map without rows
    // leaves nothing in replaced.
    if (t.h > 0) {
        std::vector<std::string> rows;
        for (int y = 0; y < t.h; y++)
            rows.push_back(level_text_row(t, y));
        t.replaced.push_back(rows);
    }
    t.w = 0;
    t.h = 0;
    t.cells.clear();
    std::string row;
    // The height is tested first, so a full grid takes no further read here. The blank row that
    // ends a map is consumed.
    while (t.h < GRID_SIZE && !in.at_end() && !(row = level_text_trimmed(in.row())).empty()) {
        if (t.h == 0)
            t.w = (int)row.size();
        // The first row fixes the width and later ones are cut or filled to it, so cells holds
        // exactly w * h characters, as level_text_row needs. At width 5, a row of 3 gets two 'w'.
        for (int x = 0; x < t.w; x++)
            t.cells.push_back(x < (int)row.size() ? level_char_known(row[(size_t)x]) : 'w');
        t.h++;
    }
    // After a full grid the reader looks at one more row.
    if (t.h == GRID_SIZE)
        in.row();
}

} // namespace

level_text level_text_read(const std::string &bytes)
{
    level_text t;
    level_text_cursor in{bytes};
    while (!in.at_end()) {
        const std::string line = level_text_trimmed(in.line());
        if (line.empty())
            continue;
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        int number = 0;
        char *text = nullptr;
        // Lines that match no parameter are passed over silently; of repeated ones the last value
        // stays.
        if (utils_get_param(buf.data(), "level", &number)) {
            t.level = number;
            read_map_rows(in, t);
        } else if (utils_get_param(buf.data(), "diamonds", &number)) {
            t.has_diamonds = true;
            t.diamonds = number;
        } else if (utils_get_param_str(buf.data(), "leveldesigner", &text)) {
            t.designer = text;
        }
    }
    return t;
}
