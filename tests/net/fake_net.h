// A network of net_nodes on a clock of the test's own: machine 0 hosts,
// the machines are 1 .. machines - 1 and spectators 4 and up (each there
// once connected),
// packets take a delay, unreliable ones may be lost, doubled or overtaken,
// all drawn from a seeded generator, so every run is the same run.
#ifndef KORVADEL_TEST_FAKE_NET_H
#define KORVADEL_TEST_FAKE_NET_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_node.h"

struct fake_link {
    uint32_t delay_ms = 10;  // one way
    uint32_t jitter_ms = 0;  // unreliable packets: up to this much more (so they overtake)
    int loss_percent = 0;    // unreliable packets only; ENet resends reliable ones
    int double_percent = 0;  // unreliable packets that arrive twice
};

class fake_net {
public:
    explicit fake_net(int machines, uint32_t seed = 1);

    net_node &node(int m) { return nodes_[m]; }
    uint32_t now() const { return now_; }
    fake_link link;
    // Changes the bytes of every packet machine m sends (a machine of
    // another build, a damaged link); none when empty.
    std::function<void(std::vector<unsigned char> &)> rewrite[NET_PEERS_MAX];

    // Machine m's connection to the host comes up; the joiner says hello.
    void connect(int m);
    // Machine m stops sending and receiving (its packets vanish).
    void silence(int m) { silent_[m] = true; }
    // Machine m starts afresh (a new process): a new node, heard again,
    // its connection down until connect(m).
    void restart(int m)
    {
        nodes_[m] = net_node();
        silent_[m] = false;
        linked_[m] = false;
    }
    // Time passes in 1 ms steps: packets arrive, every node is pumped.
    void run(uint32_t ms);
    // Hands bytes to a node as if they came from peer.
    void inject(int to, int peer, const std::vector<unsigned char> &bytes) { nodes_[to].receive(peer, bytes.data(), bytes.size(), now_); }
    // Every packet that left machine m so far.
    const std::vector<std::vector<unsigned char>> &sent_by(int m) const { return sent_[m]; }

private:
    struct packet {
        int to, peer;
        uint32_t due;
        uint64_t order;
        std::vector<unsigned char> bytes;
        bool disconnect;
    };
    uint32_t draw();
    void collect(int m);

    int machines_;
    net_node nodes_[NET_PEERS_MAX];
    bool silent_[NET_PEERS_MAX] = {};
    bool linked_[NET_PEERS_MAX] = {};
    std::vector<packet> flight_;
    std::vector<std::vector<unsigned char>> sent_[NET_PEERS_MAX];
    uint32_t now_ = 1000;
    uint64_t state_;
    uint64_t order_ = 0;
    uint32_t reliable_due_[NET_PEERS_MAX][NET_PEERS_MAX] = {};
};

// A machine's information for the lobby: name and players NAME, NAME2 ...
net_machine_info fake_machine(const std::string &name, int players);

#endif
