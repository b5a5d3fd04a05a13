// One level end of the write-step tests, run under the write-step library:
// in the working directory's data/, level 1 of the first mappack in mode 0
// takes a run of NEWBIE with the score given, table and row tapes together.
// Exit status 0 when all was written, 1 when the commit refused.
#include <cstdlib>

#include "engine/highscore.h"
#include "engine/highscore_commit.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/tape.h"

int main(int argc, char **argv)
{
    const int score = argc > 1 ? atoi(argv[1]) : 105;
    load_mappacks_list();
    setMenuMappackID(0);
    highscore_load_map_highscore(0, 1, 0);
    int row = highscore_addentry("NEWBIE", score);
    tape run;
    run.mappack = getMappackName(0);
    run.level = 1;
    run.players = 1;
    run.names[0] = "NEWBIE";
    run.end_reason = TAPE_END_EXIT;
    run.ends[0].score = score;
    return highscore_commit_level(getMappackName(0), 1, 0, maphighscores, &row, 1, &run) == 0 ? 0 : 1;
}
