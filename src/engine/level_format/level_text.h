// A level file as text: the lines the way the game's reader cuts them, and
// the writer of a level's values and map in the plain form the reader reads.
#ifndef KORVADEL_LEVEL_TEXT_H
#define KORVADEL_LEVEL_TEXT_H

#include <string>
#include <vector>

struct world;

// One read of the map reader takes at most this many bytes, up to and
// including a line feed; a longer line goes on in the next read.
#define LEVEL_READ_MAX 999

// The bytes of a file cut into the reads of the map reader (each with its
// line feed when it has one).
std::vector<std::string> level_text_reads(const std::string &bytes);
// A read as the reader looks at it: up to a zero byte, white space trimmed
// from both ends.
std::string level_text_trimmed(const std::string &read);

// Goes through a file's bytes the way the reader does: a parameter line is
// the whole line (of which level_text_trimmed looks at the first 999
// bytes), a map row one read. Each gives the bytes it took, line feed
// included; "" at the end.
struct level_text_cursor {
    const std::string &bytes;
    size_t pos = 0;

    bool at_end() const { return pos >= bytes.size(); }
    std::string line();
    std::string row();
};

// A level's values and its map, one character per cell, row by row.
struct level_text {
    std::string designer = "none";
    bool has_diamonds = false;
    int diamonds = 0;   // as the file gives it, before the mode divides it
    int level = 1;
    int w = 0;
    int h = 0;
    std::vector<char> cells;
    // The maps of earlier "level" lines, which a later one replaced, each
    // as its rows are written. The reader still took them: they passed its
    // checks and drew their diamonds' colours from the generator, which the
    // colours of the map that stands go on from, so the writer keeps them.
    std::vector<std::vector<std::string>> replaced;
};

// Row y as the file writes it: a space at either end would be trimmed away
// and move the row, so it is written as border (the outer ring becomes
// border anyway).
std::string level_text_row(const level_text &t, int y);
// The same for w cells of a row anywhere.
std::string level_row_written(const char *cells, int w);

// The file: "leveldesigner=", "diamonds " (when it has one), each replaced
// map ("level ", its rows, a blank line), "level ", then the rows, every
// line ended by eol.
std::string level_text_write(const level_text &t, const std::string &eol = "\n");

// The values and the map of a file the way the game's reader takes them:
// the same parameter lines (whole lines, the first 999 bytes looked at),
// the same map rows (reads of 999 bytes, trimmed, up to a blank one or 512
// rows; a later "level" line's map replaces the first, which is kept in
// replaced), a character the format does not know as '#' and the cells
// past a short row as 'w'. For a file the reader takes, writing this out
// gives a file that loads into the same world.
level_text level_text_read(const std::string &bytes);

#endif
