// The lobby and the lockstep of net_node on the fake network: who may
// join, what a start needs, frames that are the same on every machine
// whatever the network does to the packets, commands at the same tick,
// machines that go silent, checksums that differ, packets that lie.
#include <gtest/gtest.h>

#include "net/fake_net.h"

namespace {

// Drives net_node objects through the fake network without sockets or a real game. open_lobby
// joins the machines, start_game brings the host into play, and play hands in records and takes
// frames for the machines it is given. The records come from record_of, which depends on nothing
// but its arguments, so expect_frames_of_the_records can work out afterwards what a frame must
// hold. Between these steps the tests silence or restart machines, report checksums or inject
// packets, then check phases, messages, frames and counters.
const char *const version = "1.86";

// A lobby of the given machines (players per machine); machine 0 hosts.
void open_lobby(fake_net &net, const std::vector<int> &players)
{
    // The host has to be open before a joiner's hello arrives. There are names for four machines,
    // so players may hold at most four entries, the first being the host's.
    net.node(0).host_open(fake_machine("ANN", players[0]), version);
    const char *names[] = {"ANN", "BOB", "CY", "DEE"};
    for (size_t m = 1; m < players.size(); m++) {
        net.node((int)m).join_open(fake_machine(names[m], players[m]), version);
        net.connect((int)m);
    }
    // Gives hello and welcome time to cross the default 10 ms link. The choice is set after that,
    // so it has to reach joiners who are already in the lobby.
    net.run(100);
    net.node(0).set_choice("netpack", 0, 1, 2);
    net.run(100);
}

net_start a_start(int delay)
{
    // Players, owners and names are left unset here; the node fills them in when it starts the
    // game, as the seat test reads back from game().
    net_start s;
    s.mappack = "netpack";
    s.level = 1;
    s.levels = 2;
    s.seed = 77;
    s.delay = (uint8_t)delay;
    return s;
}

// Starts a game and waits until every machine plays it.
void start_game(fake_net &net, int delay)
{
    std::string why;
    ASSERT_TRUE(net.node(0).start(a_start(delay), net.now(), &why)) << why;
    // Steps of 1 ms stop the wait as soon as the host plays, so hardly any game time is lost
    // before play begins. The 2000 ms bound turns a failed start into a failed assertion instead
    // of a hang.
    for (int ms = 0; ms < 2000 && net.node(0).phase() != NET_PHASE_PLAYING; ms++)
        net.run(1);
    ASSERT_EQ(net.node(0).phase(), NET_PHASE_PLAYING);
}

input_record record_of(int m, int i, uint32_t call)
{
    input_record r;
    // From one call to the next dir moves by 7 mod 5 = 2, so a frame shifted by one tick cannot
    // match. Machine 1, player 0, call 12 gives dir (84 + 3 + 0) % 5 = 2, use 0 and item 13 % 3 =
    // 1.
    r.dir = (uint8_t)((call * 7 + (uint32_t)m * 3 + (uint32_t)i) % 5);
    r.use = (uint8_t)(call % 11 == 0 ? 1 : 0);
    r.item = (uint8_t)((call + (uint32_t)m) % 3);
    return r;
}

// What one machine took out of its node. The three vectors grow together, so index t in each of
// them is tick t.
struct played {
    std::vector<tick_input> frames;
    std::vector<uint8_t> commands, by;
    bool done = false;
};

// Every machine plays `ticks` ticks of tick_ms each: its records for the
// tick ahead, then the frame of this one; a command pressed at a call goes
// with that call's records.
std::vector<played> play(fake_net &net, int machines, uint32_t ticks, uint32_t tick_ms,
                         const std::vector<std::pair<int, uint32_t>> &presses = {}, uint32_t limit_ms = 600000)
{
    std::vector<played> out((size_t)machines);
    // k is the next tick a machine takes and ready the earliest time it may do so. Both start at
    // zero in each call of play, so a second call on the same game asks for the old frames again
    // before it reaches new ones.
    std::vector<uint32_t> k((size_t)machines, 0), ready((size_t)machines, 0);
    std::vector<bool> submitted((size_t)machines, false);
    const uint32_t d = net.node(0).game().delay;
    // A stalled game ends here with fewer frames than asked for, which callers see in the size of
    // frames.
    const uint32_t end = net.now() + limit_ms;
    while (net.now() < end) {
        // Stays true when each machine has finished or is not in the playing phase, so play also
        // returns early once the game has ended on the machines it drives.
        bool all = true;
        for (int m = 0; m < machines; m++) {
            net_node &node = net.node(m);
            if (out[(size_t)m].done || node.phase() != NET_PHASE_PLAYING)
                continue;
            all = false;
            if (net.now() < ready[(size_t)m])
                continue;
            uint32_t call = k[(size_t)m];
            // A frame may be missing for many steps of 1 ms. The flag keeps the records of one
            // call from being handed in again at each of them.
            if (!submitted[(size_t)m]) {
                uint8_t seats[PLAYERS_MAX];
                int n = node.local_seats(seats);
                input_record local[PLAYERS_MAX];
                for (int i = 0; i < n; i++)
                    local[i] = record_of(m, i, call);
                uint8_t command = 0;
                for (auto &p : presses)
                    if (p.first == m && p.second == call)
                        command = NET_CMD_F11;
                // The first call also fills the ticks that no earlier call could reach. With a
                // delay of 2, call 0 hands in ticks 0, 1 and 2 with the same records, call 1 tick
                // 3, call 2 tick 4. The command goes with the last tick of the range alone, so one
                // press acts once.
                for (uint32_t t = call == 0 ? 0 : call + d; t <= call + d; t++)
                    node.submit(t, local, (uint8_t)(m == 0 ? call % 16 : 0), t == call + d ? command : 0);
                submitted[(size_t)m] = true;
            }
            tick_input f;
            uint8_t c, by;
            // While the frame is incomplete this gives 0 and the machine tries again 1 ms later
            // with k unchanged.
            if (node.frame(call, &f, &c, &by)) {
                out[(size_t)m].frames.push_back(f);
                out[(size_t)m].commands.push_back(c);
                out[(size_t)m].by.push_back(by);
                submitted[(size_t)m] = false;
                k[(size_t)m]++;
                // The next tick is timed from the moment this one was taken, so a wait pushes back
                // all later ticks and shows up in the total time.
                ready[(size_t)m] = net.now() + tick_ms;
                if (k[(size_t)m] == ticks)
                    out[(size_t)m].done = true;
            }
        }
        if (all)
            break;
        net.run(1);
    }
    return out;
}

// Frame t on every machine: the records each owner handed in for it.
void expect_frames_of_the_records(fake_net &net, const std::vector<played> &runs, uint32_t ticks)
{
    // The host's copy of the start gives the owners and the delay by which records are matched to
    // seats.
    const net_start &g = net.node(0).game();
    for (size_t m = 0; m < runs.size(); m++) {
        ASSERT_EQ(runs[m].frames.size(), ticks) << "machine " << m << " did not play every tick";
        for (uint32_t t = 0; t < ticks; t++) {
            ASSERT_EQ(runs[m].frames[t], runs[0].frames[t]) << "machine " << m << " tick " << t;
            EXPECT_EQ(runs[m].commands[t], runs[0].commands[t]);
        }
    }
    // Turns a seat into the player's number on its own machine, the i that record_of was given.
    // Owners 0, 1, 1, 2 give 0, 0, 1, 0.
    int local_index[PLAYERS_MAX];
    int count[NET_MACHINES_MAX] = {};
    for (int s = 0; s < g.players; s++)
        local_index[s] = count[g.owner[s]]++;
    for (uint32_t t = 0; t < ticks; t++) {
        // Undoes the shift made in play: with a delay of 2, frames 0 to 2 hold the records of call
        // 0 and frame 3 those of call 1.
        uint32_t call = t < g.delay ? 0 : t - g.delay;
        for (int s = 0; s < g.players; s++)
            ASSERT_EQ(runs[0].frames[t].players[s], record_of(g.owner[s], local_index[s], call)) << "tick " << t << " seat " << s;
        // Only machine 0 hands in call % 16 and the others hand in 0, so this fails if a joiner's
        // value gets into the frame.
        EXPECT_EQ(runs[0].frames[t].frozen, call % 16) << "the host's freezes";
    }
}

TEST(NetLobby, JoinersAreWelcomedAndSeeTheHostsChoice)
{
    fake_net net(3);
    open_lobby(net, {1, 2, 1});
    for (int m = 0; m < 3; m++) {
        SCOPED_TRACE(m);
        EXPECT_EQ(net.node(m).phase(), NET_PHASE_LOBBY);
        EXPECT_EQ(net.node(m).players_total(), 4);
        EXPECT_EQ(net.node(m).machine(1).names[1], "BOB2");
        EXPECT_EQ(net.node(m).mappack(), "netpack");
        EXPECT_EQ(net.node(m).levels(), 2);
    }
    EXPECT_EQ(net.node(1).me(), 1);
    EXPECT_EQ(net.node(2).me(), 2);
}

TEST(NetLobby, RefusalsNameTheirReason)
{
    // One row for each way to be turned away. The expected texts spell out the host's protocol as
    // 2, so a new NET_PROTOCOL means new texts here, and another number in the row that uses 3 if
    // it becomes that.
    struct refusal {
        const char *what;
        std::string joiner_version;
        int players;
        bool running;
        const char *says;
        int protocol = NET_PROTOCOL;  // the joiner's packets say this protocol
    } cases[] = {
        {"another game version", "1.85", 1, false, "REFUSED: GAME VERSION 1.85 IS NOT THE HOST'S 1.86"},
        {"more than four players", version, 3, false, "REFUSED: ONLY 2 SEATS LEFT"},
        {"a game is running", version, 1, true, "REFUSED: A GAME IS RUNNING, TRY AGAIN LATER"},
        {"another protocol", version, 1, false, "REFUSED: PROTOCOL 3 IS NOT THE HOST'S 2", 3},
        {"the protocol before", version, 1, false, "REFUSED: PROTOCOL 1 IS NOT THE HOST'S 2", 1},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        fake_net net(3);
        // The host brings two players, which leaves two of the four seats: three more are too
        // many, one more would fit.
        net.node(0).host_open(fake_machine("ANN", 2), version);
        if (c.running) {
            net.node(1).join_open(fake_machine("BOB", 1), version);
            net.connect(1);
            net.run(50);
            std::string why;
            ASSERT_TRUE(net.node(0).start(a_start(2), net.now(), &why)) << why;
            net.run(50);
        }
        // This joiner appears after the start, under a name that has no seat in the running game,
        // so it is refused and not taken for a player coming back.
        net.node(2).join_open(fake_machine("CY", c.players), c.joiner_version);
        const int protocol = c.protocol;
        // The protocol is the third byte of a packet. Rows without a protocol of their own write
        // NET_PROTOCOL there, which changes nothing.
        net.rewrite[2] = [protocol](std::vector<unsigned char> &bytes) { bytes[2] = (unsigned char)protocol; };
        net.connect(2);
        net.run(100);
        EXPECT_EQ(net.node(2).phase(), NET_PHASE_CLOSED);
        EXPECT_EQ(net.node(2).message(), c.says);
        EXPECT_FALSE(net.node(0).present(2));
    }
}

TEST(NetLobby, AJoinerNobodyAnswersGivesUpAndSaysWhere)
{
    // Nobody at the address: the connection never opens, and the network
    // library either keeps trying or gives up first.
    for (bool library_gives_up : {false, true}) {
        SCOPED_TRACE(library_gives_up ? "the connection is reported lost" : "the connection stays unopened");
        fake_net net(2);
        // net.connect is left out on purpose: the link stays down and what the node sends is
        // dropped in collect.
        net.node(1).join_open(fake_machine("BOB", 1), version, "127.0.0.1:27999");
        net.run(100);
        EXPECT_EQ(net.node(1).phase(), NET_PHASE_CONNECTING);
        if (library_gives_up)
            net.node(1).peer_lost(0, net.now());
        else
            net.run(NET_DIAL_MS + 100);
        EXPECT_EQ(net.node(1).phase(), NET_PHASE_CLOSED);
        EXPECT_EQ(net.node(1).message(), "NO ANSWER FROM 127.0.0.1:27999");
    }
    // A connection that opens but gets no welcome says the same after the
    // silence time.
    fake_net net(2);
    net.node(1).join_open(fake_machine("BOB", 1), version, "127.0.0.1:27999");
    // The host is silenced before the connection opens, so both nodes hear of the connection but
    // the joiner's hello vanishes and no welcome comes back.
    net.silence(0);
    net.connect(1);
    net.run(NET_DIAL_MS + 100);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_CONNECTING) << "a connection that opened gets the longer time";
    // Together with the run before, this passes NET_SILENCE_MS counted from the moment the
    // connection opened.
    net.run(NET_SILENCE_MS);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_CLOSED);
    EXPECT_EQ(net.node(1).message(), "NO ANSWER FROM 127.0.0.1:27999");
}

