// The NETWORK screen: its rows, the address and port typed in, the local
// players, and what it says when a lobby cannot be opened. Nothing reaches
// the settings file before a game is hosted or joined.
#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "menus/menu_harness.h"
#include "ui/menu_network.h"

namespace {

using Rows = std::vector<std::string>;

// The settings read through extras_get are shared by the whole program, not held by the fixture,
// so SetUp puts them back before each test. Without that, an address or port typed in one test
// would show up in the rows the next one expects.
class NetworkScreen : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        extras_reset();
    }
};

// The trace has one frame per key: t[n] is the screen after n keys, so 29 keys give t[0] to t[28],
// and ESCAPE comes last with no frame after it. Rows count the title as 0 and the cursor starts on
// HOST GAME, row 1, so two DOWNs reach ADDRESS, row 3. Adding or removing a key shifts every later
// index.
TEST_F(NetworkScreen, ShowsItsRowsAndTakesTheAddressPortAndPlayers)
{
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_1, SDLK_0, SDLK_PERIOD, SDLK_0, SDLK_PERIOD, SDLK_0, SDLK_PERIOD, SDLK_7,
                 SDLK_RETURN,                                          // ADDRESS: 10.0.0.7
                 SDLK_DOWN, SDLK_1, SDLK_7, SDLK_0, SDLK_0, SDLK_0, SDLK_RETURN,  // PORT: 17000
                 SDLK_8, SDLK_0, SDLK_RETURN,                          // 80 is below the ports a game may take
                 SDLK_LEFT, SDLK_a,                                    // one down; letters type nothing here
                 SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_ESCAPE});
    menu_show_network();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 29u);
    EXPECT_EQ(t[0].rows, (Rows{"NETWORK", "HOST GAME", "JOIN GAME", "ADDRESS: 127.0.0.1", "PORT: 7781",
                               "LOCAL PLAYERS: < 1 >", "HOST GAME ON SERVER", "JOIN BY CODE", "SERVER: NONE SET",
                               "WATCH BY CODE", "NETWORK MODE: < ROLLBACK >", "BACK"}));
    EXPECT_EQ(t[5].rows[3], "ADDRESS: 10._") << "typing shows the text and a cursor";
    EXPECT_EQ(t[11].rows[3], "ADDRESS: 10.0.0.7");
    // Eleven keys set the address and seven the port, which makes 18; the refused 80 and its
    // RETURN end at 21.
    EXPECT_EQ(t[18].rows[4], "PORT: 17000");
    EXPECT_EQ(t[21].rows[4], "PORT: 17000") << "a port out of range keeps the old one";
    EXPECT_EQ(t[22].rows[4], "PORT: 16999");
    EXPECT_EQ(t[23].rows[4], "PORT: 16999");
    EXPECT_EQ(t[25].rows[5], "LOCAL PLAYERS: < 2 >");
    // Four RIGHTs from 1 would make 5, so the last one must have done nothing.
    EXPECT_EQ(t[28].rows[5], "LOCAL PLAYERS: < 4 >") << "four at most";
    EXPECT_STREQ(extras_get(setting::net_address), "10.0.0.7");
    EXPECT_EQ(extras_get(setting::net_port), 16999);
    EXPECT_EQ(extras_get(setting::net_players), 4);
    EXPECT_FALSE(world.dir().exists(EXTRAS_FILE)) << "nothing is written before a game is hosted or joined";
}

TEST_F(NetworkScreen, TheNetworkModeIsChosenOnItsRow)
{
    // Up from HOST GAME wraps to BACK; one more up is the mode's row.
    script_keys({SDLK_UP, SDLK_UP, SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT, SDLK_ESCAPE});
    menu_show_network();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[0].rows[10], "NETWORK MODE: < ROLLBACK >") << "rollback unless chosen otherwise";
    // The two UPs are t[1] and t[2], so t[3] follows the first LEFT, t[4] the second and t[5] the
    // RIGHT.
    EXPECT_EQ(t[3].rows[10], "NETWORK MODE: < LOCKSTEP >");
    EXPECT_EQ(t[4].rows[10], "NETWORK MODE: < ROLLBACK >") << "the two go round";
    EXPECT_EQ(t[5].rows[10], "NETWORK MODE: < LOCKSTEP >");
    // The screen was left on LOCKSTEP, so 0 is the stored value for lockstep.
    EXPECT_EQ(extras_get(setting::net_mode), 0);
}

