// The editor's window: events, tools, the live check, saving and the
// chooser; drawing is in editor_draw.cpp, test-play in testplay.cpp.
#include "editor_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "elements.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "level_files.h"
#include "platform/sdl_video.h"
#include "ui/sheets.h"

namespace {

const char *const tool_keys = "plrfbs";

std::string dir_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string base_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void edit_log(const std::string &line)
{
    // KORVADEL_EDIT_LOG=1 reports what the editor does on stderr, one line
    // per event, for scripts that drive the window.
    static const bool on = getenv("KORVADEL_EDIT_LOG") != nullptr;
    if (on) {
        fprintf(stderr, "edit: %s\n", line.c_str());
        fflush(stderr);
    }
}

void editor_app::open_window(int w, int h)
{
    setScreenWidth(w);
    setScreenHeight(h);
    setFullscreen(0);
    sdl_init();
    sdl_main_display = SDL_SetVideoMode(w, h, 32, SDL_RESIZABLE | SDL_SWSURFACE);
    if (sdl_main_display == nullptr) {
        fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption("Korvadel level editor", "Korvadel level editor");
    SDL_ShowCursor(1);
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(400, 40);
    display_load_titles();
    gfx_.build(sdl_main_display);
    const paths_choice &c = paths_current();
    levels_root_ = (c.user_dir.empty() ? c.data_dir : c.user_dir) + "/levels";
}

void editor_app::layout()
{
    SDL_Surface *s = sdl_main_display;
    view_.place(PALETTE_W, BAR_H, s->w - PALETTE_W - PANEL_W, s->h - 2 * BAR_H, model_.width(), model_.height());
}

void editor_app::load_doc(const level_doc &doc, const std::string &path)
{
    model_ = edit_model(doc);
    path_ = path;
    pack_dir_ = path.empty() ? "" : dir_of(path);
    findings_.clear();
    chosen_finding_ = -1;
    marks_ = map_marks();
    check_pending_ = true;
    seen_revision_ = ~0ul;
    view_.zoom = 0;
    layout();
    view_.scroll_x = view_.scroll_y = 0;
    view_.clamp(model_.width(), model_.height());
    update_warnings();
}

void editor_app::open_path(const std::string &path)
{
    std::string bytes, error;
    if (!file_exists(path)) {
        // A new file: its number from its name when it has one.
        int n = level_number_of_path(path);
        load_doc(level_doc::blank(40, 22, n > 0 ? n : 1), path);
        loaded_path_.clear();
        message_ = "NEW LEVEL " + base_of(path);
        return;
    }
    if (!read_file_bounded(path, DOC_FILE_MAX, &bytes, &error)) {
        message_ = error;
        return;
    }
    load_doc(level_doc::parse(bytes), path);
    loaded_path_ = path;
    message_ = "OPENED " + path;
    edit_log("opened " + path);
}

void editor_app::new_level_in(const std::string &pack_dir)
{
    int n = next_free_level(pack_dir);
    load_doc(level_doc::blank(40, 22, n), level_path(pack_dir, n));
    loaded_path_.clear();
    choosing_ = false;
    message_ = "NEW LEVEL " + base_of(path_);
    edit_log("new level " + path_);
}

void editor_app::open_chooser(const std::string &pack_dir)
{
    choosing_ = true;
    chooser_sel_ = 0;
    chooser_.clear();
    if (pack_dir.empty()) {
        chooser_title_ = "MAPPACKS";
        chooser_.push_back({"NEW MAPPACK", [this]() {
                                asking_text_ = true;
                                question_ = "NAME OF THE NEW MAPPACK:";
                                entry_.clear();
                                text_done_ = [this](const std::string &name) {
                                    std::string error;
                                    if (!create_mappack(levels_root_, name, &error)) {
                                        message_ = error;
                                        return;
                                    }
                                    new_level_in(levels_root_ + "/" + name);
                                };
                            }});
        std::string dirs[2];
        int n = paths_listing_dirs("levels", dirs);
        for (int i = 0; i < n; i++)
            for (const std::string &pack : list_mappacks(dirs[i])) {
                std::string full = dirs[i] + "/" + pack;
                chooser_.push_back({pack, [this, full]() { open_chooser(full); }});
            }
        if (!path_.empty())
            chooser_.push_back({"BACK TO THE LEVEL", [this]() { choosing_ = false; }});
        return;
    }
    chooser_title_ = base_of(pack_dir);
    int next = next_free_level(pack_dir);
    chooser_.push_back({"NEW LEVEL (LEVEL" + std::to_string(next) + ")", [this, pack_dir]() { new_level_in(pack_dir); }});
    for (int n : list_levels(pack_dir)) {
        std::string file = level_path(pack_dir, n);
        chooser_.push_back({"LEVEL" + std::to_string(n), [this, file]() {
                                open_path(file);
                                choosing_ = false;
                            }});
    }
    chooser_.push_back({"ALL MAPPACKS", [this]() { open_chooser(""); }});
}

void editor_app::ask(const std::string &q, std::vector<std::pair<std::string, std::function<void()>>> answers)
{
    asking_ = true;
    question_ = q;
    edit_log("asked " + q);
    answers_ = std::move(answers);
}

void editor_app::when_saved_or_dropped(std::function<void()> then)
{
    if (!model_.dirty()) {
        then();
        return;
    }
    std::string name = path_.empty() ? "THE NEW LEVEL" : base_of(path_);
    ask("SAVE THE CHANGES TO " + name + "?", {{"YES", [this, then]() {
                                                   if (save() && !model_.dirty())
                                                       then();
                                               }},
                                              {"NO", then},
                                              {"CANCEL", []() {}}});
}

bool editor_app::write_to(const std::string &path)
{
    std::string error;
    if (!write_file_atomic(path, model_.doc().serialize(), &error)) {
        message_ = error;
        return false;
    }
    path_ = loaded_path_ = path;
    pack_dir_ = dir_of(path);
    model_.mark_saved();
    message_ = "SAVED " + path;
    edit_log("saved " + path);
    return true;
}

bool editor_app::save()
{
    if (path_.empty()) {
        message_ = "NO FILE NAME: OPEN A MAPPACK WITH CTRL+O";
        return false;
    }
    if (path_ != loaded_path_ && file_exists(path_)) {
        // Somebody else's file: only when asked.
        std::string target = path_;
        ask("OVERWRITE " + base_of(target) + "?", {{"YES", [this, target]() { write_to(target); }}, {"NO", []() {}}});
        return false;
    }
    return write_to(path_);
}

void editor_app::save_as_next()
{
    if (pack_dir_.empty()) {
        message_ = "NOT IN A MAPPACK: OPEN ONE WITH CTRL+O";
        return;
    }
    int n = next_free_level(pack_dir_);
    doc_header h = model_.doc().header;
    h.level = std::min(n, DOC_LEVEL_MAX);
    model_.set_header(h);
    write_to(level_path(pack_dir_, n));
}

void editor_app::request_quit()
{
    when_saved_or_dropped([this]() { quit_ = true; });
}

std::string editor_app::field_value(int f) const
{
    const doc_header &h = model_.doc().header;
    switch (f) {
    case FIELD_DESIGNER: return h.designer;
    case FIELD_DIAMONDS: return h.has_diamonds ? std::to_string(h.diamonds) : "-";
    case FIELD_LEVEL: return std::to_string(h.level);
    case FIELD_WIDTH: return std::to_string(model_.width());
    default: return std::to_string(model_.height());
    }
}

void editor_app::start_field(int f)
{
    editing_field_ = f;
    entry_ = f == FIELD_DIAMONDS && !model_.doc().header.has_diamonds ? "" : field_value(f);
}

void editor_app::commit_field()
{
    int f = editing_field_;
    editing_field_ = -1;
    doc_header h = model_.doc().header;
    if (f == FIELD_DESIGNER) {
        h.designer = entry_;
        if (!model_.set_header(h))
            message_ = "A NAME IS UP TO 32 LETTERS, DIGITS, SPACES AND . , ' ! ? - _";
        return;
    }
    char *end = nullptr;
    long v = strtol(entry_.c_str(), &end, 10);
    bool number = !entry_.empty() && end != nullptr && *end == '\0' && entry_.size() < 8;
    bool ok = false;
    if (number && f == FIELD_DIAMONDS) {
        h.diamonds = (int)v;
        h.has_diamonds = true;
        ok = model_.set_header(h);
        if (!ok)
            message_ = "DIAMONDS: 0 TO " + std::to_string(DOC_DIAMONDS_MAX);
    } else if (number && f == FIELD_LEVEL) {
        h.level = (int)v;
        ok = model_.set_header(h);
        if (!ok)
            message_ = "LEVEL NUMBER: 1 TO " + std::to_string(DOC_LEVEL_MAX);
    } else if (number && (f == FIELD_WIDTH || f == FIELD_HEIGHT)) {
        ok = f == FIELD_WIDTH ? model_.resize((int)v, model_.height()) : model_.resize(model_.width(), (int)v);
        if (!ok)
            message_ = "SIZE: " + std::to_string(DOC_SIZE_MIN) + " TO " + std::to_string(DOC_SIZE_MAX) + " EACH WAY";
        layout();
    } else {
        message_ = "NOT A NUMBER";
    }
}

void editor_app::update_warnings()
{
    warnings_.clear();
    const int w = model_.width(), h = model_.height();
    int entries = 0, exits = 0, teleporters = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            char c = model_.at(x, y);
            bool inside = x > 0 && y > 0 && x < w - 1 && y < h - 1;
            if (c == 'E' && inside)
                entries++;
            if (c == 'X')
                exits++;
            if (c >= '0' && c <= '9')
                teleporters++;
        }
    if (w < 1 || h < 1)
        warnings_.push_back("NO MAP YET: GIVE IT A WIDTH AND HEIGHT");
    if (entries < 4)
        warnings_.push_back(std::to_string(entries) + " ENTRIES INSIDE THE BORDER, FOUR PLAYERS NEED FOUR");
    if (exits < 1)
        warnings_.push_back("NO EXIT");
    if (!model_.doc().header.has_diamonds)
        warnings_.push_back("NO DIAMONDS LINE: THE GAME REFUSES THE LEVEL");
    if (w > 128)
        warnings_.push_back("RACE: " + std::to_string(w) + " COLUMNS, A TRACK HAS AT MOST 128");
    if (teleporters > 100)
        warnings_.push_back("RACE: " + std::to_string(teleporters) + " TELEPORTERS, A TRACK HAS AT MOST 100");
}

bool editor_app::tick_check(unsigned int now)
{
    bool news = false;
    if (model_.revision() != seen_revision_) {
        seen_revision_ = model_.revision();
        last_change_ms_ = now;
        check_pending_ = true;
        update_warnings();
    }
    std::vector<std::string> lines;
    if (worker_.poll_result(&lines)) {
        findings_ = lines;
        checked_revision_ = requested_revision_;
        if (checked_revision_ == model_.revision()) {
            edit_log("findings " + std::to_string(findings_.size()));
            for (const std::string &f : findings_)
                edit_log("finding " + f);
        }
        if (chosen_finding_ >= (int)findings_.size())
            chosen_finding_ = -1;
        choose_finding(chosen_finding_, false);
        news = true;
    }
    if (check_pending_ && !choosing_ && !worker_.busy() && now - last_change_ms_ >= CHECK_DEBOUNCE_MS && model_.width() > 0) {
        if (worker_.request_check(model_.doc().serialize(), model_.doc().header.level)) {
            requested_revision_ = model_.revision();
            check_pending_ = false;
            news = true;
        }
    }
    return news;
}

void editor_app::choose_finding(int i, bool scroll)
{
    chosen_finding_ = i;
    marks_.highlight.clear();
    if (i < 0 || i >= (int)findings_.size())
        return;
    marks_.highlight = finding_cells(findings_[(size_t)i], model_.width());
    if (scroll && !marks_.highlight.empty())
        view_.centre_on(marks_.highlight[0].first, marks_.highlight[0].second, model_.width(), model_.height());
}

void editor_app::update_preview()
{
    marks_.preview.clear();
    if (!shaping_)
        return;
    marks_.preview_c = current_;
    int x0 = anchor_x_, y0 = anchor_y_, x1 = last_cx_, y1 = last_cy_;
    if (tool_ == TOOL_LINE) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            marks_.preview.push_back({x0, y0});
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
        return;
    }
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); x++)
            if (tool_ == TOOL_FILLED || x == x0 || x == x1 || y == y0 || y == y1)
                marks_.preview.push_back({x, y});
}

