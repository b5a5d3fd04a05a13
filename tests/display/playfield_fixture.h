// The fixture of one player's view: the screen, the loaded sheets, a small
// closed room and the sounds the view asks for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "display/fixture.h"
#include "ui/playfield.h"
#include "ui/screen.h"

using namespace synthetic;

namespace {

std::vector<std::pair<int, int>> sounds;
void record_sound(int id, int channel) { sounds.push_back({id, channel}); }

class PlayfieldTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        load();
        sounds.clear();
        display_play_sound = record_sound;
    }
    // Player 0's view over the whole screen but the margin.
    static void draw(int frame, int player = 0)
    {
        sdl_clear_screen();
        display_player(player, frame, VX, VY, VW, VH);
    }
    // A closed 12 x 10 level (smaller than the 13 x 11 cell view, so it is
    // drawn from the view's top-left) with player 0 standing at (1, 8).
    std::vector<std::string> room(const std::string &row3 = "", const std::string &row5 = "")
    {
        std::vector<std::string> rows = {
            "############",
            "#..........#",
            "#..........#",
            "#..........#",
            "#..........#",
            "#..........#",
            "#..........#",
            "#..........#",
            "#P.........#",
            "############",
        };
        if (!row3.empty())
            rows[3] = row3;
        if (!row5.empty())
            rows[5] = row5;
        return rows;
    }
};

}  // namespace
