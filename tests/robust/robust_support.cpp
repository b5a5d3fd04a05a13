// Helpers of the fault injection tests; see robust_support.h.
#include "robust_support.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string robust_level_text()
{
    return "diamonds 1\nlevel 1\n##########\n#EEEE....#\n#..O..*.X#\n##########\n";
}

// Modes change first, while the process still has its starting rights; the switch of user comes
// last because it cannot be undone in this process.
bool robust_make_data_read_only(const std::string &root)
{
    std::error_code ec;
    // Everyone may read and enter; nobody may write below data/.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec, ec);
    for (auto it = fs::recursive_directory_iterator(fs::path(root) / "data", ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        bool dir = it->is_directory(ec);
        // Directories keep their execute bit, so the walk and later reads can still enter them.
        fs::permissions(it->path(), dir ? fs::perms(0555) : fs::perms(0444), ec);
    }
    // The walk yields only what lies below data, never data itself.
    fs::permissions(fs::path(root) / "data", fs::perms(0555), ec);
    if (geteuid() == 0) {
        // Group before user: once the user id is no longer root, setgid would be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return false;
    }
    return true;
}

bool robust_can_drop_privileges()
{
    if (geteuid() != 0)
        return true;
    pid_t pid = fork();
    if (pid < 0)
        return false;
    // _exit skips the exit handlers and buffered output copied from the parent.
    if (pid == 0)
        _exit(setgid(65534) == 0 && setuid(65534) == 0 ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long robust_file_size(const std::string &path)
{
    struct stat st;
    // Any stat failure gives -1, while an empty file gives 0.
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return (long)st.st_size;
}