void editor_app::palette_click(int x, int y)
{
    int col = (x - 4) / PALETTE_CELL, row = (y - BAR_H - 4) / PALETTE_CELL;
    if (col >= 0 && col < 3 && row >= 0 && row * 3 + col < ELEMENTS_NUM && y >= BAR_H + 4) {
        current_ = elements[row * 3 + col].c;
        if (tool_ == TOOL_SELECT)
            tool_ = TOOL_PENCIL;
        return;
    }
    int tools_top = BAR_H + 4 + ((ELEMENTS_NUM + 2) / 3) * PALETTE_CELL + 8;
    int t = (y - tools_top) / 20;
    if (y >= tools_top && t >= 0 && t < TOOLS_NUM)
        tool_ = (edit_tool)t;
}

void editor_app::mouse_down(int button, int x, int y, bool shift, bool ctrl)
{
    (void)shift;
    const int mw = model_.width(), mh = model_.height();
    if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) {
        int dir = button == SDL_BUTTON_WHEELUP ? -1 : 1;
        if (ctrl)
            view_.set_zoom(view_.zoom + dir, x, y, mw, mh);
        else if (shift)
            view_.scroll_by(dir * 3 * std::max(view_.cell, 4.0), 0, mw, mh);
        else
            view_.scroll_by(0, dir * 3 * std::max(view_.cell, 4.0), mw, mh);
        return;
    }
    if (editing_field_ >= 0)
        commit_field();
    if (x < PALETTE_W && button == SDL_BUTTON_LEFT) {
        palette_click(x, y);
        return;
    }
    if (x >= sdl_main_display->w - PANEL_W && button == SDL_BUTTON_LEFT) {
        panel_click(x, y);
        return;
    }
    if (button == SDL_BUTTON_MIDDLE) {
        panning_ = true;
        pan_x_ = x;
        pan_y_ = y;
        return;
    }
    int cx, cy;
    if (!view_.cell_at(x, y, mw, mh, &cx, &cy))
        return;
    if (button == SDL_BUTTON_RIGHT) {
        current_ = model_.at(cx, cy);
        return;
    }
    if (button != SDL_BUTTON_LEFT)
        return;
    anchor_x_ = last_cx_ = cx;
    anchor_y_ = last_cy_ = cy;
    switch (tool_) {
    case TOOL_PENCIL:
        painting_ = true;
        model_.stroke_begin(cx, cy, current_);
        break;
    case TOOL_LINE:
    case TOOL_RECT:
    case TOOL_FILLED:
        shaping_ = true;
        update_preview();
        break;
    case TOOL_FILL:
        model_.flood(cx, cy, current_);
        break;
    default:
        if (model_.selection().contains(cx, cy)) {
            moving_ = true;
        } else {
            selecting_ = true;
            model_.select(cx, cy, cx, cy);
        }
        break;
    }
}

