// The bytes of the network messages: every kind goes through and back,
// and nothing out of bounds is taken.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "net/net_addresses.h"
#include "net/net_packet.h"

namespace {

// Machine 1 is left empty between 0 and 2, so a lobby with a gap is encoded too. The first name
// starts right after the five header bytes, its length at 5 and its first letter at 6, which
// FieldsOutOfBoundsAreRefused relies on.
net_msg full_lobby()
{
    net_msg m;
    m.type = NET_LOBBY;
    m.machines[0] = {"ANN", 2, {"ANN", "ANN2", "", ""}, 0};
    m.machines[2] = {"CY", 2, {"CY", "CY2", "", ""}, 143};
    m.mappack = "netpack";
    m.mode = 3;
    m.level = 2;
    m.levels = 9;
    m.starting = 1;
    return m;
}

// Machine 0 owns one seat and machine 1 the other two. Mode 4 is the last one taken, since 5 is
// refused below. The lengths of the mappack and seat names fix the START offsets used in
// FieldsOutOfBoundsAreRefused, so changing those names moves them.
net_msg a_start()
{
    net_msg m;
    m.type = NET_START;
    net_start &s = m.start;
    s.game = 7;
    s.mappack = "netpack";
    s.level = 2;
    s.levels = 3;
    s.level_hash = 0x1122334455667788ull;
    s.pack_hash = 0x8877665544332211ull;
    s.mode = 4;
    s.switches = 3;
    s.seed = 0xdeadbeef;
    s.delay = 3;
    s.players = 3;
    const uint8_t owners[] = {0, 1, 1};
    for (int i = 0; i < 3; i++) {
        s.owner[i] = owners[i];
        s.names[i] = "P" + std::to_string(i + 1);
    }
    s.machine_names[0] = "P1";
    s.machine_names[1] = "P2";
    s.rollback = 1;
    return m;
}

// The two seats are listed as 3, then 1, so a decoder that took list positions for seat numbers
// would be caught. Records follow in that order for each tick: seat 3's three bytes, seat 1's
// three, then the command, 7 bytes a tick. Seat 1 carries the highest direction, use and item that
// are accepted.
net_msg some_input()
{
    net_msg m;
    m.type = NET_INPUT;
    m.from = 2;
    m.game = 7;
    m.ack = 40;
    m.first = 41;
    m.count = 3;
    m.seats = 2;
    m.seat_of[0] = 3;
    m.seat_of[1] = 1;
    for (int k = 0; k < 3; k++) {
        m.ticks[k].players[3] = {(uint8_t)k, 0, 1};
        m.ticks[k].players[1] = {4, (uint8_t)input_use_max(), PLAYER_ITEMS - 1};
        m.commands[k] = (uint8_t)k;
    }
    m.has_sum = 1;
    m.sum_tick = 40;
    m.sum = 0x0102030405060708ull;
    return m;
}

// A full window of ticks with all four seats. The remainders keep each value in its range:
// directions 0 to 4, items 0 to 2, freeze at most 15, as 16 is refused below.
net_msg some_frame()
{
    net_msg m;
    m.type = NET_FRAME;
    m.game = 7;
    m.ack = 12;
    m.first = 9;
    m.count = NET_WINDOW_MAX;
    m.seats = 4;
    for (int k = 0; k < NET_WINDOW_MAX; k++) {
        for (int s = 0; s < 4; s++)
            m.ticks[k].players[s] = {(uint8_t)((k + s) % 5), 0, (uint8_t)(s % 3)};
        m.ticks[k].frozen = (uint8_t)(k % 16);
        m.commands[k] = (uint8_t)(k % 5);
        m.command_by[k] = (uint8_t)(k % 4);
    }
    m.waiting_on = 3;
    return m;
}

// The round trip and the cutting test both run over this list, so a new message type is covered by
// adding it here. Some values sit on a limit: the space and the tilde in BOB's names are the first
// and last printable ASCII characters, and NET_PEERS_MAX - 1 is the highest sender taken.
std::vector<net_msg> every_kind()
{
    net_msg hello;
    hello.type = NET_HELLO;
    hello.version = "1.86";
    hello.hello = {"BOB", 3, {"BOB", "B 2", "B~3", ""}, 0};
    net_msg welcome;
    welcome.type = NET_WELCOME;
    welcome.machine = 3;
    net_msg refuse;
    refuse.type = NET_REFUSE;
    refuse.reason = NET_REASON_LEVEL;
    refuse.text = "LEVEL 2 OF NETPACK DIFFERS";
    net_msg end;
    end.type = NET_END;
    end.game = 9;
    end.reason = NET_REASON_DESYNC;
    end.who = 2;
    end.tick = 120;
    end.text = "OUT OF STEP WITH CY AT TICK 120";
    net_msg accept;
    accept.type = NET_ACCEPT;
    accept.from = 1;
    accept.game = 9;
    net_msg beat;
    beat.type = NET_BEAT;
    beat.from = 3;
    net_msg watch;
    watch.type = NET_WATCH;
    watch.version = "1.86";
    watch.hello.name = "CY";
    net_msg seen;
    seen.type = NET_SEEN;
    seen.from = NET_PEERS_MAX - 1;
    seen.game = 9;
    seen.ack = 300;
    seen.has_sum = 1;
    seen.sum_tick = 290;
    seen.sum = 0x0123456789abcdefull;
    return {hello, welcome, refuse, end, full_lobby(), a_start(), accept, some_input(), some_frame(), beat, watch, seen};
}

// What decoding keeps of a message is what was encoded: compared through
// the bytes, which hold every field the type uses.
TEST(NetPacket, EveryKindGoesThroughAndBack)
{
    for (const net_msg &m : every_kind()) {
        SCOPED_TRACE((int)m.type);
        std::vector<unsigned char> bytes = net_encode(m);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LE(bytes.size(), (size_t)NET_PACKET_MAX);
        net_msg back;
        std::string why;
        ASSERT_TRUE(net_decode(bytes.data(), bytes.size(), &back, &why)) << why;
        EXPECT_EQ(back.type, m.type);
        EXPECT_EQ(back.from, m.from);
        // Encoding the decoded message again compares every field the type sends without naming
        // them. A field that net_encode left out would go unnoticed, which is why some are checked
        // by value after the loop.
        EXPECT_EQ(net_encode(back), bytes);
    }
    net_msg back;
    std::string why;
    std::vector<unsigned char> bytes = net_encode(some_input());
    ASSERT_TRUE(net_decode(bytes.data(), bytes.size(), &back, &why));
    // Seat 1's record is second in the packet, so this also shows that it returns to its seat and
    // not to position 1 by chance of order.
    EXPECT_EQ(back.ticks[2].players[1], (input_record{4, (uint8_t)input_use_max(), PLAYER_ITEMS - 1}));
    EXPECT_EQ(back.ticks[1].players[3], (input_record{1, 0, 1}));
    EXPECT_EQ(back.sum, 0x0102030405060708ull);
    bytes = net_encode(a_start());
    ASSERT_TRUE(net_decode(bytes.data(), bytes.size(), &back, &why));
    EXPECT_EQ(back.start.owner[2], 1);
    EXPECT_EQ(back.start.names[2], "P3");
    EXPECT_EQ(back.start.pack_hash, 0x8877665544332211ull);
    EXPECT_EQ(back.start.rollback, 1);
}

// Each message has exactly one valid length: every prefix, from zero bytes to one short of the
// end, is refused, and so is one byte too many.
TEST(NetPacket, EveryShorterPacketIsRefused)
{
    for (const net_msg &m : every_kind()) {
        std::vector<unsigned char> bytes = net_encode(m);
        for (size_t n = 0; n < bytes.size(); n++) {
            net_msg back;
            std::string why;
            EXPECT_FALSE(net_decode(bytes.data(), n, &back, &why)) << "type " << (int)m.type << " cut to " << n;
        }
        bytes.push_back(0);
        net_msg back;
        std::string why;
        EXPECT_FALSE(net_decode(bytes.data(), bytes.size(), &back, &why));
        EXPECT_EQ(why, "bytes left over");
    }
}

TEST(NetPacket, FieldsOutOfBoundsAreRefused)
{
    // Each case encodes a valid message, overwrites one byte and expects one exact reason, so a
    // check that fires for something else fails the test too.
    struct bad {
        const char *what;
        net_msg m;
        size_t at;  // the byte to change
        unsigned char value;
        const char *why;
    };
    // The sum is 21: five header bytes, then game, ack and first tick at 5, 9 and 13, the tick
    // count at 17, the seat count at 18 and the two seat numbers at 19 and 20. Tick 0's command is
    // then at 21 + 6 = 27, and the checksum version at 21 + 3 * 7 = 42.
    const size_t records = 5 + 4 + 4 + 4 + 1 + 1 + 2;  // the INPUT header, then tick 0's records
    // The case of 33 ticks has bytes for three only, yet must be refused for its count, so the
    // count is checked before the ticks are read.
    std::vector<bad> cases = {
        {"another magic", some_input(), 0, 'X', "not a game packet"},
        {"another protocol", some_input(), 2, NET_PROTOCOL + 1, "another protocol version"},
        {"an unknown type", some_input(), 3, 99, "unknown message type"},
        {"a sender past the last spectator", some_input(), 4, NET_PEERS_MAX, "sender out of range"},
        {"33 ticks", some_input(), 17, 33, "too many ticks"},
        {"no seats", some_input(), 18, 0, "seats out of range"},
        {"a seat twice", some_input(), 20, 3, "a seat twice"},
        {"a fifth seat", some_input(), 19, 4, "seat out of range"},
        {"a sixth direction", some_input(), records, 5, "record out of range"},
        {"a use beyond the items", some_input(), records + 1, (unsigned char)(input_use_max() + 1), "record out of range"},
        {"an item beyond the list", some_input(), records + 2, PLAYER_ITEMS, "record out of range"},
        {"an unknown command", some_input(), records + 6, NET_CMD_LAST + 1, "unknown command"},
        // The checksum byte after the three ticks of two records and a
        // command names its version: the first one is not compared.
        {"a checksum of the first version", some_input(), records + 3 * 7, WORLD_CHECKSUM_V1, "unknown checksum version"},
        {"a freeze beyond the monsters", some_frame(), 5 + 4 + 4 + 4 + 2 + 12, 16, "record out of range"},
        {"a control character in a name", full_lobby(), 6, 7, "unprintable text"},
        {"a name longer than it may be", full_lobby(), 5, NET_NAME_MAX + 1, "text too long"},
        // START: the mode at 41 (after game, mappack, levels and hashes); seat
        // 2's owner at 57 (after switches, seed, delay, players, two seats).
        {"a sixth mode", a_start(), 41, 5, "mode out of range"},
        {"a seat of a machine that is not there", a_start(), 57, 3, "a seat of no machine"},
    };
    // START ends with the network mode, after the resume tick.
    cases.push_back({"a third network mode", a_start(), net_encode(a_start()).size() - 1, 2, "network mode out of range"});
    for (const bad &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = net_encode(c.m);
        // Stops an offset that no longer fits the message from writing past its end.
        ASSERT_LT(c.at, bytes.size());
        bytes[c.at] = c.value;
        net_msg back;
        std::string why;
        EXPECT_FALSE(net_decode(bytes.data(), bytes.size(), &back, &why));
        EXPECT_EQ(why, c.why);
    }
}

// The two sides divide the work: net_encode lets an out-of-range record through and net_decode
// refuses it, while text that is too long or unprintable is already refused by net_encode, which
// then returns no bytes.
TEST(NetPacket, NothingOutOfBoundsIsEverWritten)
{
    net_msg m = some_input();
    m.ticks[0].players[3].dir = 9;  // encode writes what it is given...
    EXPECT_FALSE(net_encode(m).empty());
    std::vector<unsigned char> bytes = net_encode(m);
    net_msg back;
    std::string why;
    EXPECT_FALSE(net_decode(bytes.data(), bytes.size(), &back, &why)) << "...and no reader takes it";
    net_msg long_text;
    long_text.type = NET_REFUSE;
    long_text.reason = NET_REASON_FULL;
    long_text.text = std::string(NET_TEXT_MAX + 1, 'A');
    EXPECT_TRUE(net_encode(long_text).empty());
    long_text.text = "TAB\tHERE";
    EXPECT_TRUE(net_encode(long_text).empty());
    // One byte over the limit; the reason must be the length, whatever the bytes hold.
    std::vector<unsigned char> huge(NET_PACKET_MAX + 1, 0);
    EXPECT_FALSE(net_decode(huge.data(), huge.size(), &back, &why));
    EXPECT_EQ(why, "too long");
}

}  // namespace

// The line has three forms, for no address, one, and several joined by commas.
TEST(NetAddresses, TheLobbyLineNamesEveryAddressAndThePort)
{
    EXPECT_EQ(net_addresses_line({}, 7781), "PORT 7781 (NO NETWORK ADDRESS)");
    EXPECT_EQ(net_addresses_line({"192.0.2.2"}, 7781), "ADDRESS 192.0.2.2 PORT 7781");
    EXPECT_EQ(net_addresses_line({"192.0.2.2", "198.51.100.7"}, 27000), "ADDRESSES 192.0.2.2, 198.51.100.7 PORT 27000");
    // A machine without a network address gives an empty list, and the loop then checks nothing.
    for (const std::string &a : net_local_addresses()) {
        in_addr parsed;
        EXPECT_EQ(inet_pton(AF_INET, a.c_str(), &parsed), 1) << a;
        // rfind with position 0 looks only at the start of the text, so it gives 0 just for an
        // address beginning with 127.
        EXPECT_NE(a.rfind("127.", 0), 0u) << "loopback is no address to give a friend";
    }
}