// K7Q is one character short of a room code. It is entered once before a server is set and once
// after, and the note checked at the end comes from the second try, where only the code can be at
// fault.
TEST_F(NetworkScreen, ACodeWantsAServerAndFourLetters)
{
    std::vector<int> keys = {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN};
    keys.push_back(SDLK_RETURN);  // HOST GAME ON SERVER, no server yet
    keys.insert(keys.end(), {SDLK_DOWN, SDLK_k, SDLK_7, SDLK_q, SDLK_RETURN});  // JOIN BY CODE K7Q
    keys.insert(keys.end(), {SDLK_DOWN, SDLK_1, SDLK_2, SDLK_7, SDLK_PERIOD, SDLK_0, SDLK_PERIOD, SDLK_0, SDLK_PERIOD,
                             SDLK_1, SDLK_RETURN});                               // SERVER: 127.0.0.1
    keys.insert(keys.end(), {SDLK_UP, SDLK_k, SDLK_7, SDLK_q, SDLK_RETURN, SDLK_ESCAPE});  // K7Q again
    script_keys(keys);
    menu_show_network();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_GE(t.size(), 20u);
    // Six keys for the server row's refusal, then DOWN and three characters, make frame 10.
    EXPECT_EQ(t[10].rows[7], "JOIN BY CODE: K7Q_");
    bool said_server = false;
    // Searches all frames for the half-typed name instead of counting keys up to it.
    for (const auto &frame : t)
        said_server = said_server || frame.rows[8] == "SERVER: 127.0._";
    EXPECT_TRUE(said_server) << "the server's name is typed in its row";
    EXPECT_EQ(t.back().rows[8], "SERVER: 127.0.0.1");
    EXPECT_STREQ(extras_get(setting::net_server), "127.0.0.1");
    EXPECT_EQ(std::string(menu_network_note()), "A ROOM CODE IS 4 LETTERS AND DIGITS");
}

TEST_F(NetworkScreen, WatchingByCodeIsTypedAndCheckedLikeJoining)
{
    ASSERT_EQ(extras_set(setting::net_server, "127.0.0.1"), 0);
    // Eight DOWNs from HOST GAME, row 1, reach WATCH BY CODE, row 9.
    std::vector<int> keys(8, SDLK_DOWN);
    keys.insert(keys.end(), {SDLK_k, SDLK_7, SDLK_RETURN, SDLK_ESCAPE});
    script_keys(keys);
    menu_show_network();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_GE(t.size(), 11u);
    EXPECT_EQ(t[10].rows[9], "WATCH BY CODE: K7_");
    // The refused code is gone from the row once RETURN has been pressed.
    EXPECT_EQ(t.back().rows[9], "WATCH BY CODE");
    EXPECT_EQ(std::string(menu_network_note()), "A ROOM CODE IS 4 LETTERS AND DIGITS");
}

TEST_F(NetworkScreen, HostingOnServerWithoutOneSaysSo)
{
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE});
    menu_show_network();
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(std::string(menu_network_note()), "SET THE SERVER FIRST (SERVER ROW)");
}

// Hosting must fail on a port that is really taken, so the test holds one itself and enters it as
// the setting.
TEST_F(NetworkScreen, APortInUseIsSaidAndTheScreenStays)
{
    // Another program holds the port.
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(s, (sockaddr *)&a, sizeof a), 0);
    socklen_t len = sizeof a;
    // The bind asked for port 0, which lets the system pick a free one; getsockname tells which it
    // was.
    getsockname(s, (sockaddr *)&a, &len);
    const int port = ntohs(a.sin_port);
    ASSERT_EQ(extras_set(setting::net_port, port), 0);

    script_keys({SDLK_RETURN, SDLK_F11});
    menu_show_network();
    // The socket has to stay open until the screen returns, or the port would be free when HOST
    // GAME tries it.
    close(s);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(menu_trace().size(), 2u) << "back on the network screen after the refusal";
    EXPECT_EQ(std::string(menu_network_note()), "PORT " + std::to_string(port) + " CAN NOT BE OPENED (IN USE?)");
    // Hosting keeps the settings, whatever came of it.
    EXPECT_NE(world.dir().read(EXTRAS_FILE).find("net_port=" + std::to_string(port) + "\n"), std::string::npos);
}

}  // namespace
