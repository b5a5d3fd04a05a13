// The host's side of a network game: the lobby it shows, the start, the
// joiners' packets, the frames it makes of everyone's records and the
// checksums it compares; see net_node.h.
#include "net/net_node.h"

#include <algorithm>

// Sends nothing unless this machine hosts. A name in machines_ or watcher_names_ decides who gets
// the packet, so a machine must be entered there before the call if it is to hear of the lobby.
void net_node::broadcast_lobby()
{
    if (!host_)
        return;
    net_msg m;
    m.type = NET_LOBBY;
    for (int i = 0; i < NET_MACHINES_MAX; i++) {
        m.machines[i] = machines_[i];
        // The round trip travels in 16 bits, so it is clamped before the cast: -5 goes out as 0
        // and 70000 as 65535, instead of wrapping to some plausible small number.
        m.machines[i].rtt_ms = (uint16_t)std::clamp(rtt_[i], 0, 65535);
    }
    m.mappack = mappack_;
    m.mode = (uint8_t)mode_;
    m.level = (uint32_t)level_;
    m.levels = (uint32_t)levels_;
    m.starting = phase_ == NET_PHASE_STARTING;
    for (int p = 1; p < NET_PEERS_MAX; p++)
        if (present(p) || watched_by(p))
            send(p, m, true);
    lobby_sent_ = now_;
}

// Ends a running game, or calls off one that is still starting. From STARTING the host falls back
// to the lobby and shows it again; otherwise the phase becomes ENDED. A negative who means that no
// machine is to blame.
void net_node::end_game(int reason, int who, uint32_t tick, const std::string &text)
{
    net_msg m;
    m.type = NET_END;
    m.game = start_.game;
    m.reason = (uint8_t)reason;
    m.who = (uint8_t)(who < 0 ? NET_NOBODY : who);
    m.tick = tick;
    m.text = text.substr(0, NET_TEXT_MAX);
    // Runs before phase_ changes below, because the test for spectators reads it: they are sent
    // START only once a game is playing, so a start called off is no news to them.
    for (int p = 1; p < NET_PEERS_MAX; p++)
        if (present(p) || (watched_by(p) && phase_ == NET_PHASE_PLAYING))
            send(p, m, true);
    message_ = text;
    phase_ = phase_ == NET_PHASE_STARTING ? NET_PHASE_LOBBY : NET_PHASE_ENDED;
    if (phase_ == NET_PHASE_LOBBY)
        broadcast_lobby();
}

// A machine that is away keeps its name and so still counts as present; the away mask is what
// keeps the notice from going to it.
void net_node::tell_all(const std::string &text, uint32_t now)
{
    net_msg m;
    m.type = NET_NOTICE;
    m.game = start_.game;
    m.text = text.substr(0, NET_TEXT_MAX);
    for (int p = 1; p < NET_PEERS_MAX; p++)
        if ((present(p) && !(away_mask_ & (1u << p))) || watched_by(p))
            send(p, m, true);
    notice_ = m.text;
    notice_at_ = now;
}

// Whether tick t waits for machine m's records (the host fills them for
// a machine away, and for one that came back, below its first own tick).
bool net_node::needed(int m, uint32_t t) const
{
    // With filled_below_[m] at 105, tick 104 does not wait for machine m and tick 105 does.
    // compose uses this same test to decide whose records and commands go into a frame, so waiting
    // and filling cannot disagree.
    return (game_mask_ & (1u << m)) && !(away_mask_ & (1u << m)) && t >= filled_below_[m];
}

