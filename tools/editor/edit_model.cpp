// The edit model; see edit_model.h.
#include "edit_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool designer_name_ok(const std::string &name)
{
    if (name.size() > DOC_DESIGNER_MAX)
        return false;
    for (char c : name) {
        // strchr() also finds the terminator of its string, so a zero byte passes this test and
        // needs its own check below.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || strchr(" .,'!?-_", c);
        if (!ok || c == '\0')
            return false;
    }
    // The reader drops spaces at the end of the line.
    return name.empty() || (name.front() != ' ' && name.back() != ' ');
}

bool header_ok(const doc_header &h)
{
    return designer_name_ok(h.designer) && h.diamonds >= 0 && h.diamonds <= DOC_DIAMONDS_MAX && h.level >= 1 &&
           h.level <= DOC_LEVEL_MAX;
}

// A fresh model reports the whole map as changed, so the first take_changed() makes its caller
// build everything.
edit_model::edit_model(const level_doc &doc) : doc_(doc) { changed_all_ = true; }

void edit_model::touched(int index)
{
    if (!changed_all_)
        changed_.push_back(index);
}

// The single path for cell edits of every tool. It records the change in the open step, which
// becomes undoable only at commit(). Cells off the map and cells that already hold c are skipped,
// so tools may pass coordinates without clipping them.
void edit_model::paint(int x, int y, char c)
{
    if (!doc_.inside(x, y) || doc_.at(x, y) == c)
        return;
    int index = y * doc_.width() + x;
    auto it = open_index_.find(index);
    if (it == open_index_.end()) {
        open_index_[index] = open_.cells.size();
        open_.cells.push_back({index, doc_.at(x, y), c});
    } else {
        // A cell has one record per step: the first paint fixes before, later ones only replace
        // after. Painting '.' to 'X' and then to 'G' leaves '.' to 'G'.
        open_.cells[it->second].after = c;
    }
    doc_.set(x, y, c);
    touched(index);
    revision_++;
}

// Bresenham's line in integers, for all directions; equal end points give one cell. From (0,0) to
// (3,1), err starts at 3 - 1 = 2 and the cells are (0,0), (1,0), (2,1), (3,1).
std::vector<std::pair<int, int>> line_cells(int x0, int y0, int x1, int y1)
{
    std::vector<std::pair<int, int>> cells;
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        cells.push_back({x0, y0});
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return cells;
}

std::vector<std::pair<int, int>> rect_cells(int x0, int y0, int x1, int y1, bool filled)
{
    std::vector<std::pair<int, int>> cells;
    // The corners may come in any order, as a drag can go up or left.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (filled || x == x0 || x == x1 || y == y0 || y == y1)
                cells.push_back({x, y});
    return cells;
}

void edit_model::paint_line(int x0, int y0, int x1, int y1, char c)
{
    for (const std::pair<int, int> &p : line_cells(x0, y0, x1, y1))
        paint(p.first, p.second, c);
}

// Closes the open step and puts it on the history. Each tool must end here, or its cells would
// join the next tool's step.
void edit_model::commit()
{
    // The index holds positions in open_.cells, which the removal below shifts.
    open_index_.clear();
    // Cells painted and painted back within one step are no change.
    open_.cells.erase(std::remove_if(open_.cells.begin(), open_.cells.end(),
                                     [](const cell_change &c) { return c.before == c.after; }),
                      open_.cells.end());
    if (open_.empty()) {
        open_ = step();
        return;
    }
    // A new change after an undo discards the steps that could have been redone.
    steps_.resize((size_t)pos_);
    // If the save was made at step 5 and the user went back to 3 before this change, the saved
    // state can't be reached any more and the document stays dirty until the next save.
    if (saved_pos_ > pos_)
        saved_lost_ = true;
    steps_.push_back(std::move(open_));
    open_ = step();
    pos_++;
    if ((int)steps_.size() > EDIT_HISTORY_MAX) {
        steps_.erase(steps_.begin());
        // Dropping the oldest step moves every position down by one. A saved mark at 0 becomes -1:
        // undo no longer reaches that state.
        pos_--;
        if (--saved_pos_ < 0)
            saved_lost_ = true;
    }
}

void edit_model::stroke_begin(int x, int y, char c)
{
    // A stroke whose end was missed is closed first, so the two don't merge into one undo step.
    if (stroking_)
        stroke_end();
    stroking_ = true;
    stroke_c_ = c;
    stroke_x_ = x;
    stroke_y_ = y;
    paint(x, y, c);
}

