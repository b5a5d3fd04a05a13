// The editor's window: opening it and the main loop, the documents and the
// chooser of mappacks and levels, questions, saving and the header fields.
// Events are in editor_events.cpp, the warnings and the live check in
// editor_findings.cpp, drawing in editor_draw.cpp, test-play in testplay.cpp.
#include "editor_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/paths.h"
#include "engine/settings.h"
#include "level_files.h"
#include "platform/sdl_video.h"
#include "ui/sheets.h"

namespace {

// "packs/a/level1.lev" gives "packs/a"; a bare file name gives ".", the current folder.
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

// The environment is looked at once, on the first call, and it is the variable's presence that
// counts, not its value.
void edit_log(const std::string &line)
{
    // KORVADEL_EDIT_LOG=1 reports what the editor does on stderr, one line
    // per event, for scripts that drive the window.
    static const bool on = getenv("KORVADEL_EDIT_LOG") != nullptr;
    if (on) {
        fprintf(stderr, "edit: %s\n", line.c_str());
        // Flushed at once so that a script reading through a pipe sees the event when it happens.
        fflush(stderr);
    }
}

// The display must exist before the title images are loaded and gfx_ is built from it. Key repeat
// starts after 400 ms and then comes every 40 ms; SDL's Unicode translation gives key events the
// characters they type.
void editor_app::open_window(int w, int h)
{
    setScreenWidth(w);
    setScreenHeight(h);
    setFullscreen(0);
    sdl_init();
    set_video_mode(w, h);
    SDL_WM_SetCaption("Korvadel level editor", "Korvadel level editor");
    SDL_ShowCursor(1);
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(400, 40);
    display_load_titles();
    gfx_.build(sdl_main_display);
    const paths_choice &c = paths_current();
    // New mappacks go below the user's folder when one is set, otherwise below the data folder.
    levels_root_ = (c.user_dir.empty() ? c.data_dir : c.user_dir) + "/levels";
}

// SDL may return a different surface on each call, so the global has to be replaced and old
// pointers to it not kept. There is no editor without a display, hence the exit.
void editor_app::set_video_mode(int w, int h)
{
    sdl_main_display = SDL_SetVideoMode(w, h, 32, SDL_RESIZABLE | SDL_SWSURFACE);
    if (sdl_main_display == nullptr) {
        fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        exit(1);
    }
}

// The map view gets what the palette on the left, the panel on the right and a bar above and below
// leave over. It depends on the window and on the map's size, so it must run again when either
// changes.
void editor_app::layout()
{
    SDL_Surface *s = sdl_main_display;
    view_.place(PALETTE_W, BAR_H, s->w - PALETTE_W - PANEL_W, s->h - 2 * BAR_H, model_.width(), model_.height());
}

// Replaces the whole model, and with it the undo history, the selection and the clipboard. It
// leaves loaded_path_ alone: each caller sets or clears it afterwards, because save() uses it to
// decide whether to ask.
void editor_app::load_doc(const level_doc &doc, const std::string &path)
{
    model_ = edit_model(doc);
    path_ = path;
    pack_dir_ = path.empty() ? "" : dir_of(path);
    findings_.clear();
    chosen_finding_ = -1;
    marks_ = map_marks();
    check_pending_ = true;
    // The new model counts revisions from 0 again and could match the number last seen; the
    // largest value makes it look new.
    seen_revision_ = ~0ul;
    view_.zoom = 0;
    layout();
    // The old scroll position belongs to another map, so the view goes back to the corner and is
    // clamped to the new size.
    view_.scroll_x = view_.scroll_y = 0;
    view_.clamp(model_.width(), model_.height());
    update_warnings();
}

// A missing path is a new document that reaches the disk only on saving. A file that can't be read
// leaves the current document as it was and only sets the message.
void editor_app::open_path(const std::string &path)
{
    std::string bytes, error;
    if (!file_exists(path)) {
        // A new file: its number from its name when it has one.
        int n = level_number_of_path(path);
        load_doc(level_doc::blank(40, 22, n > 0 ? n : 1), path);
        // An empty loaded_path_ marks the file as never read, so save() asks if one has appeared
        // there in the meantime.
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

// Fills one list for two levels of choice: an empty pack_dir lists the mappacks, any other lists
// that pack's levels. Each entry carries the action to run when it is picked.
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
                                // The name arrives later through text_done_. A refused name leaves
                                // only a message; a good one leads straight to the first new level
                                // of the pack.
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
                // The path is captured by value, because the action runs long after this loop's
                // variable is gone.
                chooser_.push_back({pack, [this, full]() { open_chooser(full); }});
            }
        // Without an open path there is no level to go back to, so the entry is left out.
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

// Returns at once, and the chosen answer runs later from the event handling. Anything that depends
// on the answer belongs in its callback, not after the call. A second call replaces the question
// that is open.
void editor_app::ask(const std::string &q, std::vector<std::pair<std::string, std::function<void()>>> answers)
{
    asking_ = true;
    question_ = q;
    edit_log("asked " + q);
    answers_ = std::move(answers);
}

// Guards actions that would throw away the document. A clean model runs then immediately;
// otherwise it waits for the answer.
void editor_app::when_saved_or_dropped(std::function<void()> then)
{
    if (!model_.dirty()) {
        then();
        return;
    }
    std::string name = path_.empty() ? "THE NEW LEVEL" : base_of(path_);
    ask("SAVE THE CHANGES TO " + name + "?", {{"YES", [this, then]() {
                                                   // save() also returns false when it has only asked
                                                   // about overwriting. In that case then doesn't run,
                                                   // and the user has to start the action again after
                                                   // answering.
                                                   if (save() && !model_.dirty())
                                                       then();
                                               }},
                                              {"NO", then},
                                              {"CANCEL", []() {}}});
}

// The paths and the saved mark move only after the write succeeded, so a failed save leaves the
// document dirty. Setting loaded_path_ lets later saves to this file go through without a
// question.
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

// Gives the level a new number and file, and the document then belongs to that file. The number
// goes into the header before the text is written, as an ordinary undoable change.
void editor_app::save_as_next()
{
    if (pack_dir_.empty()) {
        message_ = "NOT IN A MAPPACK: OPEN ONE WITH CTRL+O";
        return;
    }
    int n = next_free_level(pack_dir_);
    doc_header h = model_.doc().header;
    // set_header() refuses a number above the limit as a whole, so it is capped first.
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
    // The "-" shown for a missing diamond count is no number, so editing starts from an empty
    // entry.
    entry_ = f == FIELD_DIAMONDS && !model_.doc().header.has_diamonds ? "" : field_value(f);
}

// Editing ends whatever the outcome; a refused value leaves the document alone and shows the
// allowed range. The change is made on a copy of the header, so has_diamonds isn't set either when
// the count is refused.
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
    // The whole entry must be used up, so "12a" fails. At most 7 characters means at most 9999999,
    // which fits an int; "-5" passes here and is refused by the range checks.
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
        // A new map size changes what the view can show, so it is placed again.
        layout();
    } else {
        message_ = "NOT A NUMBER";
    }
}

// The argument may be empty, a mappack folder or a level file, which need not exist yet.
int editor_app::run(const std::string &arg)
{
    open_window(1280, 800);
    if (arg.empty())
        open_chooser("");
    else if (dir_exists(arg)) {
        // Set here because the chooser opens no document, yet save_as_next() needs the folder.
        pack_dir_ = arg;
        open_chooser(arg);
    } else
        open_path(arg);
    // The chooser doesn't load a document, so this may be the first time the view is placed.
    layout();
    bool redraw = true;
    while (!quit_) {
        SDL_Event e;
        // All waiting events are handled before one redraw, so a burst of mouse moves costs a
        // single frame. quit_ is tested again so that nothing is handled after the decision to
        // leave.
        while (!quit_ && SDL_PollEvent(&e)) {
            handle(e);
            redraw = true;
        }
        // Called on every pass, with or without events, since a check can finish while the user
        // does nothing.
        if (tick_check(SDL_GetTicks()))
            redraw = true;
        // With nothing to draw the loop sleeps 10 ms instead of spinning.
        if (redraw && !quit_)
            draw();
        else
            SDL_Delay(10);
        redraw = false;
    }
    return 0;
}