void editor_app::mouse_move(int x, int y)
{
    const int mw = model_.width(), mh = model_.height();
    if (panning_) {
        view_.scroll_by(pan_x_ - x, pan_y_ - y, mw, mh);
        pan_x_ = x;
        pan_y_ = y;
    }
    mouse_x_ = x;
    mouse_y_ = y;
    hover_element_ = -1;
    if (x < PALETTE_W) {
        int col = (x - 4) / PALETTE_CELL, row = (y - BAR_H - 4) / PALETTE_CELL;
        if (x >= 4 && y >= BAR_H + 4 && col < 3 && row * 3 + col < ELEMENTS_NUM)
            hover_element_ = row * 3 + col;
    }
    int cx, cy;
    bool on = view_.cell_at(x, y, mw, mh, &cx, &cy);
    marks_.cursor_x = on ? cx : -1;
    marks_.cursor_y = on ? cy : -1;
    if (!on) {
        // Drags go on along the edge of the map.
        double fx = (x - view_.x + view_.scroll_x) / view_.cell, fy = (y - view_.y + view_.scroll_y) / view_.cell;
        cx = std::max(0, std::min(mw - 1, (int)fx));
        cy = std::max(0, std::min(mh - 1, (int)fy));
    }
    if (painting_)
        model_.stroke_to(cx, cy);
    if (painting_ || shaping_ || selecting_ || moving_) {
        last_cx_ = cx;
        last_cy_ = cy;
    }
    if (shaping_)
        update_preview();
    if (selecting_)
        model_.select(anchor_x_, anchor_y_, cx, cy);
    if (moving_) {
        marks_.sel_dx = cx - anchor_x_;
        marks_.sel_dy = cy - anchor_y_;
    }
}