TEST(NetLobby, AJoinerWithOtherLevelsIsRefusedAndTheOthersStayInTheLobby)
{
    fake_net net(3);
    // A check that gives 0 refuses the start, and its text goes back to the host, which puts the
    // machine's name in front of it.
    net.node(2).check_start = [](const net_start &s, std::string *why) {
        *why = "LEVEL " + std::to_string(s.level) + " OF " + s.mappack + " DIFFERS FROM THE HOST'S";
        return 0;
    };
    open_lobby(net, {1, 1, 1});
    std::string why;
    // The host's start still succeeds, because the refusal comes from another machine and needs a
    // trip over the network.
    ASSERT_TRUE(net.node(0).start(a_start(2), net.now(), &why));
    net.run(200);
    EXPECT_EQ(net.node(2).phase(), NET_PHASE_CLOSED);
    EXPECT_EQ(net.node(2).message(), "REFUSED: LEVEL 1 OF netpack DIFFERS FROM THE HOST'S");
    EXPECT_EQ(net.node(0).phase(), NET_PHASE_LOBBY);
    EXPECT_EQ(net.node(0).message(), "CY REFUSED: LEVEL 1 OF netpack DIFFERS FROM THE HOST'S");
    EXPECT_FALSE(net.node(0).present(2));
    // BOB had accepted and started; the start is called off for it too.
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_ENDED);
    // An ended node waits for its own game to stop; this call is what lets it go back to the
    // lobby.
    net.node(1).game_finished(net.now());
    net.run(100);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_LOBBY);
    EXPECT_EQ(net.node(1).players_total(), 2);
    // The two who are left can play.
    ASSERT_TRUE(net.node(0).start(a_start(2), net.now(), &why)) << why;
    net.run(100);
    EXPECT_EQ(net.node(0).phase(), NET_PHASE_PLAYING);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_PLAYING);
}

