// Level files and mappack folders; see level_files.h.
#include "level_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/file_read.h"
#include "engine/level_format/level_file.h"
#include "engine/mappack.h"
#include "engine/utils.h"

// Reads and writes level files and works out which mappacks and level numbers exist on disk.
// Reading, writing and creating return false with a reason in *error, while the listings come back
// empty when the folder cannot be opened. list_levels keeps the names to which
// level_number_of_path gives a number above 0, and next_free_level walks that list to the first
// gap.
bool read_file_bounded(const std::string &path, size_t max, std::string *bytes, std::string *error)
{
    // Checked before any read: a FIFO would wait for a writer for ever.
    file_read_status status;
    FILE *f = file_open_regular(path.c_str(), &status);
    if (f == nullptr && status == FILE_READ_NOT_REGULAR) {
        *error = path + " is not a plain file";
        return false;
    }
    if (f == nullptr) {
        *error = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    bytes->clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so bytes never grows past max; a file of exactly max bytes
        // passes. After a failure here bytes holds only part of the file.
        if (bytes->size() + n > max) {
            fclose(f);
            *error = path + " is larger than " + std::to_string(max) + " bytes";
            return false;
        }
        bytes->append(buf, n);
    }
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart, and before fclose ends the stream.
    bool bad = ferror(f) != 0;
    fclose(f);
    if (bad) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

bool write_file_atomic(const std::string &path, const std::string &bytes, std::string *error)
{
    if (utils_write_file_atomic(path.c_str(), bytes.data(), bytes.size()) != 0) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}

// Any kind of entry counts, folders included. Every stat failure reads as missing, so a link to
// nothing does too.
bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// stat follows links, so a link to a folder counts as a folder.
bool dir_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> list_mappacks(const std::string &levels_dir)
{
    std::vector<std::string> packs;
    DIR *d = opendir(levels_dir.c_str());
    if (d == nullptr)
        return packs;
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        // The dot test also drops "." and "..", which dir_exists would accept.
        if (name.empty() || name[0] == '.' || name.size() > MAPPACK_NAME_MAX)
            continue;
        if (dir_exists(levels_dir + "/" + name))
            packs.push_back(name);
    }
    closedir(d);
    // readdir promises no order.
    std::sort(packs.begin(), packs.end());
    return packs;
}

int level_number_of_path(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Ten characters is the shortest match: "level", one digit and ".lev". For level12.lev the
    // name has 11, and substr(5, 2) gives "12".
    if (name.size() < 10 || name.compare(0, 5, "level") != 0 || name.compare(name.size() - 4, 4, ".lev") != 0)
        return 0;
    std::string digits = name.substr(5, name.size() - 9);
    // Refusing a leading zero gives each number a single spelling, so level07.lev does not count
    // as 7. At most six digits keeps std::stoi within int.
    if (digits.empty() || digits.size() > 6 || digits[0] == '0')
        return 0;
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    return std::stoi(digits);
}

std::vector<int> list_levels(const std::string &pack_dir)
{
    // The set returns the numbers in ascending order, which next_free_level relies on.
    std::set<int> numbers;
    DIR *d = opendir(pack_dir.c_str());
    if (d == nullptr)
        return {};
    while (struct dirent *e = readdir(d)) {
        int n = level_number_of_path(e->d_name);
        if (n > 0)
            numbers.insert(n);
    }
    closedir(d);
    return std::vector<int>(numbers.begin(), numbers.end());
}

int next_free_level(const std::string &pack_dir)
{
    int n = 1;
    // With levels 1, 2 and 4 the walk stops at 4 and returns 3. An empty or unreadable folder
    // gives 1.
    for (int have : list_levels(pack_dir)) {
        if (have != n)
            break;
        n++;
    }
    return n;
}

std::string level_path(const std::string &pack_dir, int n) { return pack_dir + "/" + level_file_name(n); }

bool mappack_name_ok(const std::string &name)
{
    if (name.empty() || name.size() > MAPPACK_NAME_MAX || name[0] == '.')
        return false;
    // '/' is not accepted, so the name stays a single folder directly below levels_dir.
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

bool create_mappack(const std::string &levels_dir, const std::string &name, std::string *error)
{
    if (!mappack_name_ok(name)) {
        *error = "a mappack name is 1 to " + std::to_string(MAPPACK_NAME_MAX) + " letters, digits, - _ or .";
        return false;
    }
    std::string path = levels_dir + "/" + name;
    // Tests for any entry, since a plain file of that name blocks the folder as well.
    if (file_exists(path)) {
        *error = path + " exists already";
        return false;
    }
    // mkdir makes one folder at a time, so the parent of levels_dir must exist already.
    if (!dir_exists(levels_dir) && mkdir(levels_dir.c_str(), 0777) != 0) {
        *error = "cannot create " + levels_dir + ": " + strerror(errno);
        return false;
    }
    // If the folder appears after the test above, mkdir fails and the error is reported.
    if (mkdir(path.c_str(), 0777) != 0) {
        *error = "cannot create " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}