void editor_app::mouse_up(int button, int x, int y)
{
    mouse_move(x, y);
    if (button == SDL_BUTTON_MIDDLE)
        panning_ = false;
    if (button != SDL_BUTTON_LEFT)
        return;
    if (painting_)
        model_.stroke_end();
    if (shaping_) {
        if (tool_ == TOOL_LINE)
            model_.line(anchor_x_, anchor_y_, last_cx_, last_cy_, current_);
        else
            model_.rect(anchor_x_, anchor_y_, last_cx_, last_cy_, current_, tool_ == TOOL_FILLED);
    }
    if (moving_)
        model_.move_selection(last_cx_ - anchor_x_, last_cy_ - anchor_y_, '.');
    painting_ = shaping_ = selecting_ = moving_ = false;
    marks_.sel_dx = marks_.sel_dy = 0;
    marks_.preview.clear();
}

void editor_app::handle_entry_key(const SDL_Event &e)
{
    SDLKey k = e.key.keysym.sym;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        if (asking_text_) {
            asking_text_ = false;
            text_done_(entry_);
        } else {
            commit_field();
        }
    } else if (k == SDLK_ESCAPE) {
        asking_text_ = false;
        editing_field_ = -1;
    } else if (k == SDLK_BACKSPACE) {
        if (!entry_.empty())
            entry_.pop_back();
    } else {
        Uint16 u = e.key.keysym.unicode;
        if (u >= 32 && u < 127 && entry_.size() < 100)
            entry_ += (char)u;
    }
}

