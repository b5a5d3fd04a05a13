// A joiner's side of a network game: the host's packets, the start it takes or
// refuses, and the records it sends; see net_node.h.
#include "net/net_node.h"

#include <algorithm>

namespace {

// Takes a joining machine through its phases, from connecting to the lobby, a game and its end.
// on_join_packet handles what the host, peer 0, sends and moves phase_; on_start answers a start;
// pump_join works the timers and calls send_inputs, or send_seen for a spectator. Two tick
// counters tie these together: composed_ is the first tick without a host frame, and submitted_ is
// the end of this machine's own records. Each is reported or checked against the host's ack, so
// both sides know what still has to be sent again.
const char *const reason_words[] = {"", "LEFT", "OUT OF STEP", "OTHER VERSION", "FULL",
                                    "LEVEL DIFFERS", "GAME RUNNING", "CLOSED", "CANCELLED"};

}  // namespace

// ---------------------------------------------------------------------------
// Packets

void net_node::on_start(const net_start &s, uint32_t now)
{
    int mine = 0;
    for (int seat = 0; seat < s.players; seat++)
        mine += s.owner[seat] == me_ ? 1 : 0;
    std::string why;
    // The start must give this machine exactly the seats it asked for: with two local players and
    // one seat owned by me_, it is refused.
    if (mine != self_.players)
        why = "THE HOST GAVE THIS MACHINE " + std::to_string(mine) + " SEATS";
    else if (check_start && !check_start(s, &why) && why.empty())
        why = "THE LEVELS DIFFER";
    // The text alone decides. A check that fails without words gets the default ones above, and
    // any text left in why refuses the start.
    if (!why.empty()) {
        net_msg r;
        r.type = NET_REFUSE;
        r.reason = NET_REASON_LEVEL;
        // Cut to NET_TEXT_MAX because net_encode yields no packet for a longer text; message_
        // below keeps the whole of it.
        r.text = why.substr(0, NET_TEXT_MAX);
        send(0, r, true, true);
        peers_[0].connected = false;
        message_ = "REFUSED: " + why;
        phase_ = NET_PHASE_CLOSED;
        return;
    }
    net_msg a;
    a.type = NET_ACCEPT;
    a.game = s.game;
    if (!watching_)
        send(0, a, true);
    begin_game(s, now);
    if (s.resume > 0) {
        // Coming back: the frames below the first tick of its own carry
        // nothing of this machine's, and its records start there.
        resume_below_ = s.resume + s.delay;
        // With resume 100 and delay 3, the first tick of its own is 103. The ring is blanked so
        // that no record from before can be matched against a new frame.
        submitted_ = resume_below_;
        for (uint32_t t = 0; t < NET_RING; t++)
            inputs_[t] = slot_input();
    }
}

