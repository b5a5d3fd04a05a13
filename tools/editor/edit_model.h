// The editor's model without any window: a level document, the drawing
// tools, a rectangle selection with a clipboard, and undo/redo of every
// change (cells, resizes, header values) with a saved mark.
#ifndef KORVADEL_EDITOR_EDIT_MODEL_H
#define KORVADEL_EDITOR_EDIT_MODEL_H

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level_doc.h"

// Steps kept for undo; the oldest go first beyond this.
#define EDIT_HISTORY_MAX 1000

// A rectangle of cells, corners included; x0 <= x1 and y0 <= y1.
struct cell_rect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0 || y1 < y0; }
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Whether a designer's name stays within what the level format and the
// font hold: at most DOC_DESIGNER_MAX of letters, digits, space and . , ' ! ? - _
bool designer_name_ok(const std::string &name);
// Whether every header value lies within its bounds.
bool header_ok(const doc_header &h);

// The cells the shape tools paint, in order: the straight line from
// (x0, y0) to (x1, y1), both ends included; the rectangle with those
// corners, its rim or all of it.
std::vector<std::pair<int, int>> line_cells(int x0, int y0, int x1, int y1);
std::vector<std::pair<int, int>> rect_cells(int x0, int y0, int x1, int y1, bool filled);

class edit_model {
public:
    explicit edit_model(const level_doc &doc = level_doc::blank(40, 22, 1));

    const level_doc &doc() const { return doc_; }
    int width() const { return doc_.width(); }
    int height() const { return doc_.height(); }
    char at(int x, int y) const { return doc_.at(x, y); }

    // The pencil: a stroke paints every cell on the straight lines between
    // the points it is given, and is one undo step.
    void stroke_begin(int x, int y, char c);
    void stroke_to(int x, int y);
    void stroke_end();
    bool stroking() const { return stroking_; }

    void line(int x0, int y0, int x1, int y1, char c);
    void rect(int x0, int y0, int x1, int y1, char c, bool filled);
    // Fills the 4-connected area of equal cells around (x, y) with c.
    void flood(int x, int y, char c);

    // The selection (not part of the history) and the clipboard.
    void select(int x0, int y0, int x1, int y1);
    void select_none() { selection_ = cell_rect(); }
    const cell_rect &selection() const { return selection_; }
    bool copy();
    bool cut(char fill);
    bool erase_selection(char fill);
    bool has_clipboard() const { return clip_w_ > 0; }
    int clipboard_width() const { return clip_w_; }
    int clipboard_height() const { return clip_h_; }
    // Puts the clipboard with its top left corner at (x, y); the pasted part
    // becomes the selection.
    bool paste(int x, int y);
    // Moves the selected cells by (dx, dy), leaving fill behind.
    bool move_selection(int dx, int dy, char fill);

    // False (and nothing changed) when a value is out of bounds.
    bool set_header(const doc_header &h);
    // New size, DOC_SIZE_MIN..DOC_SIZE_MAX each way: what fits stays where it
    // was, the outer ring becomes border on the new edges (exits and
    // generators stay), old border ring cells now inside become earth.
    bool resize(int w, int h);

    bool undo();
    bool redo();
    int undo_steps() const { return pos_; }
    int redo_steps() const { return (int)steps_.size() - pos_; }

    bool dirty() const { return saved_lost_ || saved_pos_ != pos_; }
    void mark_saved();

    // Goes up with every change (edits, undo, redo).
    unsigned long revision() const { return revision_; }
    // The cells changed since the last call (indices y * width + x); *all
    // is set when the whole map was replaced (size may have changed).
    std::vector<int> take_changed(bool *all);

private:
    struct cell_change {
        int index;
        char before;
        char after;
    };
    struct step {
        std::vector<cell_change> cells;
        bool map_replaced = false;
        int old_w = 0, old_h = 0, new_w = 0, new_h = 0;
        std::vector<char> old_cells, new_cells;
        bool header_changed = false;
        doc_header old_header, new_header;
        bool empty() const { return cells.empty() && !map_replaced && !header_changed; }
    };

    level_doc doc_;
    std::vector<step> steps_;
    int pos_ = 0;
    int saved_pos_ = 0;
    bool saved_lost_ = false;
    unsigned long revision_ = 0;

    step open_;
    std::unordered_map<int, size_t> open_index_;
    bool stroking_ = false;
    char stroke_c_ = '.';
    int stroke_x_ = 0, stroke_y_ = 0;

    cell_rect selection_;
    int clip_w_ = 0, clip_h_ = 0;
    std::vector<char> clip_;

    std::vector<int> changed_;
    bool changed_all_ = false;

    void paint(int x, int y, char c);
    void paint_line(int x0, int y0, int x1, int y1, char c);
    void commit();
    void apply_map(int w, int h, const std::vector<char> &cells);
    void touched(int index);
    cell_rect clip_to_map(cell_rect r) const;
};

#endif