void editor_app::handle_key(const SDL_Event &e)
{
    if (asking_text_ || editing_field_ >= 0) {
        handle_entry_key(e);
        return;
    }
    SDLKey k = e.key.keysym.sym;
    SDLMod mod = e.key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0, shift = (mod & KMOD_SHIFT) != 0;
    if (asking_) {
        for (auto &a : answers_) {
            char first = (char)(a.first[0] - 'A' + 'a');
            if ((k == SDLK_ESCAPE && a.first == "CANCEL") || (k == SDLK_ESCAPE && answers_.size() == 2 && a.first == "NO") ||
                (int)k == first) {
                asking_ = false;
                auto act = a.second;
                act();
                return;
            }
        }
        return;
    }
    if (choosing_) {
        if (k == SDLK_UP)
            chooser_sel_ = std::max(0, chooser_sel_ - 1);
        else if (k == SDLK_DOWN)
            chooser_sel_ = std::min((int)chooser_.size() - 1, chooser_sel_ + 1);
        else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && chooser_sel_ < (int)chooser_.size()) {
            auto pick = chooser_[(size_t)chooser_sel_].pick;
            pick();
        } else if (k == SDLK_ESCAPE) {
            if (!path_.empty())
                choosing_ = false;
            else
                request_quit();
        }
        return;
    }
    const int mw = model_.width(), mh = model_.height();
    const double step = shift ? view_.w * 0.5 : std::max(view_.cell, 4.0) * 4;
    if (ctrl) {
        switch (k) {
        case SDLK_z: shift ? model_.redo() : model_.undo(); break;
        case SDLK_y: model_.redo(); break;
        case SDLK_s: shift ? save_as_next() : (void)save(); break;
        case SDLK_o: when_saved_or_dropped([this]() { open_chooser(pack_dir_); }); break;
        case SDLK_q: request_quit(); break;
        case SDLK_c: model_.copy(); break;
        case SDLK_x: model_.cut('.'); break;
        case SDLK_v:
            if (marks_.cursor_x >= 0)
                model_.paste(marks_.cursor_x, marks_.cursor_y);
            else
                model_.paste(0, 0);
            break;
        case SDLK_a: model_.select(0, 0, mw - 1, mh - 1); break;
        default: break;
        }
        layout();
        return;
    }
    switch (k) {
    case SDLK_LEFT: view_.scroll_by(-step, 0, mw, mh); break;
    case SDLK_RIGHT: view_.scroll_by(step, 0, mw, mh); break;
    case SDLK_UP: view_.scroll_by(0, -step, mw, mh); break;
    case SDLK_DOWN: view_.scroll_by(0, step, mw, mh); break;
    case SDLK_PAGEUP: view_.scroll_by(0, -view_.h * 0.9, mw, mh); break;
    case SDLK_PAGEDOWN: view_.scroll_by(0, view_.h * 0.9, mw, mh); break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: view_.set_zoom(view_.zoom - 1, view_.x + view_.w / 2, view_.y + view_.h / 2, mw, mh); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: view_.set_zoom(view_.zoom + 1, view_.x + view_.w / 2, view_.y + view_.h / 2, mw, mh); break;
    case SDLK_g: view_.grid = !view_.grid; break;
    case SDLK_DELETE: model_.erase_selection('.'); break;
    case SDLK_ESCAPE:
        model_.select_none();
        shaping_ = painting_ = moving_ = selecting_ = false;
        marks_.preview.clear();
        break;
    case SDLK_F5: test_play(); break;
    case SDLK_F6: play_mode_ = (play_mode_ + 1) % 5; break;
    case SDLK_F7: play_players_ = play_players_ % 4 + 1; break;
    case SDLK_TAB:
        if (!findings_.empty())
            choose_finding((chosen_finding_ + 1) % (int)findings_.size());
        break;
    default:
        for (int t = 0; t < TOOLS_NUM; t++)
            if ((int)k == tool_keys[t])
                tool_ = (edit_tool)t;
        break;
    }
}