void net_node::on_join_packet(const net_msg &m, uint32_t now)
{
    peer_state &ps = peers_[0];
    switch (m.type) {
    case NET_WELCOME:
        // Only the first welcome counts, so me_, which on_start uses to find this machine's seats,
        // does not change under a running game.
        if (phase_ != NET_PHASE_CONNECTING) {
            counts_.unexpected++;
            return;
        }
        me_ = m.machine;
        phase_ = NET_PHASE_LOBBY;
        return;
    case NET_LOBBY:
        if (phase_ == NET_PHASE_CONNECTING || phase_ == NET_PHASE_CLOSED) {
            counts_.unexpected++;
            return;
        }
        for (int i = 0; i < NET_MACHINES_MAX; i++)
            machines_[i] = m.machines[i];
        mappack_ = m.mappack;
        mode_ = m.mode;
        level_ = (int)m.level;
        levels_ = (int)m.levels;
        return;
    case NET_START:
        if (phase_ == NET_PHASE_PLAYING || phase_ == NET_PHASE_ENDED) {
            // The game thread is still in the last game: this one waits.
            pending_start_ = true;
            // A later start replaces one already waiting.
            pending_ = m.start;
        } else if (phase_ == NET_PHASE_LOBBY) {
            on_start(m.start, now);
        } else {
            counts_.unexpected++;
        }
        return;
    case NET_REFUSE:
        message_ = m.reason == NET_REASON_LEFT || m.reason == NET_REASON_CLOSED || m.reason == NET_REASON_DESYNC
                       ? m.text
                       : "REFUSED: " + m.text;
        ps.connected = false;
        outbox_.push_back({0, {}, false, true});
        // A game in progress goes to ENDED rather than straight to CLOSED; from any other phase
        // the connection is simply over.
        phase_ = phase_ == NET_PHASE_PLAYING ? NET_PHASE_ENDED : NET_PHASE_CLOSED;
        return;
    case NET_NOTICE:
        if (phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        notice_ = m.text;
        notice_at_ = now;
        return;
    case NET_END:
        // Looked at before the running game: the end of a start still waiting only drops that
        // start, and the phase stays as it is.
        if (pending_start_ && m.game == pending_.game) {
            pending_start_ = false;
            message_ = m.text;
            return;
        }
        if (phase_ == NET_PHASE_PLAYING && m.game == start_.game) {
            // net_decode holds reason to 1 up to NET_REASON_LAST, so the empty word at index 0 is
            // not picked for a decoded packet.
            message_ = m.text.empty() ? std::string(reason_words[m.reason]) : m.text;
            phase_ = NET_PHASE_ENDED;
            return;
        }
        if (phase_ == NET_PHASE_LOBBY && m.game == 0 && m.reason == NET_REASON_CANCELLED) {
            // A start the host refused itself, and why.
            message_ = m.text;
            return;
        }
        counts_.unexpected++;
        return;
    case NET_FRAME: {
        if (phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        // A frame has to cover every seat of the game, and the host cannot have received records
        // this machine has not submitted.
        if (m.seats != start_.players || m.ack > submitted_) {
            counts_.forged++;
            return;
        }
        uint8_t own[PLAYERS_MAX];
        const int n = local_seats(own);
        // Check the whole packet before taking any of it.
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            // Only ticks the second loop would store are checked; the others are skipped here and
            // counted there.
            if (t < composed_ || t >= consumed_ + NET_RING)
                continue;
            if (t < resume_below_)
                continue;  // from before this machine came back
            // No frame before this machine's records for the tick, and the
            // frame has to carry them as they were sent.
            const slot_input &mine = inputs_[t % NET_RING];
            // A spectator has no seats and nothing to compare. Otherwise the slot must still hold
            // this very tick, since ticks NET_RING apart share one.
            bool same = n == 0 || (t < submitted_ && mine.tick == t);
            for (int i = 0; i < n && same; i++)
                same = m.ticks[k].players[own[i]] == mine.records[own[i]];
            if (!same) {
                counts_.forged++;
                return;
            }
        }
        // Packets may arrive out of order, so an older ack must not lower the mark that resending
        // starts from.
        ps.acked = std::max(ps.acked, m.ack);
        // Whom the host waits for, from its latest word only: a frame sent
        // again later says nothing about now.
        if (m.first + m.count >= composed_)
            waiting_ = m.waiting_on;
        // With composed_ at 20, a packet of ticks 18 to 21 counts 18 and 19 as repeated and stores
        // 20 and 21.
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            if (t < composed_) {
                counts_.repeated++;
                continue;
            }
            // Its slot belongs to the tick NET_RING earlier, which has not been consumed yet.
            if (t >= consumed_ + NET_RING) {
                counts_.out_of_window++;
                continue;
            }
            slot_frame &f = frames_[t % NET_RING];
            f.tick = t;
            f.in = m.ticks[k];
            for (int s = start_.players; s < PLAYERS_MAX; s++)
                f.in.players[s] = input_record();
            f.command = m.commands[k];
            f.by = m.command_by[k];
        }
        uint32_t before = composed_;
        // Stops at the first gap: with 20 and 22 stored it rests at 21, and when 21 arrives it
        // runs on to 23.
        while (frames_[composed_ % NET_RING].tick == composed_)
            composed_++;
        // Repeated frames are no progress; pump_join measures a stuck game by this time.
        if (composed_ != before)
            ps.progress = now;
        return;
    }
    default:
        counts_.unexpected++;
    }
}