// A machine that dropped says HELLO again: it gets its place back, the
// game's start and every frame so far, and plays on from where it is
// given its first tick of its own.
void net_node::rejoin(int peer, const net_machine_info &who, uint32_t now)
{
    machines_[peer] = who;
    away_mask_ &= (uint8_t)~(1u << peer);
    // With composed_ at 100 and a delay of 4, first_own is 105 and resume below is 101. Ticks 100
    // to 104 are made without this machine's records, so the others need not wait while it catches
    // up.
    const uint32_t first_own = composed_ + start_.delay + 1;
    filled_below_[peer] = first_own;
    peer_state &ps = peers_[peer];
    // Inputs below first_own count as received already. Left at its old value, next would stand at
    // a tick the machine will not send, and neither it nor progress would move again.
    ps.next = first_own;
    // Acknowledging nothing makes send_frames begin at history_[0], so the whole game is replayed
    // to the machine.
    ps.acked = 0;
    ps.progress = now;
    // Marks the start as accepted beforehand, so that the ACCEPT answering the START below is
    // passed over in on_host_packet and not counted as unexpected.
    ps.accepted = true;
    ps.has_sum = false;
    compared_[peer] = 0;
    net_msg w;
    w.type = NET_WELCOME;
    w.machine = (uint8_t)peer;
    send(peer, w, true);
    net_msg st;
    st.type = NET_START;
    st.start = start_;
    st.start.resume = first_own - start_.delay;
    send(peer, st, true);
    tell_all(who.name + " IS BACK", now);
}

// Outside the lobby phase the choice is only stored; joiners see it with the next lobby packet.
void net_node::set_choice(const std::string &mappack, int mode, int level, int levels)
{
    bool changed = mappack != mappack_ || mode != mode_ || level != level_ || levels != levels_;
    mappack_ = mappack.substr(0, NET_MAPPACK_MAX);
    mode_ = std::clamp(mode, 0, 4);
    levels_ = std::max(levels, 0);
    level_ = std::max(level, 1);
    if (changed && phase_ == NET_PHASE_LOBBY)
        broadcast_lobby();
}

void net_node::set_rtt(int peer, int ms)
{
    if (peer >= 0 && peer < NET_MACHINES_MAX) {
        rtt_[peer] = ms;
        machines_[peer].rtt_ms = (uint16_t)std::clamp(ms, 0, 65535);
    }
}

// The checks come first and change neither the phase nor start_, so a refused start leaves the
// host in the lobby. After them the START goes out, and the game itself begins in on_host_packet
// once the last joiner has accepted.
int net_node::start(net_start s, uint32_t now, std::string *why)
{
    now_ = now;
    if (!host_ || phase_ != NET_PHASE_LOBBY) {
        *why = "NOT IN THE LOBBY";
        return 0;
    }
    int joiners = 0;
    for (int p = 1; p < NET_MACHINES_MAX; p++)
        joiners += present(p) ? 1 : 0;
    if (joiners == 0) {
        *why = "NOBODY HAS JOINED YET";
        return 0;
    }
    if (players_total() > PLAYERS_MAX) {
        *why = "MORE THAN FOUR PLAYERS";
        return 0;
    }
    // Each attempt takes a new number, even one that check_start turns down. The packet handlers
    // compare it with start_.game to drop what belongs to another game.
    s.game = ++games_;
    s.delay = (uint8_t)std::clamp((int)s.delay, 1, NET_DELAY_MAX);
    // Seats are dealt machine by machine: two players on machine 0 and one on machine 2 give the
    // owners 0, 0, 2. The seats of one machine are therefore in ascending order, which the check
    // of NET_INPUT relies on.
    int seat = 0;
    for (int m = 0; m < NET_MACHINES_MAX; m++) {
        s.machine_names[m] = machines_[m].name;
        for (int i = 0; i < machines_[m].players && !machines_[m].name.empty(); i++) {
            // On a clash the name is cut by enough to leave room for the suffix; the second seat
            // (index 1) gets \"#2\".
            std::string name = machines_[m].names[i];
            // Two seats never share a name: the later one gets its seat number.
            for (int k = 0; k < seat; k++)
                if (s.names[k] == name)
                    name = name.substr(0, NET_NAME_MAX - 3) + "#" + std::to_string(seat + 1);
            s.owner[seat] = (uint8_t)m;
            s.names[seat] = name;
            seat++;
        }
    }
    s.players = (uint8_t)seat;
    if (check_start && !check_start(s, why)) {
        // Said on every screen: here through why, there as a notice.
        net_msg m;
        m.type = NET_END;
        m.reason = NET_REASON_CANCELLED;
        m.who = 0;
        m.text = why->substr(0, NET_TEXT_MAX);
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if (present(p))
                send(p, m, true);
        message_ = *why;
        return 0;
    }
    start_ = s;
    // Fixes who plays for the length of this game. A machine that drops out keeps its bit here and
    // is marked in away_mask_ instead.
    game_mask_ = 0;
    for (int m = 0; m < NET_MACHINES_MAX; m++)
        if (present(m))
            game_mask_ |= (uint8_t)(1u << m);
    net_msg msg;
    msg.type = NET_START;
    msg.start = s;
    for (int p = 1; p < NET_MACHINES_MAX; p++) {
        // An acceptance left from an earlier game would let this one begin before the machine has
        // answered.
        peers_[p].accepted = false;
        if (present(p))
            send(p, msg, true);
    }
    // Set before the broadcast, which derives its starting flag from the phase.
    phase_ = NET_PHASE_STARTING;
    message_.clear();
    broadcast_lobby();
    return 1;
}