TEST(NetLobby, AStartTheHostsOwnLevelsRefuseIsToldOnEveryScreen)
{
    fake_net net(3);
    int checked_players = 0;
    // Set on the host itself, so start fails on the spot and fills in why. The seats are counted
    // before the check runs: 1 + 2 + 1 players make the 4 expected below.
    net.node(0).check_start = [&](const net_start &s, std::string *why) {
        checked_players = s.players;
        *why = "LEVEL 2 OF netpack: Number of map exits must be at least one.";
        return 0;
    };
    open_lobby(net, {1, 2, 1});
    std::string why;
    EXPECT_FALSE(net.node(0).start(a_start(2), net.now(), &why));
    EXPECT_EQ(checked_players, 4) << "checked for the seats of the game";
    EXPECT_EQ(why, "LEVEL 2 OF netpack: Number of map exits must be at least one.");
    net.run(100);
    for (int m = 0; m < 3; m++) {
        SCOPED_TRACE(m);
        EXPECT_EQ(net.node(m).phase(), NET_PHASE_LOBBY);
        // The joiners never received a start, yet they show the host's text and stay in the lobby.
        EXPECT_EQ(net.node(m).message(), "LEVEL 2 OF netpack: Number of map exits must be at least one.");
    }
    // Mended, the same machines start.
    net.node(0).check_start = nullptr;
    ASSERT_TRUE(net.node(0).start(a_start(2), net.now(), &why)) << why;
    net.run(100);
    EXPECT_EQ(net.node(2).phase(), NET_PHASE_PLAYING);
}