// ---------------------------------------------------------------------------
// The lockstep

// A spectator's word to the host: the frames it has and its latest world
// checksum, when there is something new or a beat is due.
void net_node::send_seen(uint32_t now)
{
    peer_state &ps = peers_[0];
    const bool news = composed_ != seen_told_ || (own_sum_has_ && own_sum_last_tick_ != seen_sum_told_);
    // News goes out after NET_RESEND_MS, anything else after NET_BEAT_MS. The unsigned difference
    // stays right when the clock wraps.
    if (!(news && now - ps.sent >= NET_RESEND_MS) && now - ps.sent < NET_BEAT_MS)
        return;
    net_msg m;
    m.type = NET_SEEN;
    m.game = start_.game;
    m.ack = composed_;
    m.has_sum = own_sum_has_;
    m.sum_tick = own_sum_last_tick_;
    m.sum = own_sum_last_;
    // Marked as told on sending, not on arrival; a lost packet is made good by the next beat,
    // which carries the current values again.
    seen_told_ = composed_;
    seen_sum_told_ = own_sum_last_tick_;
    ps.sent = now;
    send(0, m, false);
}

void net_node::send_inputs(uint32_t now)
{
    peer_state &ps = peers_[0];
    if (watching_) {
        send_seen(now);
        return;
    }
    net_msg m;
    m.type = NET_INPUT;
    m.game = start_.game;
    m.ack = composed_;
    const uint32_t first = window(&m, ps.acked, submitted_);
    m.seats = (uint8_t)local_seats(m.seat_of);
    // A packet without seats would be refused by net_encode.
    if (m.seats == 0)
        return;
    for (int k = 0; k < m.count; k++) {
        const slot_input &slot = inputs_[(first + (uint32_t)k) % NET_RING];
        m.ticks[k] = tick_input();
        for (int i = 0; i < m.seats; i++)
            m.ticks[k].players[m.seat_of[i]] = slot.records[m.seat_of[i]];
        m.commands[k] = slot.command[me_ & 3];
    }
    m.has_sum = own_sum_has_;
    m.sum_tick = own_sum_last_tick_;
    m.sum = own_sum_last_;
    ps.sent = now;
    send(0, m, false);
}

void net_node::pump_join(uint32_t now)
{
    if (phase_ == NET_PHASE_CONNECTING) {
        // opened_ is stamped once per dial, so later calls do not push the limit back.
        if (!dialing_ && !peers_[0].connected) {
            dialing_ = true;
            opened_ = now;
        }
        // Neither a connection nor a welcome: nobody there plays this game.
        const uint32_t limit = peers_[0].connected ? NET_SILENCE_MS : NET_DIAL_MS;
        if (now - opened_ > limit) {
            message_ = "NO ANSWER FROM " + target_;
            peers_[0].connected = false;
            outbox_.push_back({0, {}, false, true});
            phase_ = NET_PHASE_CLOSED;
        }
        return;
    }
    if (phase_ == NET_PHASE_LOBBY && now - peers_[0].sent >= 1000) {
        net_msg b;
        b.type = NET_BEAT;
        peers_[0].sent = now;
        send(0, b, false);
    }
    if (phase_ != NET_PHASE_PLAYING)
        return;
    peer_state &ps = peers_[0];
    // Unacknowledged records are repeated at the faster pace. With all acknowledged, a beat still
    // carries composed_ to the host.
    if ((submitted_ > ps.acked && now - ps.sent >= NET_RESEND_MS) || now - ps.sent >= NET_BEAT_MS)
        send_inputs(now);
    // Both times must run out: a long quiet spell before the asking began does not by itself lose
    // the host.
    if (asking_ && now - asking_since_ > NET_STUCK_MS && now - ps.progress > NET_STUCK_MS)
        lost(0, now);
}
