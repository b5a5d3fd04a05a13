// korvadel-edit: the level editor.
//   korvadel-edit                      the chooser of mappacks and levels
//   korvadel-edit data/levels/my-pack  the levels of one mappack
//   korvadel-edit my-level.lev         one level file (a new one if missing)
// Exit status: 0 after quitting, 2 for bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "check_worker.h"
#include "editor_app.h"

int main(int argc, char **argv)
{
    std::string arg;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            printf("usage: korvadel-edit [LEVELFILE | MAPPACKDIR]\n");
            return 0;
        }
        if (!arg.empty() || argv[i][0] == '\0' || (argv[i][0] == '-' && argv[i][1] != '\0')) {
            fprintf(stderr, "usage: korvadel-edit [LEVELFILE | MAPPACKDIR]\n");
            return 2;
        }
        arg = argv[i];
    }
    // The helper starts before the window: it must share nothing with it.
    check_worker worker;
    if (!worker.start())
        fprintf(stderr, "korvadel-edit: no live check, the helper process did not start\n");
    editor_app app(worker);
    int status = app.run(arg);
    worker.stop();
    return status;
}
