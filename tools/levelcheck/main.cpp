// korvadel-levelcheck: checks level files and mappack directories the way the
// game reads them, and prints one line per problem.
//   korvadel-levelcheck data/levels/1-first-steps data/levels/5-deep-mines
//   korvadel-levelcheck my-new-level.lev
// Exit status: 0 nothing found, 1 problems found, 2 bad arguments.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "levelcheck.h"

namespace {

// Turns the command line into a list of paths, then checks them in the order given and prints
// their report lines to stdout. The first loop vets the arguments before a level is read, so a bad
// one ends the run with status 2 and no partial report. The second loop sends a directory to
// check_mappack_dir and anything else to check_level_file; the count of printed lines decides
// between status 0 and 1.
const char *const usage_line = "usage: korvadel-levelcheck MAPPACK-DIRECTORY|LEVEL-FILE ...\n";

int bad_arguments(const char *why, const char *what)
{
    // A null why prints the usage alone, as when no path was given; what is not read then.
    if (why)
        fprintf(stderr, "korvadel-levelcheck: %s: %s\n", why, what);
    fputs(usage_line, stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> paths;
    bool options_done = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (!options_done && strcmp(arg, "--") == 0) {
            options_done = true;
            continue;
        }
        if (!options_done && (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0)) {
            fputs(usage_line, stdout);
            fputs("Checks every level in every game mode with 1 to 4 players and prints one line per problem.\n"
                  "Exit status: 0 all is well, 1 problems found, 2 bad arguments.\n",
                  stdout);
            return 0;
        }
        // A lone "-" passes this test and is taken as a path.
        if (!options_done && arg[0] == '-' && arg[1] != '\0')
            return bad_arguments("unknown option", arg);
        if (arg[0] == '\0')
            return bad_arguments("empty path", "\"\"");
        struct stat st;
        if (stat(arg, &st) != 0)
            return bad_arguments(strerror(errno), arg);
        paths.push_back(arg);
    }
    if (paths.empty())
        return bad_arguments(nullptr, nullptr);

    int problems = 0;
    for (const std::string &path : paths) {
        // A path that vanished since the first loop fails here and goes to check_level_file.
        struct stat st;
        std::vector<std::string> lines;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            lines = check_mappack_dir(path);
        } else {
            size_t slash = path.find_last_of('/');
            // Only the last path component counts: "packs/level7.lev" is checked as level 7, while
            // "my-new-level.lev" gives 0 and is checked as level 1.
            int n = level_number_of_name(slash == std::string::npos ? path : path.substr(slash + 1));
            lines = check_level_file(path, n > 0 ? n : 1);
        }
        for (const std::string &line : lines) {
            printf("%s\n", line.c_str());
            problems++;
        }
        fflush(stdout);
    }
    return problems ? 1 : 0;
}
