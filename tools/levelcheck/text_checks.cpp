// The checker's look at a level file as text; see text_checks.h.
#include "text_checks.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/level_format/level_text.h"
#include "engine/utils.h"

namespace {

// Bounds how many rows are taken as one map when no blank line ends it.
const int MAP_ROWS_MAX = 512;
const size_t ROWS_NAMED = 6;

// The text cut into the pieces the game reads, each trimmed: whole
// parameter lines, and after a "level" line the map's rows read by read (the
// blank one that ends the map, or the one more after a full grid, too).
std::vector<std::string> game_lines(const std::string &text)
{
    std::vector<std::string> lines;
    level_text_cursor in{text};
    while (!in.at_end()) {
        lines.push_back(level_text_trimmed(in.line()));
        int number = 0;
        if (!utils_get_param(lines.back().c_str(), "level", &number))
            continue;
        int rows = 0;
        while (!in.at_end() && rows <= MAP_ROWS_MAX) {
            lines.push_back(level_text_trimmed(in.row()));
            if (lines.back().empty() || rows == MAP_ROWS_MAX)
                break;
            rows++;
        }
    }
    return lines;
}

std::string lower(std::string s)
{
    // The cast matters: tolower is undefined for negative values other than EOF, which a plain
    // char above 0x7f can be.
    for (char &c : s)
        c = (char)tolower((unsigned char)c);
    return s;
}

// Edits (insert, delete, change, swap of neighbours) from a to b.
size_t edit_distance(const std::string &a, const std::string &b)
{
    // d[i][j] is the distance between the first i characters of a and the first j of b. The edges
    // are pure deletions or insertions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); i++)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); j++)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); i++) {
        for (size_t j = 1; j <= b.size(); j++) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Counts two swapped neighbours as one edit: "dimaonds" is 1 away from "diamonds", not
            // 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> check_map_rows(const std::string &text)
{
    std::vector<std::string> findings;
    std::vector<std::string> lines = game_lines(text);
    for (size_t i = 0; i < lines.size(); i++) {
        int number = 0;
        if (!utils_get_param(lines[i].c_str(), "level", &number))
            continue;
        // The map: the rows after the "level" line up to a blank line.
        size_t first = i + 1, end = first;
        while (end < lines.size() && !lines[end].empty() && end - first < (size_t)MAP_ROWS_MAX)
            end++;
        std::vector<size_t> odd;
        // Starts at the second row, so for a "level" line without rows the loop does not run and
        // lines[first] is not touched.
        for (size_t r = first + 1; r < end; r++)
            if (lines[r].size() != lines[first].size())
                odd.push_back(r);
        if (!odd.empty()) {
            std::string msg = "map rows differ in length: row 1 (line " + std::to_string(first + 1) + ") has " +
                              std::to_string(lines[first].size()) + " characters";
            for (size_t k = 0; k < odd.size() && k < ROWS_NAMED; k++)
                msg += ", row " + std::to_string(odd[k] - first + 1) + " (line " + std::to_string(odd[k] + 1) +
                       ") has " + std::to_string(lines[odd[k]].size());
            if (odd.size() > ROWS_NAMED)
                msg += " and " + std::to_string(odd.size() - ROWS_NAMED) + " more rows";
            msg += "; a shorter row ends in outside cells, a longer one is cut";
            findings.push_back(msg);
        }
        // Continues behind the map, so its rows are not examined as header lines.
        i = end;
    }
    return findings;
}

std::string nearest_header_key(const std::string &line, std::string *key)
{
    static const char *const known[] = {"level", "diamonds", "leveldesigner"};
    size_t n = 0;
    // Stopping at a digit or '=' as well as at a space makes "diamond3", "diamond=3" and "diamond
    // 3" all give "diamond".
    while (n < line.size() && line[n] != '=' && !isspace((unsigned char)line[n]) && !isdigit((unsigned char)line[n]))
        n++;
    std::string word = line.substr(0, n);
    if (key != nullptr)
        *key = word;
    if (word.empty())
        return "";
    std::string best;
    size_t best_distance = 0;
    for (const char *k : known) {
        size_t d = edit_distance(lower(word), k);
        // Close enough to be a slip of the fingers: a third of the key.
        size_t allowed = std::max<size_t>(1, strlen(k) / 3);
        // The limits are 1 edit for "level", 2 for "diamonds" and 4 for "leveldesigner". On a tie
        // the earlier key stays. A key wrong only in its capitals has distance 0 and is suggested
        // too.
        if (d <= allowed && (best.empty() || d < best_distance)) {
            best = k;
            best_distance = d;
        }
    }
    return best;
}
