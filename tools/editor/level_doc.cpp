// Reading a level file into the editor's document and writing it back; see
// level_doc.h.
#include "level_doc.h"

#include <cstring>

#include "engine/level_format/level_chars.h"
#include "engine/level_format/level_text.h"
#include "engine/utils.h"

namespace {

// Holds a level file as the pieces the game's reader takes, so that saving can put untouched
// pieces back as they were. parse() fills chunks_, notes which chunk holds each value and the map
// rows, and keeps copies of the header and rows as read. serialize() compares the present state
// with those copies, then joins the chunks, patches them line by line or writes the whole level
// with plain_text(). Edits change the size, the cells and the header, never chunks_.
bool ends_line(const std::string &s) { return !s.empty() && s.back() == '\n'; }

// The read as the game's reader sees it.
std::string trimmed(const std::string &read) { return level_text_trimmed(read); }

} // namespace

level_doc level_doc::blank(int w, int h, int level)
{
    // No chunks are set and level_chunk_ stays -1, so serialize() writes a new level in the plain
    // form.
    level_doc d;
    d.header.has_diamonds = true;
    d.header.diamonds = 0;
    d.header.level = level;
    std::vector<char> cells((size_t)w * h, '.');
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                cells[(size_t)y * w + x] = '#';
    d.replace_map(w, h, cells);
    return d;
}

// cells must hold w * h characters, row after row. The copies of the file's rows are left alone,
// so serialize() still compares against what was read.
void level_doc::replace_map(int w, int h, const std::vector<char> &cells)
{
    w_ = w;
    h_ = h;
    cells_ = cells;
}

level_doc level_doc::parse(const std::string &bytes)
{
    level_doc d;
    // The file cut as the game's reader takes it: whole parameter lines,
    // map rows of one read each.
    level_text_cursor in{bytes};
    // Stores the piece untrimmed, line end included, and returns its index; only the parsing works
    // on the trimmed text.
    auto take = [&d](const std::string &piece) {
        d.chunks_.push_back(piece);
        return (int)d.chunks_.size() - 1;
    };
    while (!in.at_end()) {
        const int i = take(in.line());
        std::string line = trimmed(d.chunks_[(size_t)i]);
        if (line.empty())
            continue;
        int number = 0;
        char *text = nullptr;
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        // When a line occurs twice the later one counts: a second level line takes over the
        // number, the map and level_chunk_.
        if (utils_get_param(buf.data(), "level", &number)) {
            d.level_chunk_ = i;
            d.header.level = number;
            // The map reader takes the rows up to a blank line, which it
            // reads too.
            d.map_first_ = i + 1;
            std::vector<std::string> rows;
            int end = d.map_first_;
            while (!in.at_end() && rows.size() < DOC_SIZE_MAX) {
                // end moves on only after a real row. With rows in chunks 3 to 5 and a blank one
                // in 6, map_end_ is 6, so the blank line is not part of the map and is written
                // back like any other line.
                end = take(in.row());
                std::string row = trimmed(d.chunks_[(size_t)end]);
                if (row.empty())
                    break;
                rows.push_back(row);
                end++;
            }
            d.map_end_ = end;
            if (rows.size() == DOC_SIZE_MAX && !in.at_end() && !trimmed(d.chunks_[(size_t)take(in.row())]).empty())
                d.rewrite_whole_ = true;  // one row too many: the game refuses it
            int w = rows.empty() ? 0 : (int)rows[0].size();
            if (w > DOC_SIZE_MAX) {
                w = DOC_SIZE_MAX;
                d.rewrite_whole_ = true;
            }
            d.file_rows_.clear();
            std::vector<char> cells;
            for (const std::string &row : rows) {
                // The first row sets the width. With a width of 5, a row of 3 characters gets two
                // 'w' cells at its end, and a row of 7 loses its last two.
                std::string cellrow((size_t)w, 'w');
                for (int x = 0; x < w && x < (int)row.size(); x++)
                    cellrow[(size_t)x] = level_char_known(row[(size_t)x]);
                // Kept in the converted form, as cells_ is; comparing with the raw text would make
                // padded or converted rows look edited.
                d.file_rows_.push_back(cellrow);
                cells.insert(cells.end(), cellrow.begin(), cellrow.end());
            }
            d.replace_map(w, (int)rows.size(), cells);
            d.file_w_ = w;
        } else if (utils_get_param(buf.data(), "diamonds", &number)) {
            d.diamonds_chunk_ = i;
            d.header.has_diamonds = true;
            d.header.diamonds = number;
        } else if (utils_get_param_str(buf.data(), "leveldesigner", &text)) {
            d.designer_chunk_ = i;
            d.header.designer = text;
        }
    }
    // The first line alone decides the line end of lines written later; unchanged chunks keep
    // their own.
    if (!d.chunks_.empty() && d.chunks_[0].size() >= 2 && d.chunks_[0].compare(d.chunks_[0].size() - 2, 2, "\r\n") == 0)
        d.eol_ = "\r\n";
    // The last chunk is left out of the test, because a file may end without a newline.
    for (size_t i = 0; i + 1 < d.chunks_.size(); i++)
        if (!ends_line(d.chunks_[i]))
            d.rewrite_whole_ = true;  // a read split a long line
    // Taken after the loop, so that it holds every value read and serialize() can tell later
    // changes from it.
    d.file_header_ = d.header;
    return d;
}