TEST(NetLobby, StartNeedsSomebodyToPlayWith)
{
    // A host alone, with one player of its own: the start is refused for want of a second machine.
    fake_net net(1);
    net.node(0).host_open(fake_machine("ANN", 1), version);
    std::string why;
    EXPECT_FALSE(net.node(0).start(a_start(1), net.now(), &why));
    EXPECT_EQ(why, "NOBODY HAS JOINED YET");
}

TEST(NetLobby, SeatsFollowTheMachinesAndNamesStayApart)
{
    fake_net net(3);
    net.node(0).host_open(fake_machine("ANN", 1), version);
    net.node(1).join_open(fake_machine("ANN", 2), version);  // the same name on another machine
    net.node(2).join_open(fake_machine("CY", 1), version);
    net.connect(1);
    net.connect(2);
    net.run(100);
    std::string why;
    ASSERT_TRUE(net.node(0).start(a_start(2), net.now(), &why));
    net.run(100);
    const net_start &g = net.node(2).game();
    ASSERT_EQ(g.players, 4);
    // Seats are dealt in machine order, the players of one machine side by side: one for the host,
    // two for machine 1, one for machine 2.
    EXPECT_EQ(std::vector<int>(g.owner, g.owner + 4), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(g.names[0], "ANN");
    // Only the name that is already taken gets a suffix. ANN2 differs from ANN as it stands and
    // keeps its form.
    EXPECT_EQ(g.names[1], "ANN#2");
    EXPECT_EQ(g.names[2], "ANN2");
    EXPECT_EQ(g.names[3], "CY");
    uint8_t seats[PLAYERS_MAX];
    ASSERT_EQ(net.node(1).local_seats(seats), 2);
    EXPECT_EQ(seats[0], 1);
    EXPECT_EQ(seats[1], 2);
}

TEST(NetLockstep, EveryMachinePlaysTheSameFramesWhateverTheNetworkDoes)
{
    // Ticks are 100 ms: 300 of them take 30 s when nothing waits.
    struct network {
        // The four link numbers are delay, jitter, loss and doubling. Without any waiting the last
        // frame is taken 299 x 100 ms = 29.9 s after the first, so within_ms less that is the time
        // a case may lose to waiting.
        const char *what;
        std::vector<int> players;
        fake_link link;
        uint32_t within_ms;
    } cases[] = {
        {"two machines, a quiet link", {1, 1}, {5, 0, 0, 0}, 30200},
        {"four machines, loss, doubles and overtaking", {1, 1, 1, 1}, {40, 30, 10, 10}, 31000},
        {"two machines of two players, 150 ms round trip, 2 % loss", {2, 2}, {75, 5, 2, 0}, 30500},
        {"three machines, a third of the packets lost", {2, 1, 1}, {20, 10, 33, 5}, 36000},
    };
    for (const network &c : cases) {
        SCOPED_TRACE(c.what);
        fake_net net((int)c.players.size(), 7);
        open_lobby(net, c.players);
        // The lobby forms on the default link; the start and the game then run over the link of
        // this case.
        net.link = c.link;
        // The delay is one way, so it is doubled for the round trip: 75 ms gives 150 ms, for which
        // delay_for answers 2 ticks of 100 ms.
        start_game(net, net_node::delay_for((int)c.link.delay_ms * 2, 100));
        const uint32_t ticks = 300, began = net.now();
        auto runs = play(net, (int)c.players.size(), ticks, 100);
        expect_frames_of_the_records(net, runs, ticks);
        EXPECT_LE(net.now() - began, c.within_ms) << "the lost packets held the game up";
        // Doubled, late and repeated packets are normal on such a link and must not be counted as
        // bad ones.
        for (size_t m = 0; m < c.players.size(); m++)
            EXPECT_EQ(net.node((int)m).counts().total(), 0u) << "a good packet was dropped on machine " << m;
    }
}

TEST(NetLockstep, ACommandActsAtTheSameTickEverywhere)
{
    fake_net net(3, 3);
    open_lobby(net, {1, 1, 1});
    net.link = {30, 20, 10, 5};
    start_game(net, 3);
    // CY presses at its call 40, ANN at 41: both in different frames; BOB
    // and CY press together at 60: one command, the lower machine asked.
    auto runs = play(net, 3, 100, 100, {{2, 40}, {0, 41}, {1, 60}, {2, 60}});
    expect_frames_of_the_records(net, runs, 100);
    for (uint32_t t = 0; t < 100; t++) {
        // A command acts at call + delay: with a delay of 3, calls 40, 41 and 60 land on ticks 43,
        // 44 and 63.
        bool pressed = t == 43 || t == 44 || t == 63;
        EXPECT_EQ(runs[1].commands[t], pressed ? NET_CMD_F11 : NET_CMD_NONE) << "tick " << t;
    }
    EXPECT_EQ(runs[1].by[43], 2);
    EXPECT_EQ(runs[1].by[44], 0);
    EXPECT_EQ(runs[1].by[63], 1);
}

TEST(NetLockstep, ASilentMachineIsWaitedForThenTheGameEndsForAll)
{
    fake_net net(3, 5);
    open_lobby(net, {1, 1, 1});
    start_game(net, 1);
    auto runs = play(net, 3, 50, 100);
    ASSERT_EQ(runs[2].frames.size(), 50u);
    net.silence(2);
    // CY was heard until about this moment, so the notice times below are measured from here.
    const uint32_t before = net.now();
    // Dropped after the silence time: the others are told and play on,
    // CY's player holding nothing.
    auto on = play(net, 2, 80, 100, {}, 20000);
    for (int m = 0; m < 2; m++) {
        EXPECT_EQ(net.node(m).phase(), NET_PHASE_PLAYING) << m;
        EXPECT_EQ(net.node(m).notice(), "CY DROPPED - WAITING 30 S") << m;
        EXPECT_GE(net.node(m).notice_at() - before, (uint32_t)NET_SILENCE_MS);
        EXPECT_LE(net.node(m).notice_at() - before, (uint32_t)NET_SILENCE_MS + 500) << "soon after the five seconds";
    }
    // play begins at tick 0 again, so the first 50 of these frames are old ones. Reaching 80 shows
    // that the game went on past CY's last records.
    ASSERT_EQ(on[1].frames.size(), 80u);
    EXPECT_EQ(on[1].frames.back().players[2], input_record{}) << "CY's player stands still";
    // Nobody came back within the rejoin time: the game ends everywhere.
    play(net, 2, 400, 100, {}, NET_REJOIN_MS + 5000);
    // The play above returns as soon as both nodes have left the playing phase, so the clock
    // stands close to the end of the game and the time check below means something.
    EXPECT_EQ(net.node(0).phase(), NET_PHASE_ENDED);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_ENDED);
    EXPECT_EQ(net.node(0).message(), "CY LEFT");
    EXPECT_EQ(net.node(1).message(), "CY LEFT");
    EXPECT_LE(net.now() - before, (uint32_t)(NET_SILENCE_MS + NET_REJOIN_MS + 1000));
    // Back in the lobby without CY.
    net.node(0).game_finished(net.now());
    net.node(1).game_finished(net.now());
    net.run(100);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_LOBBY);
    EXPECT_FALSE(net.node(1).present(2));
}

