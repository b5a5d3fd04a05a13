// Reading the committed report; see report_file.h. The file is read as
// lines of at most a bounded length, and of each line only three values.
#include "report_file.h"

#include <cstdio>
#include <map>

namespace {

// 16 MiB. Past it reading stops with a problem, but the lines stored so far are still compared
// with the levels.
const size_t max_file = 16u << 20;
// 1 MiB. A longer line is dropped whole, not cut short, so it adds no entry to the map.
const size_t max_line = 1u << 20;

// The string value of "key": in the line, unescaped; false when absent.
bool string_value(const std::string &line, const char *key, std::string *out)
{
    // The match is exact, with no blank allowed around the colon, and the first place where it
    // occurs in the line is taken.
    const std::string want = std::string("\"") + key + "\":\"";
    size_t at = line.find(want);
    if (at == std::string::npos)
        return false;
    out->clear();
    for (size_t i = at + want.size(); i < line.size(); i++) {
        char c = line[i];
        if (c == '"')
            return true;
        if (c == '\\') {
            // The character after a backslash is taken literally, so an escaped quote joins the
            // value instead of ending it.
            if (++i >= line.size())
                return false;
            c = line[i];
            if (c == 'u')
                return false;  // our paths and hashes have no such characters
        }
        *out += c;
    }
    return false;
}

struct committed {
    std::string hash;
    bool checked = false, inside = false;
};

}  // namespace

std::vector<std::string> balance_report_problems(const std::string &path, const std::vector<balance_level> &levels,
                                                 bool inside)
{
    std::vector<std::string> problems;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) {
        problems.push_back(path + ": cannot be read");
        return problems;
    }
    std::map<std::string, committed> lines;
    std::string line;
    size_t total = 0;
    bool too_long = false;
    int c;
    while ((c = fgetc(f)) != EOF) {
        if (++total > max_file) {
            problems.push_back(path + ": too big for a report");
            break;
        }
        if (c != '\n') {
            if (line.size() < max_line)
                line += (char)c;
            else
                too_long = true;
            continue;
        }
        std::string level;
        committed entry;
        if (!too_long && string_value(line, "level", &level) && string_value(line, "hash", &entry.hash)) {
            // An empty list sets both flags, a list with entries only checked, and a line without
            // the key neither.
            entry.checked = line.find("\"violations\":[") != std::string::npos;
            entry.inside = line.find("\"violations\":[]") != std::string::npos;
            // When a level has several lines, the last one counts.
            lines[level] = entry;
        }
        line.clear();
        too_long = false;
    }
    fclose(f);
    // At most one problem per level, the first that applies. The hash comes before the flags
    // because a verdict on another version says nothing about this level. With inside false, a
    // line that lists violations passes.
    for (const balance_level &l : levels) {
        auto it = lines.find(l.path);
        if (it == lines.end())
            problems.push_back(path + ": no line for " + l.path);
        else if (it->second.hash != l.hash)
            problems.push_back(path + ": the line for " + l.path + " was measured on another version of it");
        else if (!it->second.checked)
            problems.push_back(path + ": the line for " + l.path + " was not checked against the thresholds");
        else if (inside && !it->second.inside)
            problems.push_back(path + ": " + l.path + " is outside the thresholds");
    }
    return problems;
}
