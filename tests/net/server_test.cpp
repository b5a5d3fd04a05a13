// The lobby server's rooms without sockets: a host gets a code, joiners come
// in by it and their packets reach the host (and back) marked with the slot
// the server gave them; wrong codes, full rooms and servers, silent
// connections, garbage and guessing from one address are refused or cut.
#include <gtest/gtest.h>

#include <set>

#include "net/net_opening.h"
#include "net/net_room.h"
#include "net/net_server.h"

namespace {

std::vector<unsigned char> msg(uint8_t type, uint8_t slot = 0, const std::string &code = "",
                               std::vector<unsigned char> packet = {})
{
    room_msg m;
    m.type = type;
    m.slot = slot;
    m.code = code;
    m.packet = std::move(packet);
    std::vector<unsigned char> bytes = room_encode(m);
    EXPECT_FALSE(bytes.empty()) << "message " << (int)type;
    return bytes;
}

struct seen {
    int id;
    room_msg m;
    bool reliable;
    bool disconnect;
};

// The server with its outbox read back as messages.
struct bench {
    net_server server;
    uint32_t now = 1000;
    explicit bench(server_limits l = server_limits()) : server(l, 42) {}

    void connect(int id, const std::string &address = "127.0.0.1") { server.connected(id, address, now); }
    void send(int id, const std::vector<unsigned char> &b, bool reliable = true)
    {
        server.receive(id, b.data(), b.size(), reliable, now);
    }
    std::vector<seen> out()
    {
        std::vector<seen> r;
        for (server_out &o : server.take_outbox()) {
            seen s{o.id, {}, o.reliable, o.disconnect_after};
            std::string why;
            if (!o.bytes.empty()) {
                EXPECT_TRUE(room_decode(o.bytes.data(), o.bytes.size(), &s.m, &why)) << why;
            }
            r.push_back(s);
        }
        return r;
    }
    // A host at id: its room's code.
    std::string open_room(int id, const std::string &address = "127.0.0.1")
    {
        connect(id, address);
        send(id, msg(ROOM_OPEN));
        auto o = out();
        EXPECT_EQ(o.size(), 1u);
        if (o.empty() || o[0].m.type != ROOM_CODE)
            return "";
        return o[0].m.code;
    }
};

TEST(LobbyServer, AHostGetsACodeAndJoinersComeInByItAndTalkThroughTheServer)
{
    bench b;
    const std::string code = b.open_room(1);
    ASSERT_TRUE(room_code_ok(code)) << code;
    EXPECT_EQ(b.server.code_of(1), code);
    for (int joiner : {2, 3, 4}) {
        SCOPED_TRACE(joiner);
        b.connect(joiner, "127.0.0." + std::to_string(joiner));
        b.send(joiner, msg(ROOM_JOIN, 0, code));
        auto o = b.out();
        ASSERT_EQ(o.size(), 2u);
        EXPECT_EQ(o[0].id, joiner);
        EXPECT_EQ(o[0].m.type, ROOM_JOINED);
        EXPECT_EQ(o[0].m.slot, joiner - 1);
        EXPECT_EQ(o[1].id, 1);
        EXPECT_EQ(o[1].m.type, ROOM_PEER_UP);
        EXPECT_EQ(o[1].m.slot, joiner - 1);
    }
    // A joiner's packet reaches the host marked with the joiner's slot,
    // whatever slot the joiner wrote; its reliability is kept.
    b.send(3, msg(ROOM_RELAY, 3, "", {'K', 'V', 1, 10, 0}), false);
    auto o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].id, 1);
    EXPECT_EQ(o[0].m.slot, 2);
    EXPECT_FALSE(o[0].reliable);
    EXPECT_EQ(o[0].m.packet, (std::vector<unsigned char>{'K', 'V', 1, 10, 0}));
    // The host's packet for slot 1 reaches only that joiner.
    b.send(1, msg(ROOM_RELAY, 1, "", {1, 2, 3}));
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].id, 2);
    EXPECT_EQ(o[0].m.slot, 0);
    EXPECT_TRUE(o[0].reliable);
    // A joiner leaving is told to the host; the host leaving closes the room.
    b.server.lost(4, b.now);
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].m.type, ROOM_PEER_DOWN);
    EXPECT_EQ(o[0].m.slot, 3);
    b.server.lost(1, b.now);
    o = b.out();
    ASSERT_EQ(o.size(), 2u);
    for (const seen &s : o) {
        EXPECT_EQ(s.m.type, ROOM_CLOSED);
        EXPECT_TRUE(s.disconnect);
    }
    EXPECT_EQ(b.server.rooms(), 0);
    const auto log = b.server.take_log();
    EXPECT_EQ(log.front(), "room " + code + " opened by 127.0.0.1");
    EXPECT_EQ(log.back(), "room " + code + " closed");
}