TEST(NetLockstep, AMachineThatTalksButHandsInNoRecordsIsDroppedByName)
{
    // CY's connection stays busy (its beats and resends keep coming) but
    // its game stops handing in records: it is the one the game waits for,
    // and it is dropped once that has lasted the silence time.
    fake_net net(3, 5);
    open_lobby(net, {1, 1, 1});
    start_game(net, 1);
    play(net, 3, 30, 100);
    const uint32_t before = net.now();
    const size_t sent_before = net.sent_by(2).size();
    // With two machines play hands in nothing for CY, while net.run keeps pumping its node, so its
    // connection stays alive.
    play(net, 2, 80, 100, {}, 20000);
    // Half the beats that fit into the silence time are enough to show that CY was not silent.
    EXPECT_GT(net.sent_by(2).size(), sent_before + NET_SILENCE_MS / NET_BEAT_MS / 2) << "CY kept talking";
    for (int m = 0; m < 2; m++) {
        EXPECT_EQ(net.node(m).phase(), NET_PHASE_PLAYING) << m;
        EXPECT_EQ(net.node(m).notice(), "CY DROPPED - WAITING 30 S") << m;
        EXPECT_GE(net.node(m).notice_at() - before, (uint32_t)NET_SILENCE_MS);
        EXPECT_LE(net.node(m).notice_at() - before, (uint32_t)NET_SILENCE_MS + 1000);
    }
}

