// The editor's warnings about the level and the live check's findings: when
// a check is asked for, what comes back, and the finding shown on the map.
#include "editor_app.h"
#include "level_warnings.h"

// Turns edits into warnings at once and into checker findings once editing pauses. tick_check
// compares the model's revision with the last one seen, collects any finished result from the
// worker, then may hand it the serialized level. choose_finding marks the cells of one finding on
// the map.
void editor_app::update_warnings() { warnings_ = level_warnings(model_); }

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
    // Polled before a new request is made, as the request overwrites requested_revision_, which
    // must still name the revision this result belongs to.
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
    // Each new revision restarts the wait, so a run of edits sends one check. A refused request
    // leaves check_pending_ set, and a later tick tries again.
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
