// The test network; see fake_net.h.
#include "net/fake_net.h"

#include <algorithm>

// Carries packets between net_node objects on a simulated clock. connect links a joiner and the
// host, run advances the clock, delivers what is due and pumps the nodes, and collect moves a
// node's outbox into the shared flight_ queue after a step that may have filled it. Loss, doubling
// and jitter take their numbers from draw, whose state moves on with each use, so the order of
// those draws is part of what makes a run repeatable.
net_machine_info fake_machine(const std::string &name, int players)
{
    net_machine_info m;
    m.name = name;
    m.players = (uint8_t)players;
    for (int i = 0; i < players; i++)
        m.names[i] = i == 0 ? name : name + std::to_string(i + 1);
    return m;
}

fake_net::fake_net(int machines, uint32_t seed) : machines_(machines), state_(seed * 2654435761u + 1) {}

uint32_t fake_net::draw()
{
    // The low bits of such a generator repeat quickly, so the top 31 are handed out.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(state_ >> 33);
}

void fake_net::connect(int m)
{
    linked_[m] = true;
    nodes_[0].peer_connected(m, now_);
    nodes_[m].peer_connected(0, now_);
    collect(m);
    collect(0);
}

void fake_net::collect(int m)
{
    for (net_out &o : nodes_[m].take_outbox()) {
        // The host's peer numbers are the joiners; a joiner's only peer is the host.
        const int to = m == 0 ? o.peer : 0;
        const int peer_there = m == 0 ? 0 : m;
        // linked_ is kept under the joiner's number for both directions, hence the switch between
        // to and m.
        if (to < 0 || to >= NET_PEERS_MAX || (to < NET_MACHINES_MAX && to >= machines_) || !linked_[m == 0 ? to : m])
            continue;
        // Rewriting comes before recording, so sent_by shows the changed bytes.
        if (!o.bytes.empty() && rewrite[m])
            rewrite[m](o.bytes);
        if (!o.bytes.empty())
            sent_[m].push_back(o.bytes);
        if (silent_[m] || silent_[to])
            continue;
        uint32_t due = now_ + link.delay_ms;
        int copies = 1;
        if (o.reliable) {
            // In order, never lost.
            due = std::max(due, reliable_due_[m][to]);
            // A later reliable packet is held to at least this time, even if link.delay_ms is
            // lowered in between.
            reliable_due_[m][to] = due;
        } else {
            if ((int)(draw() % 100) < link.loss_percent)
                copies = 0;
            else if ((int)(draw() % 100) < link.double_percent)
                copies = 2;
        }
        for (int c = 0; c < copies; c++) {
            uint32_t when = due + (o.reliable || link.jitter_ms == 0 ? 0 : draw() % (link.jitter_ms + 1));
            flight_.push_back({to, peer_there, when, order_++, o.bytes, o.disconnect_after});
        }
    }
}

void fake_net::run(uint32_t ms)
{
    for (uint32_t step = 0; step < ms; step++) {
        now_++;
        std::stable_sort(flight_.begin(), flight_.end(), [](const packet &a, const packet &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        size_t n = 0;
        while (n < flight_.size() && flight_[n].due <= now_)
            n++;
        // The due packets are taken out first, because collect appends to flight_ during delivery
        // and would invalidate iterators into it.
        std::vector<packet> arriving(flight_.begin(), flight_.begin() + (long)n);
        flight_.erase(flight_.begin(), flight_.begin() + (long)n);
        for (packet &p : arriving) {
            if (!p.bytes.empty())
                nodes_[p.to].receive(p.peer, p.bytes.data(), p.bytes.size(), now_);
            if (p.disconnect)
                nodes_[p.to].peer_lost(p.peer, now_);
            collect(p.to);
        }
        for (int m = 0; m < NET_PEERS_MAX; m++) {
            if (m >= machines_ && !(m >= NET_MACHINES_MAX && linked_[m]))
                continue;
            if (!silent_[m])
                nodes_[m].pump(now_);
            collect(m);
        }
    }
}