TEST(NetLockstep, ADroppedMachineComesBackAndPlaysOnFromEveryFrameSoFar)
{
    fake_net net(3, 5);
    open_lobby(net, {1, 1, 1});
    start_game(net, 2);
    auto first = play(net, 3, 40, 100);
    net.silence(2);
    // (play counts from tick 0: the first 40 frames come again from the ring)
    auto meanwhile = play(net, 2, 130, 100, {}, 30000);
    ASSERT_EQ(meanwhile[0].frames.size(), 130u);
    ASSERT_EQ(net.node(0).notice(), "CY DROPPED - WAITING 30 S");
    // CY's game starts again as a new process and joins under its name.
    net.restart(2);
    // The new node knows nothing of the game. Joining under the old name is how it gets its seat
    // back.
    net.node(2).join_open(fake_machine("CY", 1), version);
    net.connect(2);
    for (int ms = 0; ms < 2000 && net.node(2).phase() != NET_PHASE_PLAYING; ms++)
        net.run(1);
    ASSERT_EQ(net.node(2).phase(), NET_PHASE_PLAYING);
    EXPECT_EQ(net.node(2).me(), 2);
    EXPECT_EQ(net.node(0).notice(), "CY IS BACK");
    EXPECT_EQ(net.node(1).notice(), "CY IS BACK");
    const uint32_t resume = net.node(2).game().resume;
    EXPECT_GE(resume, 130u) << "it comes back at the host's tick, not the start";
    // It takes every frame from the first as fast as they come, then all
    // three play on: each hands in its record for tick k + delay once it
    // has frame k (CY's first own one is at the resume tick + delay).
    const uint32_t d = net.node(0).game().delay;
    std::vector<tick_input> seen[3];
    // The host and BOB have already taken frames 0 to 129 in play, while CY's new node has to
    // begin at 0.
    uint32_t k[3] = {130, 130, 0};
    const uint32_t until = resume + 30;
    for (int ms = 0; ms < 20000 && (k[0] < until || k[1] < until || k[2] < until); ms++) {
        for (int m = 0; m < 3; m++) {
            tick_input f;
            uint8_t c, by;
            // No tick time is kept here: a machine takes as many frames as it has, which lets CY
            // catch up.
            while (k[m] < until && net.node(m).frame(k[m], &f, &c, &by)) {
                seen[m].push_back(f);
                k[m]++;
                // k has already moved on, so after frame t the record for tick t + d is made with
                // call t + d + 1. Frame T therefore holds record_of(m, 0, T + 1), unlike the
                // frames made by play.
                const input_record mine = record_of(m, 0, k[m] + d);
                net.node(m).submit(k[m] - 1 + d, &mine, 0, 0);
            }
        }
        net.run(1);
    }
    ASSERT_EQ(k[2], until) << "CY caught up";
    ASSERT_EQ(k[0], until);
    // CY's frames from the first: those the others played, then the same
    // ones as theirs.
    for (uint32_t t = 0; t < 40; t++)
        ASSERT_EQ(seen[2][t], first[0].frames[t]) << "tick " << t;
    for (uint32_t t = 40; t < 130; t++)
        ASSERT_EQ(seen[2][t], meanwhile[0].frames[t]) << "tick " << t;
    // The lists of the host and BOB begin at tick 130 and CY's at 0, hence the shift in the index.
    for (uint32_t t = 130; t < until; t++) {
        ASSERT_EQ(seen[2][t], seen[0][t - 130]) << "tick " << t;
        ASSERT_EQ(seen[1][t - 130], seen[0][t - 130]) << "tick " << t;
    }
    // Its player stood still until its own records came, then played them.
    EXPECT_EQ(seen[2][resume + d - 1].players[2], input_record{});
    EXPECT_EQ(seen[2][resume + d].players[2], record_of(2, 0, resume + d + 1));
    EXPECT_EQ(net.node(2).counts().total(), 0u);
    EXPECT_EQ(net.node(0).counts().total(), 0u);
}