TEST(LobbyServer, RefusalsSayWhy)
{
    struct refusal {
        const char *what;
        server_limits limits;
        bool wrong_code;
        int joiners;
        const char *says;
    } cases[] = {
        {"no such room", {}, true, 1, "NO ROOM ZZZZ ON THE SERVER"},
        {"a full room", {8, 2}, false, 2, "ROOM %s IS FULL"},
        {"a full server", {1, 4}, false, 0, "THE SERVER HAS NO ROOM LEFT, TRY AGAIN LATER"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        bench b(c.limits);
        const std::string code = b.open_room(1);
        int id = 10;
        std::vector<seen> o;
        if (c.joiners == 0) {
            b.connect(id);
            b.send(id, msg(ROOM_OPEN));
            o = b.out();
        }
        for (int j = 0; j < c.joiners; j++) {
            b.connect(++id);
            b.send(id, msg(ROOM_JOIN, 0, c.wrong_code ? "ZZZZ" : code));
            o = b.out();
        }
        ASSERT_FALSE(o.empty());
        EXPECT_EQ(o[0].id, id);
        EXPECT_EQ(o[0].m.type, ROOM_REFUSE);
        char want[96];
        snprintf(want, sizeof want, c.says, code.c_str());
        EXPECT_EQ(o[0].m.text, want);
        EXPECT_TRUE(o[0].disconnect);
    }
}

TEST(LobbyServer, GuessingCodesFromOneAddressIsStoppedForAMinute)
{
    bench b;
    const std::string code = b.open_room(1);
    const std::string guesses[] = {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE"};
    int id = 10;
    for (const std::string &g : guesses) {
        b.connect(++id, "127.0.0.9");
        b.send(id, msg(ROOM_JOIN, 0, g == code ? "FFFF" : g));
        b.out();
        b.server.lost(id, b.now);  // refused: the connection goes
    }
    // Even the right code waits now, from that address; another gets in.
    b.connect(++id, "127.0.0.9");
    b.send(id, msg(ROOM_JOIN, 0, code));
    auto o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].m.text, "TOO MANY WRONG CODES, WAIT A MINUTE");
    b.server.lost(id, b.now);
    b.connect(++id, "127.0.0.8");
    b.send(id, msg(ROOM_JOIN, 0, code));
    EXPECT_EQ(b.out()[0].m.type, ROOM_JOINED);
    b.now += SERVER_TRIES_MS + 1;
    b.connect(++id, "127.0.0.9");
    b.send(id, msg(ROOM_JOIN, 0, code));
    EXPECT_EQ(b.out()[0].m.type, ROOM_JOINED) << "a minute later the address may try again";
}

TEST(LobbyServer, CodesDifferAndAreNotCounted)
{
    bench b({1000, 4});
    std::set<std::string> codes;
    std::string last;
    int in_order = 0;
    for (int id = 1; id <= 300; id++) {
        const std::string c = b.open_room(id, "127.0." + std::to_string(id / 200) + "." + std::to_string(id % 200));
        ASSERT_TRUE(room_code_ok(c));
        codes.insert(c);
        in_order += c > last ? 1 : 0;
        last = c;
    }
    EXPECT_EQ(codes.size(), 300u);
    EXPECT_LT(in_order, 200) << "codes that only grow are guessed from one's own";
}