// The map and values as the format's writer writes them.
level_text level_doc::as_text() const
{
    level_text t;
    t.designer = header.designer;
    t.has_diamonds = header.has_diamonds;
    t.diamonds = header.diamonds;
    t.level = header.level;
    t.w = w_;
    t.h = h_;
    t.cells = cells_;
    return t;
}

std::string level_doc::render_row(int y) const { return level_row_written(cells_.data() + (size_t)y * w_, w_); }

std::string level_doc::plain_text() const { return level_text_write(as_text(), eol_); }

std::string level_doc::serialize() const
{
    bool rows_same = w_ == file_w_ && (size_t)h_ == file_rows_.size();
    for (int y = 0; rows_same && y < h_; y++)
        rows_same = file_rows_[(size_t)y].compare(0, (size_t)w_, &cells_[(size_t)y * w_], (size_t)w_) == 0;
    // With nothing changed the chunks are joined as they are, even when rewrite_whole_ is set.
    if (rows_same && header == file_header_ && !chunks_.empty()) {
        std::string out;
        for (const std::string &c : chunks_)
            out += c;
        return out;
    }
    // Without a level line there is no place in the file to patch the map into.
    if (level_chunk_ < 0 || rewrite_whole_)
        return plain_text();

    std::string out;
    auto add_line = [&](const std::string &text) {
        // The file's last chunk may lack a line end; without this, the new line would run on from
        // it.
        if (!out.empty() && !ends_line(out))
            out += eol_;
        out += text + eol_;
    };
    auto add_map = [&]() {
        for (int y = 0; y < h_; y++) {
            // Rows are matched by position. Rows added at the bottom leave the old ones untouched,
            // a row put in at the top makes each shifted row that differs be rewritten, and a new
            // width rewrites them all.
            bool same = w_ == file_w_ && (size_t)y < file_rows_.size() &&
                        file_rows_[(size_t)y].compare(0, (size_t)w_, &cells_[(size_t)y * w_], (size_t)w_) == 0;
            if (same) {
                if (!out.empty() && !ends_line(out))
                    out += eol_;
                out += chunks_[(size_t)(map_first_ + y)];
            } else {
                add_line(render_row(y));
            }
        }
    };
    const int n = (int)chunks_.size();
    for (int i = 0; i < n; i++) {
        if (i == level_chunk_) {
            // Values the file had no line for go just before the map.
            if (designer_chunk_ < 0 && header.designer != file_header_.designer)
                add_line("leveldesigner=" + header.designer);
            if (diamonds_chunk_ < 0 && header.has_diamonds)
                add_line("diamonds " + std::to_string(header.diamonds));
            if (header.level != file_header_.level)
                add_line("level " + std::to_string(header.level));
            else
                out += chunks_[(size_t)i];
            add_map();
            // Skips the old map rows: the loop's i++ then lands on map_end_, the first chunk after
            // the map.
            i = map_end_ - 1;
            continue;
        }
        // A diamond count that was switched off becomes an empty line, which parse() skips.
        if (i == designer_chunk_ && header.designer != file_header_.designer)
            add_line("leveldesigner=" + header.designer);
        else if (i == diamonds_chunk_ && (header.diamonds != file_header_.diamonds || !header.has_diamonds))
            add_line(header.has_diamonds ? "diamonds " + std::to_string(header.diamonds) : std::string());
        else
            out += chunks_[(size_t)i];
    }
    return out;
}