TEST(NetLockstep, AHostThatGoesSilentLeavesItsJoinersInNoHang)
{
    fake_net net(2, 5);
    open_lobby(net, {1, 1});
    start_game(net, 1);
    play(net, 2, 20, 100);
    net.silence(0);
    // The silent host is not pumped and may never leave the playing phase, so the 20 s limit is
    // what surely ends this call.
    play(net, 2, 200, 100, {}, 20000);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_ENDED);
    EXPECT_EQ(net.node(1).message(), "HOST LEFT") << "the host is named as the host, not as its first player";
    net.node(1).game_finished(net.now());
    // A joiner whose host is gone has no lobby to go back to, so finishing the game closes the
    // node.
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_CLOSED);
}

TEST(NetLockstep, DifferentChecksumsStopTheGameOnEveryMachine)
{
    fake_net net(3, 9);
    open_lobby(net, {1, 1, 1});
    start_game(net, 2);
    play(net, 3, 30, 100);
    // The same world at tick 10, BOB's differs at tick 20.
    for (int m = 0; m < 3; m++)
        net.node(m).report_checksum(10, 0xabc);
    // Time for the reports to cross the network: equal checksums must leave the game running.
    net.run(300);
    EXPECT_EQ(net.node(0).phase(), NET_PHASE_PLAYING);
    net.node(0).report_checksum(20, 0x123);
    net.node(1).report_checksum(20, 0x124);
    net.node(2).report_checksum(20, 0x123);
    // Gives the reports time to arrive and the verdict time to come back. BOB's own machine shows
    // the same text as the others.
    play(net, 3, 10, 100, {}, 2000);
    for (int m = 0; m < 3; m++) {
        EXPECT_EQ(net.node(m).phase(), NET_PHASE_ENDED) << m;
        EXPECT_EQ(net.node(m).message(), "OUT OF STEP WITH BOB AT TICK 20") << m;
    }
}

// A packet of INPUT from machine `from` with records for `seats`.
std::vector<unsigned char> input_packet(uint32_t game, int from, std::vector<int> seats, uint32_t first, int count)
{
    // The sender and the seats are set independently of each other, so a packet can claim seats
    // its sender does not own. The record {4, 0, 2} is within the ranges of record_of, so its
    // values are not what gets it refused.
    net_msg m;
    m.type = NET_INPUT;
    m.from = (uint8_t)from;
    m.game = game;
    m.first = first;
    m.count = (uint8_t)count;
    m.seats = (uint8_t)seats.size();
    for (size_t i = 0; i < seats.size(); i++)
        m.seat_of[i] = (uint8_t)seats[i];
    for (int k = 0; k < count; k++)
        for (int s : seats)
            m.ticks[k].players[s] = {4, 0, 2};
    return net_encode(m);
}