void net_node::cancel_start()
{
    if (host_ && phase_ == NET_PHASE_STARTING)
        end_game(NET_REASON_CANCELLED, -1, 0, "THE START WAS CALLED OFF");
}

// ---------------------------------------------------------------------------
// Packets

void net_node::on_host_packet(int peer, const net_msg &m, uint32_t now)
{
    peer_state &ps = peers_[peer];
    switch (m.type) {
    case NET_HELLO: {
        // A machine that is away is still present by name, so its HELLO has to get past this check
        // to reach the rejoin below.
        if (present(peer) && !(away_mask_ & (1u << peer))) {
            counts_.unexpected++;
            return;
        }
        if (m.version != version_) {
            refuse(peer, NET_REASON_VERSION, "GAME VERSION " + m.version + " IS NOT THE HOST'S " + version_);
            return;
        }
        // Name and player count must both match, since the seats were dealt at the start and
        // cannot change in mid-game. Any other HELLO during a game falls through to the refusal.
        if (phase_ == NET_PHASE_PLAYING && (away_mask_ & (1u << peer)) && m.hello.name == machines_[peer].name &&
            m.hello.players == machines_[peer].players) {
            rejoin(peer, m.hello, now);
            return;
        }
        if (phase_ != NET_PHASE_LOBBY) {
            refuse(peer, NET_REASON_RUNNING, "A GAME IS RUNNING, TRY AGAIN LATER");
            return;
        }
        // With three seats taken, left is 1, and a machine bringing two players is refused whole;
        // it is not let in with one of them.
        int left = PLAYERS_MAX - players_total();
        if (m.hello.players > left) {
            refuse(peer, NET_REASON_FULL,
                   left == 0 ? std::string("NO SEATS LEFT") : "ONLY " + std::to_string(left) + " SEATS LEFT");
            return;
        }
        machines_[peer] = m.hello;
        net_msg w;
        w.type = NET_WELCOME;
        w.machine = (uint8_t)peer;
        send(peer, w, true);
        message_ = m.hello.name + " JOINED";
        broadcast_lobby();
        return;
    }
    case NET_BEAT:
        return;
    case NET_ACCEPT: {
        if (phase_ == NET_PHASE_PLAYING && m.game == start_.game && present(peer) && ps.accepted)
            return;  // a machine that came back takes the game it was given
        if (phase_ != NET_PHASE_STARTING || m.game != start_.game || !present(peer)) {
            counts_.unexpected++;
            return;
        }
        ps.accepted = true;
        // Each ACCEPT comes through here, and only the one that completes the set goes on to
        // begin_game. With machines 1 and 2 in the game, the first answer returns and the second
        // starts it.
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if ((game_mask_ & (1u << p)) && !peers_[p].accepted)
                return;
        begin_game(start_, now);
        for (int w = NET_MACHINES_MAX; w < NET_PEERS_MAX; w++)
            if (watched_by(w))
                start_watcher(w);
        return;
    }
    case NET_REFUSE: {
        // The joiner goes; the host's answer is only the disconnect.
        const std::string name = name_of(peer);
        // The name was fetched above because this wipes it. Wiping comes before end_game and
        // broadcast_lobby so that both skip the machine that is going.
        machines_[peer] = net_machine_info();
        ps.connected = false;
        outbox_.push_back({peer, {}, false, true});
        if ((phase_ == NET_PHASE_PLAYING || phase_ == NET_PHASE_STARTING) && (game_mask_ & (1u << peer))) {
            end_game(m.reason == NET_REASON_LEVEL ? NET_REASON_CANCELLED : NET_REASON_LEFT, peer, composed_,
                     m.reason == NET_REASON_LEVEL ? name + " REFUSED: " + m.text : name + " LEFT");
        } else {
            message_ = name + " LEFT";
            broadcast_lobby();
        }
        return;
    }
    case NET_INPUT: {
        if (phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        // The sender's seats, exactly: records for any other seat are refused.
        uint8_t own[PLAYERS_MAX];
        int n = 0;
        for (int s = 0; s < start_.players; s++)
            if (start_.owner[s] == peer)
                own[n++] = (uint8_t)s;
        // own lists the sender's seats in ascending order, and seat_of has to match it in number
        // and order. An ack above composed_ claims frames that have not been made yet. Either way
        // the whole packet is dropped before it changes anything.
        if (m.seats != n || !std::equal(own, own + n, m.seat_of) || m.ack > composed_) {
            counts_.forged++;
            return;
        }
        ps.acked = std::max(ps.acked, m.ack);
        for (int k = 0; k < m.count; k++) {
            uint32_t t = m.first + (uint32_t)k;
            // Repeats are normal here, since each packet carries again what was not acknowledged;
            // total() leaves them out of the dropped packets.
            if (t < ps.next || t < composed_) {
                counts_.repeated++;
                continue;
            }
            // Keeps a tick from landing on a slot still in use: with composed_ at 300, tick 556
            // would share slot 44 with tick 300, which may still be waiting for records.
            if (t >= composed_ + NET_RING) {
                counts_.out_of_window++;
                continue;
            }
            slot_input &slot = inputs_[t % NET_RING];
            // A slot holding another tick is emptied first, so old have bits cannot pass for
            // records of this one. If the tick matches, other machines' records may be in it
            // already and must stay.
            if (slot.tick != t)
                slot = slot_input(), slot.tick = t;
            for (int i = 0; i < n; i++)
                slot.records[own[i]] = m.ticks[k].players[own[i]];
            slot.command[peer] = m.commands[k];
            slot.have |= (uint8_t)(1u << peer);
        }
        uint32_t before = ps.next;
        // next moves only over an unbroken run: with next at 10 and ticks 10, 11 and 13 in, it
        // stops at 12. It goes back to the sender as the ack, so tick 12 will be sent again.
        while (inputs_[ps.next % NET_RING].tick == ps.next && (inputs_[ps.next % NET_RING].have & (1u << peer)))
            ps.next++;
        if (ps.next != before)
            ps.progress = now;
        // Only the newest checksum is kept. Packets may arrive late or out of order, and an older
        // one must not replace it.
        if (m.has_sum && (!ps.has_sum || m.sum_tick > ps.sum_tick)) {
            ps.has_sum = true;
            ps.sum_tick = m.sum_tick;
            ps.sum = m.sum;
        }
        compose(now);
        compare_sums();
        return;
    }
    default:
        counts_.unexpected++;
    }
}

// A spectator that came in or a game that began: the start and, from the
// first frame on, everything so far.
void net_node::start_watcher(int peer)
{
    // With acked at 0, send_frames works through history_ from the first frame, whether the game
    // has just begun or has run for a while.
    peer_state &ps = peers_[peer];
    ps.acked = 0;
    ps.next = 0;
    ps.has_sum = false;
    ps.progress = now_;
    compared_watch_[peer - NET_MACHINES_MAX] = 0;
    net_msg st;
    st.type = NET_START;
    st.start = start_;
    st.start.resume = 0;
    send(peer, st, true);
}

void net_node::on_watcher_packet(int peer, const net_msg &m, uint32_t now)
{
    peer_state &ps = peers_[peer];
    std::string &name = watcher_names_[peer - NET_MACHINES_MAX];
    switch (m.type) {
    case NET_WATCH: {
        if (!name.empty()) {
            counts_.unexpected++;
            return;
        }
        if (m.version != version_) {
            refuse(peer, NET_REASON_VERSION, "GAME VERSION " + m.version + " IS NOT THE HOST'S " + version_);
            return;
        }
        // name refers into watcher_names_, so this assignment is what makes watched_by true; the
        // lobby, the frames and the notices reach the spectator from here on.
        name = m.hello.name;
        net_msg w;
        w.type = NET_WELCOME;
        w.machine = (uint8_t)peer;
        send(peer, w, true);
        broadcast_lobby();
        if (phase_ == NET_PHASE_PLAYING) {
            start_watcher(peer);
            tell_all(name + " WATCHES", now);
        } else {
            message_ = name + " WATCHES";
        }
        return;
    }
    case NET_BEAT:
    case NET_ACCEPT:
        return;
    case NET_SEEN:
        if (name.empty() || phase_ != NET_PHASE_PLAYING || m.game != start_.game) {
            counts_.unexpected++;
            return;
        }
        if (m.ack > composed_) {
            counts_.forged++;
            return;
        }
        // Has to be tested before acked is raised, or the comparison could never show progress.
        if (m.ack > ps.acked)
            ps.progress = now;
        ps.acked = std::max(ps.acked, m.ack);
        if (m.has_sum && (!ps.has_sum || m.sum_tick > ps.sum_tick)) {
            ps.has_sum = true;
            ps.sum_tick = m.sum_tick;
            ps.sum = m.sum;
            compare_watcher_sums();
        }
        return;
    case NET_REFUSE:
        // Once the name is empty, watched_by is false and the place is free for another spectator.
        name.clear();
        ps.connected = false;
        outbox_.push_back({peer, {}, false, true});
        return;
    default:
        counts_.unexpected++;
    }
}

// ---------------------------------------------------------------------------
// The lockstep

void net_node::compose(uint32_t now)
{
    if (!host_ || phase_ != NET_PHASE_PLAYING)
        return;
    uint32_t before = composed_;
    while (composed_ < submitted_) {
        const slot_input &slot = inputs_[composed_ % NET_RING];
        uint8_t need = 0;
        for (int m = 0; m < NET_MACHINES_MAX; m++)
            if (needed(m, composed_))
                need |= (uint8_t)(1u << m);
        if (slot.tick != composed_ || (slot.have & need) != need)
            break;
        slot_frame &f = frames_[composed_ % NET_RING];
        f.tick = composed_;
        f.in = tick_input();
        for (int s = 0; s < start_.players; s++)
            if (needed(start_.owner[s], composed_))
                f.in.players[s] = slot.records[s];  // the others hold nothing
        f.in.frozen = slot.frozen;
        f.command = NET_CMD_NONE;
        f.by = 0;
        // One command fits in a frame, and the highest value wins. The strict comparison settles a
        // tie for the lowest machine number: if machines 1 and 2 send the same command, by is 1.
        for (int m = 0; m < NET_MACHINES_MAX; m++)
            if (needed(m, composed_) && slot.command[m] > f.command) {
                f.command = slot.command[m];
                f.by = (uint8_t)m;
            }
        // One entry is added per tick from 0 up, so the index in history_ is the tick itself;
        // send_frames depends on that.
        history_.push_back(f);
        composed_++;
    }
    // New frames go out at once rather than at the next pump, which would add its interval to
    // everyone's delay.
    if (composed_ != before) {
        for (int p = 1; p < NET_MACHINES_MAX; p++)
            if ((game_mask_ & (1u << p)) && !(away_mask_ & (1u << p)))
                send_frames(p, now);
        for (int w = NET_MACHINES_MAX; w < NET_PEERS_MAX; w++)
            if (watched_by(w))
                send_frames(w, now);
    }
}

void net_node::send_frames(int peer, uint32_t now)
{
    peer_state &ps = peers_[peer];
    net_msg m;
    m.type = NET_FRAME;
    m.game = start_.game;
    m.ack = ps.next;
    // Every frame it has not acknowledged, from the game's whole history
    // (a machine coming back starts at the first).
    const uint32_t first = std::min(ps.acked, composed_);
    m.first = first;
    m.count = (uint8_t)std::min<uint32_t>(composed_ - first, NET_WINDOW_MAX);
    m.seats = start_.players;
    for (int k = 0; k < m.count; k++) {
        const slot_frame &f = history_[first + (uint32_t)k];
        m.ticks[k] = f.in;
        m.commands[k] = f.command;
        m.command_by[k] = f.by;
    }
    m.waiting_on = waiting_on(composed_);
    ps.sent = now;
    send(peer, m, false);
}

void net_node::compare_sums()
{
    if (!host_ || phase_ != NET_PHASE_PLAYING)
        return;
    compare_watcher_sums();
    for (int p = 1; p < NET_MACHINES_MAX; p++) {
        peer_state &ps = peers_[p];
        if (!(game_mask_ & (1u << p)) || !ps.has_sum || (compared_[p] != 0 && ps.sum_tick <= compared_[p]))
            continue;
        // The 64 slots hold one checksum per NET_SUM_TICKS ticks, so ticks 0 and 640 share slot 0.
        // The stored tick is therefore compared as well before the sums are.
        int i = (int)((ps.sum_tick / NET_SUM_TICKS) % 64);
        // compared_ is left alone here, so the same checksum is tried again on a later call, when
        // this machine may have reached that tick.
        if (!own_sum_set_[i] || own_sum_tick_[i] != ps.sum_tick)
            continue;  // not there yet on this machine (or long gone)
        compared_[p] = ps.sum_tick;
        if (own_sum_[i] != ps.sum) {
            end_game(NET_REASON_DESYNC, p, ps.sum_tick,
                     "OUT OF STEP WITH " + name_of(p) + " AT TICK " + std::to_string(ps.sum_tick));
            // The game is over for everyone at the first mismatch, so the remaining machines are
            // not compared.
            return;
        }
    }
}

// A spectator whose world differs is told so and sent away; the game
// goes on for those who play it.
void net_node::compare_watcher_sums()
{
    for (int w = NET_MACHINES_MAX; w < NET_PEERS_MAX; w++) {
        peer_state &ps = peers_[w];
        if (!watched_by(w) || !ps.has_sum || (compared_watch_[w - NET_MACHINES_MAX] != 0 && ps.sum_tick <= compared_watch_[w - NET_MACHINES_MAX]))
            continue;
        int i = (int)((ps.sum_tick / NET_SUM_TICKS) % 64);
        if (!own_sum_set_[i] || own_sum_tick_[i] != ps.sum_tick)
            continue;
        compared_watch_[w - NET_MACHINES_MAX] = ps.sum_tick;
        if (own_sum_[i] != ps.sum)
            refuse(w, NET_REASON_DESYNC, "OUT OF STEP WITH " + name_of(0) + " AT TICK " + std::to_string(ps.sum_tick));
        else
            watch_sums_same_++;
    }
}

void net_node::pump_host(uint32_t now)
{
    // The unsigned difference stays right when the millisecond clock wraps past its highest value.
    if ((phase_ == NET_PHASE_LOBBY || phase_ == NET_PHASE_STARTING) && now - lobby_sent_ >= 1000)
        broadcast_lobby();
    if (phase_ != NET_PHASE_PLAYING)
        return;
    for (int p = 1; p < NET_MACHINES_MAX; p++) {
        if (!(game_mask_ & (1u << p)))
            continue;
        // An away machine gets no frames, and the game goes on without its records until its time
        // to come back runs out.
        if (away_mask_ & (1u << p)) {
            if (now - away_since_[p] > NET_REJOIN_MS) {
                const std::string name = name_of(p);
                away_mask_ &= (uint8_t)~(1u << p);
                machines_[p] = net_machine_info();
                end_game(NET_REASON_LEFT, p, composed_, name + " LEFT");
                return;
            }
            continue;
        }
        peer_state &ps = peers_[p];
        // Two rates: unacknowledged frames are repeated after NET_RESEND_MS, while a peer that has
        // everything still gets a packet after NET_BEAT_MS. That one carries no frames, but does
        // carry the ack and whom the host waits for.
        if ((composed_ > ps.acked && now - ps.sent >= NET_RESEND_MS) || now - ps.sent >= NET_BEAT_MS)
            send_frames(p, now);
    }
    for (int w = NET_MACHINES_MAX; w < NET_PEERS_MAX; w++) {
        peer_state &ps = peers_[w];
        if (watched_by(w) && ((composed_ > ps.acked && now - ps.sent >= NET_RESEND_MS) || now - ps.sent >= NET_BEAT_MS))
            send_frames(w, now);
    }
    // A machine whose records stopped coming while this one waits for them.
    uint8_t w = waiting_on(composed_);
    // progress counts new records, not packets, so a machine that still sends beats but no new
    // ticks is given up too. The host itself, machine 0, is excluded.
    if (asking_ && w != NET_NOBODY && w != 0 && now - peers_[w].progress > NET_SILENCE_MS)
        lost(w, now);
}
