// A level file as the editor holds it: the header values, the map as one
// character per cell, and the file's own lines, so that what was not changed
// is written back byte for byte. The file is cut into lines exactly as the
// game's reader cuts it (at most 999 bytes per read, then trimmed), so the
// map and values seen here are the ones the game would load.
#ifndef KORVADEL_EDITOR_LEVEL_DOC_H
#define KORVADEL_EDITOR_LEVEL_DOC_H

#include <string>
#include <vector>

struct level_text;

// Bounds of the values the editor lets a designer set.
#define DOC_SIZE_MIN 3
#define DOC_SIZE_MAX 512
#define DOC_DIAMONDS_MAX 9999
#define DOC_LEVEL_MAX 9999
#define DOC_DESIGNER_MAX 32
// Largest file the editor reads (a full 512 x 512 map is about 263 kB).
#define DOC_FILE_MAX (4 * 1024 * 1024)

// The values of a level besides its map. A missing line keeps what the game
// falls back to: designer "none", no diamond count (the game refuses that).
struct doc_header {
    std::string designer = "none";
    bool has_diamonds = false;
    int diamonds = 0;
    int level = 1;
    bool operator==(const doc_header &o) const
    {
        return designer == o.designer && has_diamonds == o.has_diamonds && diamonds == o.diamonds && level == o.level;
    }
    bool operator!=(const doc_header &o) const { return !(*this == o); }
};

class level_doc {
public:
    // A new level: border ring, earth inside, the given level number.
    static level_doc blank(int w, int h, int level);
    // Reads the bytes of a level file the way the game does. Never fails:
    // a file without a map gives an empty map.
    static level_doc parse(const std::string &bytes);
    // The file text: unchanged lines keep their bytes, changed map rows and
    // values are written in the plain form the game reads.
    std::string serialize() const;

    int width() const { return w_; }
    int height() const { return h_; }
    char at(int x, int y) const { return cells_[(size_t)y * w_ + x]; }
    void set(int x, int y, char c) { cells_[(size_t)y * w_ + x] = c; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    const std::vector<char> &cells() const { return cells_; }
    // Replaces the whole map (resizes, undo of resizes).
    void replace_map(int w, int h, const std::vector<char> &cells);

    doc_header header;

    // Whether the value or map came from the file as read (for tests and
    // for telling a file that cannot be written back as it was).
    bool had_map() const { return level_chunk_ >= 0; }

private:
    int w_ = 0, h_ = 0;
    std::vector<char> cells_;

    // The file as the game reads it: one entry per read, with its line end.
    std::vector<std::string> chunks_;
    std::string eol_ = "\n";
    int designer_chunk_ = -1, diamonds_chunk_ = -1, level_chunk_ = -1;
    int map_first_ = 0, map_end_ = 0;  // chunks holding the map rows
    doc_header file_header_;
    int file_w_ = 0;
    std::vector<std::string> file_rows_;  // the rows as cells, as read
    // The file cannot be patched line by line (a read split a long line, or
    // the map was cut); a changed document is then written out whole.
    bool rewrite_whole_ = false;

    level_text as_text() const;
    std::string render_row(int y) const;
    std::string plain_text() const;
};

#endif