std::vector<unsigned char> cut_short(std::vector<unsigned char> bytes)
{
    // The bytes must number at least four, or the subtraction wraps around.
    bytes.resize(bytes.size() - 4);
    return bytes;
}

TEST(NetLockstep, PacketsThatLieAreRefusedAndCounted)
{
    fake_net net(3, 11);
    open_lobby(net, {1, 1, 1});
    start_game(net, 2);
    const uint32_t game = net.node(0).game().game;
    struct lie {
        const char *what;
        std::vector<unsigned char> bytes;
        int via;  // the connection it came in on
        // A pointer to the member of net_counts that has to rise, so one loop can check different
        // counters.
        unsigned net_counts::*counter;
    } lies[] = {
        {"BOB's records on CY's connection", input_packet(game, 1, {1}, 0, 3), 2, &net_counts::forged},
        {"CY claiming BOB's seat", input_packet(game, 2, {1}, 0, 3), 2, &net_counts::forged},
        {"CY claiming its own and BOB's seat", input_packet(game, 2, {2, 1}, 0, 3), 2, &net_counts::forged},
        {"records of an old game", input_packet(game - 1, 2, {2}, 0, 3), 2, &net_counts::unexpected},
        {"cut short", cut_short(input_packet(game, 2, {2}, 0, 3)), 2, &net_counts::malformed},
        {"far beyond the window", input_packet(game, 2, {2}, NET_RING * 4, 3), 2, &net_counts::out_of_window},
    };
    for (const lie &l : lies) {
        SCOPED_TRACE(l.what);
        unsigned before = net.node(0).counts().*l.counter;
        // Goes straight into the host's node, past link delay and loss, before the game has handed
        // in records for ticks 0 to 2. A lie that got in would therefore show up in the frames
        // compared at the end.
        net.inject(0, l.via, l.bytes);
        // Records outside the window are counted one by one, three in this packet; the other lies
        // cost the whole packet one count.
        EXPECT_EQ(net.node(0).counts().*l.counter, before + (l.counter == &net_counts::out_of_window ? 3u : 1u));
    }
    // None of it reached a frame: the game goes on with the true records.
    auto runs = play(net, 3, 40, 100);
    expect_frames_of_the_records(net, runs, 40);
}

TEST(NetLockstep, AJoinerRefusesAFrameThatChangesItsOwnRecords)
{
    fake_net net(2, 13);
    open_lobby(net, {1, 1});
    start_game(net, 1);
    play(net, 2, 5, 100);
    net_msg m;
    m.type = NET_FRAME;
    m.from = 0;
    m.game = net.node(1).game().game;
    m.first = 5;
    m.count = 1;
    m.seats = 2;
    // With a delay of 1, BOB's record for tick 5 was made at call 4: dir (28 + 3) % 5 = 1, use 0,
    // item 5 % 3 = 2. The frame says dir 4, and that difference is what the node must notice.
    m.ticks[0].players[1] = {4, 0, 2};  // not what BOB sent for tick 5
    unsigned before = net.node(1).counts().forged;
    net.inject(1, 0, net_encode(m));
    EXPECT_EQ(net.node(1).counts().forged, before + 1);
    tick_input f;
    uint8_t c, by;
    EXPECT_EQ(net.node(1).frame(6, &f, &c, &by), 0);
}

TEST(NetLockstep, TheDelayCoversTheRoundTripAndOneResend)
{
    // The rows fit the round trip plus 40 ms, rounded up to whole ticks and kept between 1 and
    // NET_DELAY_MAX. 60 + 40 = 100 fits one tick of 100 ms, 61 + 40 needs two, and 20 + 40 takes
    // six ticks of 10 ms. A negative round trip still gives 1.
    struct row {
        int rtt, tick, delay;
    } rows[] = {{0, 100, 1}, {50, 100, 1}, {60, 100, 1}, {61, 100, 2}, {150, 100, 2}, {161, 100, 3},
                {400, 100, 5}, {5000, 100, NET_DELAY_MAX}, {20, 10, 6}, {-5, 100, 1}};
    for (const row &r : rows)
        EXPECT_EQ(net_node::delay_for(r.rtt, r.tick), r.delay) << r.rtt << " ms at " << r.tick << " ms ticks";
}

}  // namespace