void edit_model::stroke_to(int x, int y)
{
    if (!stroking_)
        return;
    // The line begins on the last point again, which costs nothing because paint() skips a cell
    // that already has the character.
    paint_line(stroke_x_, stroke_y_, x, y, stroke_c_);
    stroke_x_ = x;
    stroke_y_ = y;
}

void edit_model::stroke_end()
{
    if (!stroking_)
        return;
    stroking_ = false;
    commit();
}

void edit_model::line(int x0, int y0, int x1, int y1, char c)
{
    // An unfinished pencil stroke becomes its own step before the shape starts; the other editing
    // methods do the same.
    stroke_end();
    paint_line(x0, y0, x1, y1, c);
    commit();
}

void edit_model::rect(int x0, int y0, int x1, int y1, char c, bool filled)
{
    stroke_end();
    for (const std::pair<int, int> &p : rect_cells(x0, y0, x1, y1, filled))
        paint(p.first, p.second, c);
    commit();
}

// Works with an explicit stack instead of recursion, so a large area can't exhaust the call stack.
void edit_model::flood(int x, int y, char c)
{
    stroke_end();
    // Filling with the same character must stop here: painted cells would still look unfilled and
    // the loop would never end.
    if (!doc_.inside(x, y) || doc_.at(x, y) == c)
        return;
    const char from = doc_.at(x, y);
    const int w = doc_.width();
    std::vector<int> todo{y * w + x};
    paint(x, y, c);
    while (!todo.empty()) {
        int i = todo.back();
        todo.pop_back();
        const int cx = i % w, cy = i / w;
        const int nx[4] = {cx + 1, cx - 1, cx, cx};
        const int ny[4] = {cy, cy, cy + 1, cy - 1};
        for (int d = 0; d < 4; d++) {
            if (doc_.inside(nx[d], ny[d]) && doc_.at(nx[d], ny[d]) == from) {
                // Painting before pushing means the cell no longer equals from, so it is queued
                // only once.
                paint(nx[d], ny[d], c);
                todo.push_back(ny[d] * w + nx[d]);
            }
        }
    }
    commit();
}

// A rectangle wholly off the map comes out empty: columns 45 to 50 on a map 40 wide give x0 = 45
// and x1 = 39.
cell_rect edit_model::clip_to_map(cell_rect r) const
{
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, doc_.width() - 1);
    r.y1 = std::min(r.y1, doc_.height() - 1);
    return r;
}

void edit_model::select(int x0, int y0, int x1, int y1)
{
    cell_rect r;
    r.x0 = std::min(x0, x1);
    r.x1 = std::max(x0, x1);
    r.y0 = std::min(y0, y1);
    r.y1 = std::max(y0, y1);
    selection_ = clip_to_map(r);
}

bool edit_model::copy()
{
    if (selection_.empty())
        return false;
    const cell_rect &r = selection_;
    clip_w_ = r.w();
    clip_h_ = r.h();
    clip_.clear();
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++)
            clip_.push_back(doc_.at(x, y));
    return true;
}

bool edit_model::erase_selection(char fill)
{
    stroke_end();
    if (selection_.empty())
        return false;
    for (int y = selection_.y0; y <= selection_.y1; y++)
        for (int x = selection_.x0; x <= selection_.x1; x++)
            paint(x, y, fill);
    commit();
    return true;
}

// With nothing selected copy() fails first, so neither the map nor the old clipboard changes.
bool edit_model::cut(char fill) { return copy() && erase_selection(fill); }

bool edit_model::paste(int x, int y)
{
    stroke_end();
    if (!has_clipboard())
        return false;
    // Parts beyond the edge are dropped by paint(), but the clipboard keeps them for the next
    // paste.
    for (int cy = 0; cy < clip_h_; cy++)
        for (int cx = 0; cx < clip_w_; cx++)
            paint(x + cx, y + cy, clip_[(size_t)cy * clip_w_ + cx]);
    commit();
    cell_rect r;
    r.x0 = x;
    r.y0 = y;
    r.x1 = x + clip_w_ - 1;
    r.y1 = y + clip_h_ - 1;
    selection_ = clip_to_map(r);
    return true;
}