void editor_app::handle(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT: request_quit(); break;
    case SDL_VIDEORESIZE: {
        int w = std::max(e.resize.w, 640), h = std::max(e.resize.h, 480);
        sdl_main_display = SDL_SetVideoMode(w, h, 32, SDL_RESIZABLE | SDL_SWSURFACE);
        if (sdl_main_display == nullptr) {
            fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
            exit(1);
        }
        setScreenWidth(w);
        setScreenHeight(h);
        layout();
        break;
    }
    case SDL_KEYDOWN: handle_key(e); break;
    case SDL_MOUSEBUTTONDOWN:
        if (asking_ || choosing_ || asking_text_) {
            // Questions and the chooser answer clicks on their lines.
            if (e.button.button == SDL_BUTTON_LEFT)
                panel_click(e.button.x, e.button.y);
            break;
        }
        mouse_down(e.button.button, e.button.x, e.button.y, (SDL_GetModState() & KMOD_SHIFT) != 0,
                   (SDL_GetModState() & KMOD_CTRL) != 0);
        break;
    case SDL_MOUSEBUTTONUP:
        if (!asking_ && !choosing_)
            mouse_up(e.button.button, e.button.x, e.button.y);
        break;
    case SDL_MOUSEMOTION:
        if (!asking_ && !choosing_)
            mouse_move(e.motion.x, e.motion.y);
        break;
    default: break;
    }
}

int editor_app::run(const std::string &arg)
{
    open_window(1280, 800);
    if (arg.empty())
        open_chooser("");
    else if (dir_exists(arg)) {
        pack_dir_ = arg;
        open_chooser(arg);
    } else
        open_path(arg);
    layout();
    bool redraw = true;
    while (!quit_) {
        SDL_Event e;
        while (!quit_ && SDL_PollEvent(&e)) {
            handle(e);
            redraw = true;
        }
        if (tick_check(SDL_GetTicks()))
            redraw = true;
        if (redraw && !quit_)
            draw();
        else
            SDL_Delay(10);
        redraw = false;
    }
    return 0;
}
