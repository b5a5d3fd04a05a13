// Finding and copying the levels; see level_files.h.
#include "level_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/computer/computer.h"
#include "engine/tape.h"

namespace {

// A level file is small; anything past this is not one.
const long max_level_bytes = 4 << 20;

// Replaces *out with the file's bytes; on failure *why holds the reason and *out may hold a part
// of the file.
bool read_file(const std::string &path, std::string *out, std::string *why)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *why = path + ": " + strerror(errno);
        return false;
    }
    out->clear();
    char buf[65536];
    size_t n;
    // The size test stops the reading soon after the limit is passed, so a huge file is never
    // loaded whole.
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && (long)out->size() <= max_level_bytes)
        out->append(buf, n);
    // The error flag has to be read while the stream is still open.
    const bool bad = ferror(f) != 0;
    fclose(f);
    if (bad || (long)out->size() > max_level_bytes) {
        *why = path + (bad ? ": cannot be read" : ": too big for a level file");
        return false;
    }
    return true;
}

bool write_file(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may only reach the disk at the close, so its result counts too. fclose stands
    // first in the condition so that the file is closed even after a short write.
    return fclose(f) == 0 && ok;
}

// Trailing slashes go first, so "packs/foo/" gives "foo" and not an empty name.
std::string base_name(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder part of a path: "packs/foo/level3.lev" gives "packs/foo", and a bare "level3.lev"
// gives ".".
std::string dir_name(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// N of "level<N>.lev", else 0.
int level_number(const std::string &name)
{
    // Ten characters is the shortest name that fits, "level1.lev".
    if (name.size() < 10 || name.compare(0, 5, "level") != 0 || name.compare(name.size() - 4, 4, ".lev") != 0)
        return 0;
    long n = 0;
    for (size_t i = 5; i < name.size() - 4; i++) {
        // The bound on n is tested before the next digit is added, so a long run of digits cannot
        // overflow.
        if (name[i] < '0' || name[i] > '9' || n > 100000)
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    // A leading zero is refused: "level01.lev" gives 0, since the paths built elsewhere here write
    // the number without padding.
    return name[5] == '0' ? 0 : (int)n;
}

// Changes ASCII letters only, whatever the locale; used to turn mode names into the lower case of
// tape file names.
std::string lower(std::string s)
{
    for (char &c : s)
        c = (char)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// What shape_of reads from a level's text. width is the longest row, and entries are (column, row)
// from 0 in reading order.
struct level_shape {
    int width = 0, height = 0, diamonds = 0;
    std::vector<std::pair<int, int>> entries;
};

// The header values, the map's size and its entries as the loader reads
// the file (spaces at both ends of a line dropped).
level_shape shape_of(const std::string &text)
{
    // Goes line by line with one state, in_map: outside the map a line is a header value, inside
    // it a row, and an empty line ends the map.
    level_shape out;
    bool in_map = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A last line without a newline moves at to the end of the text, which ends the loop.
        at = end == std::string::npos ? text.size() : end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t lead = line.find_first_not_of(" \t");
        line = lead == std::string::npos ? "" : line.substr(lead);
        if (in_map) {
            if (line.empty()) {
                in_map = false;
                continue;
            }
            // Columns are counted after the leading blanks are dropped. out.height is still the
            // index of this row, as it is raised only below.
            for (size_t x = 0; x < line.size(); x++)
                if (line[x] == 'E')
                    out.entries.push_back({(int)x, out.height});
            out.height++;
            if ((int)line.size() > out.width)
                out.width = (int)line.size();
        } else if (line.compare(0, 9, "diamonds ") == 0) {
            out.diamonds = atoi(line.c_str() + 9);
        } else if (line.compare(0, 6, "level ") == 0) {
            // Opens the map only while no row has been read, so a later "level " line does not add
            // rows to a finished map.
            in_map = out.height == 0;
        }
    }
    return out;
}

// The modes of the level's planned tapes, level<L>-<mode>-<P>p.tape, and
// their player counts; all five modes when there are none.
std::vector<int> taped_modes(balance_level &l)
{
    // Needs l.tape_dir and l.level set beforehand, and fills l.taped_players on the way.
    std::vector<int> modes;
    for (int m = 0; m < 5; m++) {
        for (int p = 1; p <= 4; p++) {
            const std::string path = l.tape_dir + "/level" + std::to_string(l.level) + "-" +
                                     lower(balance_mode_name(m)) + "-" + std::to_string(p) + "p.tape";
            // Player count p is bit p - 1: tapes for 1 and 4 players give 1 + 8 = 9.
            if (access(path.c_str(), R_OK) == 0)
                l.taped_players[m] |= 1 << (p - 1);
        }
        if (l.taped_players[m] != 0)
            modes.push_back(m);
    }
    if (modes.empty())
        modes = {0, 1, 2, 3, 4};
    return modes;
}

// Callback for nftw; a failed remove returns nonzero, which stops the walk.
int remove_one(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

// Appends to *out rather than replacing it, so the caller can gather the levels of several
// arguments in one list.
int balance_find_levels(const std::string &arg, std::vector<level_input> *out, std::string *why)
{
    struct stat st;
    if (stat(arg.c_str(), &st) != 0) {
        *why = arg + ": " + strerror(errno);
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        level_input in;
        in.path = arg;
        // For "packs/foo/level3.lev" the pack is "foo" and the number 3; a file named otherwise is
        // taken as number 1.
        in.pack = base_name(dir_name(arg));
        in.number = level_number(base_name(arg));
        if (in.number == 0)
            in.number = 1;
        out->push_back(in);
        return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = arg + ": neither a level file nor a mappack folder";
        return 0;
    }
    std::string dir = arg;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    int n = 0;
    // n is the count of levels found so far. With level1, level2 and level4 present the loop stops
    // at n = 2 and level4 is not taken.
    for (;; n++) {
        std::string path = dir + "/level" + std::to_string(n + 1) + ".lev";
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            break;
        out->push_back({path, base_name(dir), n + 1});
    }
    if (n == 0) {
        *why = arg + ": no level1.lev, so the mappack has no levels to play";
        return 0;
    }
    return 1;
}

// Copies, hashes and registers the levels one by one, then enters the scratch folder. A 0 can come
// after part of the work is done; the destructor clears away what was made.
int scratch_levels::make(const std::vector<level_input> &inputs, const std::string &tapes, const std::vector<int> &modes,
                         std::string *why, bool own_names)
{
    char cwd[4096];
    std::string tape_root = tapes;
    // Made absolute because the tapes are looked up again in describe, after the working directory
    // has changed.
    if (!tape_root.empty() && tape_root[0] != '/' && getcwd(cwd, sizeof cwd) != nullptr)
        tape_root = std::string(cwd) + "/" + tape_root;
    char tmpl[] = "/tmp/korvadel-balance.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        *why = std::string("cannot make a scratch folder: ") + strerror(errno);
        return 0;
    }
    // Set as soon as the folder exists, so that the destructor removes it whichever later step
    // fails.
    root = tmpl;
    for (size_t k = 0; k < inputs.size(); k++) {
        std::string text;
        if (!read_file(inputs[k].path, &text, why))
            return 0;
        balance_level l;
        l.path = inputs[k].path;
        l.pack = inputs[k].pack;
        l.level = inputs[k].number;
        // Numbered packs l1, l2, ... keep levels of one mappack, or equal pack names from
        // different folders, apart.
        l.scratch_pack = own_names ? l.pack : "l" + std::to_string(k + 1);
        l.tape_dir = tape_root + "/" + l.pack;
        // Has to follow l.level and l.tape_dir, which taped_modes builds its paths from.
        l.modes = modes.empty() ? taped_modes(l) : modes;
        std::string dir = root + "/data/levels/" + l.scratch_pack;
        std::string made = root + "/data";
        // mkdir makes one folder at a time, so the parents come first. EEXIST is no failure, since
        // data and data/levels are there from the second level on.
        for (const std::string &d : {made, made + "/levels", dir})
            if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) {
                *why = "cannot make " + d + ": " + strerror(errno);
                return 0;
            }
        const std::string copy = dir + "/level" + std::to_string(own_names ? l.level : 1) + ".lev";
        if (!write_file(copy, text)) {
            *why = "cannot write into " + dir;
            return 0;
        }
        // For level 3 this copies level1.lev and level2.lev from the original's folder; one that
        // cannot be read fails the whole call.
        for (int before = 1; own_names && before < l.level; before++) {
            std::string earlier;
            const std::string from = dir_name(inputs[k].path) + "/level" + std::to_string(before) + ".lev";
            if (!read_file(from, &earlier, why) || !write_file(dir + "/level" + std::to_string(before) + ".lev", earlier))
                return 0;
        }
        uint64_t hash = 0;
        if (!tape_hash_file(copy.c_str(), &hash, why))
            return 0;
        // Sixteen hex digits and the closing zero.
        char hex[17];
        snprintf(hex, sizeof hex, "%016llx", (unsigned long long)hash);
        l.hash = hex;
        l.entries = shape_of(text).entries;
        // levels and texts grow together, so one index k serves both, as describe relies on.
        levels.push_back(l);
        texts.push_back(text);
    }
    // Done last: the input paths may be relative and are read up to this point.
    if (chdir(root.c_str()) != 0) {
        *why = "cannot enter " + root + ": " + strerror(errno);
        return 0;
    }
    return 1;
}

// FTW_DEPTH visits the contents before their folder, which must be empty to be removed, and
// FTW_PHYS keeps the walk from following links out of the tree. root is an absolute path, so this
// works from inside the folder too.
scratch_levels::~scratch_levels()
{
    if (!root.empty())
        nftw(root.c_str(), remove_one, 16, FTW_DEPTH | FTW_PHYS);
}

// Finds its level by scratch_pack and leaves *f as it is when none matches. It reads HARD's
// medians, so the figures of the games must be in *f already.
void scratch_levels::describe(level_figures *f) const
{
    size_t k = 0;
    while (k < levels.size() && levels[k].scratch_pack != f->level.scratch_pack)
        k++;
    if (k == levels.size())
        return;
    const level_shape shape = shape_of(texts[k]);
    f->width = shape.width;
    f->height = shape.height;
    f->diamonds = shape.diamonds;
    std::string why;
    for (mode_figures &m : f->modes) {
        const std::string path = levels[k].tape_dir + "/level" + std::to_string(levels[k].level) + "-" +
                                 lower(balance_mode_name(m.mode)) + "-1p.tape";
        // Only the tape for one player is used, and only when its level hash equals that of the
        // level file; a tape of other level bytes leaves the fields at -1.
        tape t;
        if (access(path.c_str(), R_OK) != 0 || !tape_read_file(path.c_str(), &t, &why) || t.level_hash != strtoull(levels[k].hash.c_str(), nullptr, 16))
            continue;
        m.tape_ticks = (int)t.ticks.size();
        const int hard = m.alone[COMPUTER_HARD].median_ticks;
        // A HARD median of 450 ticks against a tape of 300 gives 1.5. Without a HARD win the
        // median is -1 and the ratio stays -1.
        if (hard > 0 && m.tape_ticks > 0)
            m.hard_to_tape = (double)hard / m.tape_ticks;
    }
}

// games and results are paired by index, so both must come from the same run; one game that
// started is enough.
bool scratch_levels::playable(size_t k, const std::vector<balance_result> &results,
                              const std::vector<balance_game> &games) const
{
    for (size_t g = 0; g < games.size() && g < results.size(); g++)
        if (games[g].pack == levels[k].scratch_pack && results[g].ok)
            return true;
    return false;
}