bool edit_model::move_selection(int dx, int dy, char fill)
{
    stroke_end();
    if (selection_.empty() || (dx == 0 && dy == 0))
        return false;
    // Everything is read before anything is written, as source and target may overlap. The fill
    // comes first and the moved cells last, so the overlap ends up with the moved cells. Cells
    // pushed off the map are lost, though undo brings them back.
    const cell_rect r = selection_;
    std::vector<char> moved;
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++)
            moved.push_back(doc_.at(x, y));
    for (int y = r.y0; y <= r.y1; y++)
        for (int x = r.x0; x <= r.x1; x++)
            paint(x, y, fill);
    for (int y = 0; y < r.h(); y++)
        for (int x = 0; x < r.w(); x++)
            paint(r.x0 + dx + x, r.y0 + dy + y, moved[(size_t)y * r.w() + x]);
    commit();
    cell_rect n = r;
    n.x0 += dx;
    n.x1 += dx;
    n.y0 += dy;
    n.y1 += dy;
    selection_ = clip_to_map(n);
    return true;
}

bool edit_model::set_header(const doc_header &h)
{
    stroke_end();
    if (!header_ok(h))
        return false;
    // Equal values count as success but leave no empty step in the history.
    if (h == doc_.header)
        return true;
    open_.header_changed = true;
    open_.old_header = doc_.header;
    open_.new_header = h;
    doc_.header = h;
    revision_++;
    commit();
    return true;
}

void edit_model::apply_map(int w, int h, const std::vector<char> &cells)
{
    doc_.replace_map(w, h, cells);
    changed_all_ = true;
    // The collected indices were computed with the old width and mean other cells now;
    // changed_all_ covers them.
    changed_.clear();
    selection_ = clip_to_map(selection_);
    revision_++;
}

// Builds the new map completely before touching the document, so the step can keep both versions
// whole. A size out of range changes nothing; the current size succeeds without a step.
bool edit_model::resize(int w, int h)
{
    stroke_end();
    if (w < DOC_SIZE_MIN || h < DOC_SIZE_MIN || w > DOC_SIZE_MAX || h > DOC_SIZE_MAX)
        return false;
    const int ow = doc_.width(), oh = doc_.height();
    if (w == ow && h == oh)
        return true;
    std::vector<char> cells((size_t)w * h, '.');
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            char &c = cells[(size_t)y * w + x];
            bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (x < ow && y < oh) {
                c = doc_.at(x, y);
                bool old_ring = x == 0 || y == 0 || x == ow - 1 || y == oh - 1;
                // Going from 40 to 42 columns, the '#' of the old right edge in column 39 turns
                // into '.', and the new edge in column 41 gets '#'.
                if (old_ring && !ring && c == '#')
                    c = '.';
            }
            if (ring && c != 'X' && c != 'G' && c != 'S')
                c = '#';
        }
    }
    open_.map_replaced = true;
    open_.old_w = ow;
    open_.old_h = oh;
    // This copy has to be taken before apply_map() overwrites the document.
    open_.old_cells = doc_.cells();
    open_.new_w = w;
    open_.new_h = h;
    open_.new_cells = cells;
    apply_map(w, h, cells);
    commit();
    return true;
}

bool edit_model::undo()
{
    // An open stroke is committed first, so undo takes back that stroke.
    stroke_end();
    if (pos_ == 0)
        return false;
    const step &s = steps_[(size_t)--pos_];
    // The map goes back first, because the cell indices below are split with the current width.
    if (s.map_replaced)
        apply_map(s.old_w, s.old_h, s.old_cells);
    for (auto it = s.cells.rbegin(); it != s.cells.rend(); ++it) {
        doc_.set(it->index % doc_.width(), it->index / doc_.width(), it->before);
        touched(it->index);
    }
    if (s.header_changed)
        doc_.header = s.old_header;
    revision_++;
    return true;
}

bool edit_model::redo()
{
    // If this commits an open stroke, the redo steps are gone and the call returns false.
    stroke_end();
    if (pos_ >= (int)steps_.size())
        return false;
    const step &s = steps_[(size_t)pos_++];
    if (s.map_replaced)
        apply_map(s.new_w, s.new_h, s.new_cells);
    for (const cell_change &c : s.cells) {
        doc_.set(c.index % doc_.width(), c.index / doc_.width(), c.after);
        touched(c.index);
    }
    if (s.header_changed)
        doc_.header = s.new_header;
    revision_++;
    return true;
}

void edit_model::mark_saved()
{
    saved_pos_ = pos_;
    saved_lost_ = false;
}

// Hands over the list and resets it, so there can be only one consumer. A cell may appear more
// than once. When *all is set the list is empty, since touched() records nothing in that state.
std::vector<int> edit_model::take_changed(bool *all)
{
    *all = changed_all_;
    changed_all_ = false;
    std::vector<int> out;
    out.swap(changed_);
    return out;
}