TEST(LobbyServer, SilenceGarbageAndCrowdsAreCut)
{
    bench b;
    const std::string code = b.open_room(1);
    // Silent: cut after the handshake time; the host in its room stays.
    b.connect(2);
    b.now += SERVER_HANDSHAKE_MS + 1;
    b.server.pump(b.now);
    auto o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].id, 2);
    EXPECT_TRUE(o[0].disconnect);
    EXPECT_EQ(b.server.connections(), 1);
    // Garbage and messages out of place are counted and change nothing.
    b.connect(3);
    const std::vector<std::vector<unsigned char>> junk = {
        {}, {'K', 'S'}, {'K', 'V', 1, 1, 0}, {'K', 'S', 2, 1, 0}, {'K', 'S', 1, 99, 0},
        {'K', 'S', 1, ROOM_JOIN, 0, 9, 'A', 'B'}, {'K', 'S', 1, ROOM_OPEN, 0, 0},
        msg(ROOM_RELAY, 1, "", {1}),  // not in a room
        msg(ROOM_KICK, 1),            // not a host
    };
    for (const auto &j : junk)
        b.send(3, j);
    EXPECT_EQ(b.server.counts().malformed + b.server.counts().unexpected, junk.size());
    EXPECT_TRUE(b.out().empty());
    EXPECT_EQ(b.server.rooms(), 1);
    // One address holds only a few connections that are in no room yet,
    // and only so many in all.
    for (int id = 100; id < 100 + SERVER_WAITING_PER_ADDRESS + 5; id++)
        b.connect(id, "127.0.0.7");
    int cut = 0;
    for (const seen &s : b.out())
        cut += s.disconnect ? 1 : 0;
    EXPECT_EQ(cut, 5);
    int joined = 0;
    for (int id = 200; id < 200 + SERVER_PER_ADDRESS + 5; id++) {
        b.connect(id, "127.0.0.6");
        b.send(id, msg(ROOM_OPEN));
        for (const seen &s : b.out())
            joined += s.m.type == ROOM_CODE ? 1 : 0;
    }
    EXPECT_EQ(joined, SERVER_PER_ADDRESS);
    EXPECT_EQ(b.server.code_of(1), code);
}

// Spectators come in by the code to slots of their own, past the
// machines': a full room of players still takes them, eight at most; what
// they send reaches the host marked with their slot, and the host's
// packets reach them; they leave like joiners and go with the room.
TEST(LobbyServer, SpectatorsWatchByCodeInSlotsOfTheirOwn)
{
    server_limits two;
    two.machines = 2;
    bench b(two);
    const std::string code = b.open_room(1, "192.0.2.1");
    b.connect(2, "192.0.2.2");
    b.send(2, msg(ROOM_JOIN, 0, code));
    ASSERT_EQ(b.out().size(), 2u);
    for (int w = 0; w < NET_WATCHERS_MAX; w++) {
        SCOPED_TRACE(w);
        const int id = 10 + w;
        b.connect(id, "198.51.100." + std::to_string(w + 1));
        b.send(id, msg(ROOM_WATCH, 0, code));
        auto o = b.out();
        ASSERT_EQ(o.size(), 2u);
        EXPECT_EQ(o[0].id, id);
        EXPECT_EQ(o[0].m.type, ROOM_JOINED);
        EXPECT_EQ(o[0].m.slot, NET_MACHINES_MAX + w);
        EXPECT_EQ(o[1].id, 1);
        EXPECT_EQ(o[1].m.type, ROOM_PEER_UP);
        EXPECT_EQ(o[1].m.slot, NET_MACHINES_MAX + w);
    }
    b.connect(30, "203.0.113.9");
    b.send(30, msg(ROOM_WATCH, 0, code));
    auto o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].m.type, ROOM_REFUSE);
    EXPECT_EQ(o[0].m.text, "ROOM " + code + " HAS 8 SPECTATORS ALREADY");
    EXPECT_TRUE(o[0].disconnect);
    b.connect(31, "203.0.113.10");
    b.send(31, msg(ROOM_JOIN, 0, code));
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].m.text, "ROOM " + code + " IS FULL") << "spectators take no player's place";
    // Both ways through the server.
    b.send(12, msg(ROOM_RELAY, 1, "", {'K', 'V', 2, 13, 6}), false);
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].id, 1);
    EXPECT_EQ(o[0].m.slot, NET_MACHINES_MAX + 2);
    b.send(1, msg(ROOM_RELAY, NET_MACHINES_MAX + 7, "", {9, 9}));
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].id, 17);
    // A spectator leaving is told to the host; the host's leaving closes
    // the room for the player and every spectator left.
    b.server.lost(13, b.now);
    o = b.out();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].m.type, ROOM_PEER_DOWN);
    EXPECT_EQ(o[0].m.slot, NET_MACHINES_MAX + 3);
    b.server.lost(1, b.now);
    o = b.out();
    EXPECT_EQ(o.size(), (size_t)NET_WATCHERS_MAX) << "one player and seven spectators";
    for (const seen &s : o)
        EXPECT_EQ(s.m.type, ROOM_CLOSED);
    EXPECT_EQ(b.server.rooms(), 0);
}

