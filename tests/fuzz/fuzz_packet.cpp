// Fuzz target of the network packet reader and of the machines that get the
// packets. The input is a run of packets, each a length byte and its bytes,
// handed to a host and to a joiner that are both in a running game: every
// packet either decodes to a message that encodes to the same bytes, or is
// refused; no packet makes a machine read or write outside its buffers, and
// nothing a packet says takes a frame or records of a tick before its time.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/net_node.h"

namespace {

std::vector<unsigned char> bytes_of(net_msg m, int from)
{
    m.from = (uint8_t)from;
    return net_encode(m);
}

void feed(net_node &n, int peer, const std::vector<unsigned char> &b, uint32_t now)
{
    n.receive(peer, b.data(), b.size(), now);
}

net_machine_info machine(const char *name)
{
    net_machine_info m;
    m.name = name;
    m.players = 1;
    m.names[0] = name;
    return m;
}

// A host with one joiner (machine 1) and a spectator (peer 4), and that
// joiner, all playing.
void playing_pair(net_node &host, net_node &joiner)
{
    host.host_open(machine("ANN"), "1.86");
    host.peer_connected(1, 1);
    net_msg hello;
    hello.type = NET_HELLO;
    hello.version = "1.86";
    hello.hello = machine("BOB");
    feed(host, 1, bytes_of(hello, 0), 2);
    net_start s;
    s.mappack = "netpack";
    s.levels = 2;
    s.delay = 2;
    std::string why;
    host.start(s, 3, &why);
    net_msg accept;
    accept.type = NET_ACCEPT;
    accept.game = host.game().game;
    feed(host, 1, bytes_of(accept, 1), 4);
    host.peer_connected(NET_MACHINES_MAX, 4);
    net_msg watch;
    watch.type = NET_WATCH;
    watch.version = "1.86";
    watch.hello.name = "CY";
    feed(host, NET_MACHINES_MAX, bytes_of(watch, 0), 5);

    joiner.join_open(machine("BOB"), "1.86");
    joiner.peer_connected(0, 1);
    net_msg welcome;
    welcome.type = NET_WELCOME;
    welcome.machine = 1;
    feed(joiner, 0, bytes_of(welcome, 0), 2);
    net_msg start;
    start.type = NET_START;
    start.start = host.game();
    feed(joiner, 0, bytes_of(start, 0), 3);
    host.take_outbox();
    joiner.take_outbox();
}

FUZZ_NO_COVERAGE void check_round_trip(const uint8_t *data, size_t size)
{
    net_msg m;
    std::string why;
    if (!net_decode(data, size, &m, &why))
        return;
    std::vector<unsigned char> again = net_encode(m);
    FUZZ_CHECK(again.size() == size);
    FUZZ_CHECK(memcmp(again.data(), data, size) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static net_node host, joiner;
    playing_pair(host, joiner);
    FUZZ_CHECK(host.phase() == NET_PHASE_PLAYING && joiner.phase() == NET_PHASE_PLAYING);
    const input_record none[PLAYERS_MAX] = {};
    uint32_t now = 10;
    size_t at = 0;
    while (at < size) {
        size_t n = data[at++];
        if (n > size - at)
            n = size - at;
        check_round_trip(data + at, n);
        // The length byte's low bits choose the way in: the host's joiner
        // connection, its spectator's (or one that is not there), or the
        // joiner's host.
        feed(host, 1 + (int)(n % 5), std::vector<unsigned char>(data + at, data + at + n), now);
        feed(joiner, 0, std::vector<unsigned char>(data + at, data + at + n), now);
        at += n;
        now += 7;
        host.pump(now);
        joiner.pump(now);
        // The machines still play their own part: no frame of the joiner's
        // ticks can be there before the joiner handed its records in.
        tick_input f;
        uint8_t c, by;
        FUZZ_CHECK(host.frame(0, &f, &c, &by) == 0 || host.phase() != NET_PHASE_PLAYING);
        FUZZ_CHECK(joiner.frame(0, &f, &c, &by) == 0);
        host.take_outbox();
        joiner.take_outbox();
    }
    // And the game still runs from here when the records do come.
    if (host.phase() == NET_PHASE_PLAYING) {
        host.submit(0, none, 0, 0);
        FUZZ_CHECK(host.counts().forged + host.counts().malformed + host.counts().unexpected +
                       host.counts().out_of_window + host.counts().repeated <= size + 1);
    }
    return 0;
}