// Slots of the server's socket that are opening: three connections that
// knock in the same millisecond are looked at many times within it, and
// none of them may be taken for overdue; one that never opens is, once.
TEST(LobbyServer, OpeningConnectionsAreCutOnlyWhenOverdue)
{
    struct step {
        size_t slot;
        bool opening;
        uint32_t now;
        int overdue;
    };
    struct walk {
        const char *what;
        std::vector<step> steps;
    } walks[] = {
        {"three at once, seen again in the same even millisecond",
         {{1, true, 226, 0}, {2, true, 226, 0}, {3, true, 226, 0}, {1, true, 226, 0}, {2, true, 226, 0},
          {3, true, 226, 0}, {1, false, 227, 0}, {2, true, 227, 0}, {3, true, 230, 0}}},
        {"at the limit stays, past it goes, once",
         {{0, true, 1000, 0}, {0, true, 4000, 0}, {0, true, 4001, 1}, {0, false, 4002, 0}}},
        {"forgotten when overdue: still opening, its clock starts again",
         {{5, true, 10, 0}, {5, true, 3011, 1}, {5, true, 3012, 0}, {5, true, 6012, 0}, {5, true, 6013, 1}}},
        {"a slot that opened and knocks again later starts afresh",
         {{4, true, 0, 0}, {4, false, 2000, 0}, {4, true, 3500, 0}, {4, true, 6000, 0}, {4, true, 6501, 1}}},
        {"the clock wraps",
         {{2, true, 0xFFFFFF00u, 0}, {2, true, 0xFFFFFF00u, 0}, {2, true, 0x00000A00u, 0}, {2, true, 0x00000BB9u, 1}}},
    };
    for (const walk &w : walks) {
        net_opening_watch watch(SERVER_HANDSHAKE_MS);
        for (size_t i = 0; i < w.steps.size(); i++) {
            const step &s = w.steps[i];
            EXPECT_EQ(watch.overdue(s.slot, s.opening, s.now), s.overdue) << w.what << ", step " << i;
        }
    }
}

TEST(LobbyServer, RoomMessagesReadBackAsWritten)
{
    room_msg m;
    m.type = ROOM_RELAY;
    m.slot = 2;
    m.packet.assign(NET_PACKET_MAX, 7);
    std::vector<unsigned char> b = room_encode(m);
    room_msg back;
    std::string why;
    ASSERT_TRUE(room_decode(b.data(), b.size(), &back, &why)) << why;
    EXPECT_EQ(back.packet, m.packet);
    m.packet.push_back(1);
    EXPECT_TRUE(room_encode(m).empty()) << "a carried packet past the game's largest";
    struct code {
        const char *typed, *clean;
        bool ok;
    } codes[] = {{"k7qf", "K7QF", true}, {"K7 QF", "K7QF", true}, {"K7Q", "K7Q", false}, {"K0QF", "K0QF", false},
                 {"KIQF", "KIQF", false}, {"K7QFX", "K7QFX", false}};
    for (const code &c : codes) {
        EXPECT_EQ(room_code_clean(c.typed), c.clean);
        EXPECT_EQ(room_code_ok(room_code_clean(c.typed)) != 0, c.ok) << c.typed;
    }
}

}  // namespace
