/*
 * Rations batches by host: a host's share refills with time up to a limit, and a batch handed out
 * costs 1 of it. Request grants at once or puts the player in the host's queue; ServeWaiting,
 * which must be called again as time passes, hands refilled batches to the waiter with the lowest
 * rank. What players took is kept as counts that fade. The callers pass the time in, and a share
 * is brought up to that time before anything is spent from it.
 */
#include "Runtime/Network/ViewIDBatchShares.h"

#include <algorithm>
#include <cmath>

namespace
{
    const double kTakenDecaySeconds = 60.0;
}

// The count falls to 1/e in 60 seconds, 10 to about 3.7, and does not grow when the clock is set
// back.
double ViewIDBatchShares::Taken::At(double now) const
{
    return now > at ? batches * std::exp((at - now) / kTakenDecaySeconds) : batches;
}

void ViewIDBatchShares::Taken::Add(double more, double now)
{
    // The old count must be faded to now before the time is moved, or it would keep its full
    // weight.
    batches = At(now) + more;
    at = now;
}

void ViewIDBatchShares::Reset(const Limits& limits)
{
    m_Limits = limits;
    m_Shares.clear();
    m_Waiting = 0;
    m_ForgetAt = 64;
}

void ViewIDBatchShares::Refill(Share& share, double now) const
{
    // A clock set back starts the refill again from its new reading.
    if (now > share.refilledAt)
        share.batches = std::min(m_Limits.most, share.batches + (now - share.refilledAt) * m_Limits.perSecond);
    share.refilledAt = now;
}

void ViewIDBatchShares::Player::Give(double now)
{
    taken.Add(1.0, now);
    // The queue does not tell joining requests from others, so those served first count as the
    // joining ones.
    if (joiningWaiting > 0)
    {
        --joiningWaiting;
        joining.Add(1.0, now);
    }
}

ViewIDBatchShares::Player& ViewIDBatchShares::PlayerOf(Share& share, int playerID, double now) const
{
    const auto found = share.players.find(playerID);
    if (found != share.players.end())
        return found->second;
    // A full-speed player holds about a minute of the refill: a newcomer starts at most there.
    Player& player = share.players[playerID];
    // What departed players took is carried over up to a cap, so leaving and coming back does not
    // start from nothing. At a refill of 0.5 a second the cap is 0.5 * 60 / 2 = 15 batches.
    player.start.Add(std::min(share.departed.At(now), m_Limits.perSecond * kTakenDecaySeconds / 2), now);
    return player;
}

size_t ViewIDBatchShares::NextWaiter(const Share& share, double now) const
{
    size_t next = 0;
    double fewest = 0;
    for (size_t i = 0; i < share.waiters.size(); ++i)
    {
        const auto found = share.players.find(share.waiters[i].playerID);
        const double taken = found != share.players.end() ? found->second.Rank(now) : 0.0;
        // Strictly fewer, so on a tie the earlier waiter goes first.
        if (i == 0 || taken < fewest)
        {
            next = i;
            fewest = taken;
        }
    }
    return next;
}

ViewIDBatchShares::Share& ViewIDBatchShares::ShareOf(uint32_t host, double now)
{
    auto found = m_Shares.find(host);
    if (found != m_Shares.end())
    {
        Refill(found->second, now);
        return found->second;
    }
    // The sweep runs before the new share is added, which is full and would be dropped at once.
    // Raising the threshold to twice what is left keeps sweeps rare: 50 shares left put the next
    // one at 100.
    if (m_Shares.size() >= m_ForgetAt)
    {
        ForgetFullShares(now);
        m_ForgetAt = std::max<size_t>(64, m_Shares.size() * 2);
    }
    Share& share = m_Shares[host];
    share.batches = m_Limits.most;
    share.refilledAt = now;
    return share;
}

void ViewIDBatchShares::ForgetFullShares(double now)
{
    for (auto it = m_Shares.begin(); it != m_Shares.end();)
    {
        Refill(it->second, now);
        // A new share starts full as well, so dropping a full one gives its host no extra batches.
        if (it->second.waiters.empty() && it->second.batches >= m_Limits.most)
            it = m_Shares.erase(it);
        else
            ++it;
    }
}

ViewIDBatchShares::Outcome ViewIDBatchShares::Request(uint32_t host, int playerID, double now, bool joining)
{
    Share& share = ShareOf(host, now);
    Player& player = PlayerOf(share, playerID, now);
    // While others wait, a new request queues even if a batch is there, or it would overtake them.
    if (share.waiters.empty() && share.batches >= 1.0)
    {
        share.batches -= 1.0;
        player.taken.Add(1.0, now);
        if (joining)
            player.joining.Add(1.0, now);
        return kGranted;
    }
    Waiter* waiter = nullptr;
    for (Waiter& each : share.waiters)
        if (each.playerID == playerID)
            waiter = &each;
    if (waiter == nullptr ? m_Limits.waitingPerPlayer <= 0 : waiter->requests >= m_Limits.waitingPerPlayer)
        return kTooManyWaiting;
    if (waiter == nullptr)
        share.waiters.push_back({ playerID, 1 });
    else
        ++waiter->requests;
    ++m_Waiting;
    if (joining)
        ++player.joiningWaiting;
    return kWaiting;
}

void ViewIDBatchShares::ServeWaiting(double now, const std::function<bool(int)>& serve)
{
    for (auto& entry : m_Shares)
    {
        Share& share = entry.second;
        if (share.waiters.empty())
            continue;
        Refill(share, now);
        while (!share.waiters.empty() && share.batches >= 1.0)
        {
            const size_t next = NextWaiter(share, now);
            const int playerID = share.waiters[next].playerID;
            // The request leaves the queue whether or not it is then served, so each pass takes
            // one off and the loop ends; a refused one costs the share nothing.
            if (--share.waiters[next].requests == 0)
                share.waiters.erase(share.waiters.begin() + long(next));
            --m_Waiting;
            const bool given = serve(playerID);
            if (given)
                share.batches -= 1.0;
            const auto player = share.players.find(playerID);
            if (player == share.players.end())
                continue;
            if (given)
                player->second.Give(now);
            else if (player->second.joiningWaiting > 0)
                --player->second.joiningWaiting;
        }
    }
}

int ViewIDBatchShares::GetWaiting(uint32_t host, int playerID) const
{
    const auto found = m_Shares.find(host);
    if (found == m_Shares.end())
        return 0;
    for (const Waiter& waiter : found->second.waiters)
        if (waiter.playerID == playerID)
            return waiter.requests;
    return 0;
}

void ViewIDBatchShares::ForgetPlayer(uint32_t host, int playerID, double now)
{
    const auto found = m_Shares.find(host);
    if (found == m_Shares.end())
        return;
    Share& share = found->second;
    const auto player = share.players.find(playerID);
    if (player != share.players.end())
    {
        share.departed.Add(player->second.taken.At(now), now);
        share.players.erase(player);
    }
    std::vector<Waiter>& waiters = found->second.waiters;
    for (auto it = waiters.begin(); it != waiters.end(); ++it)
        if (it->playerID == playerID)
        {
            // Request keeps one entry per player, so the search can end here; the erase has also
            // made the iterator invalid.
            m_Waiting -= it->requests;
            waiters.erase(it);
            return;
        }
}

double ViewIDBatchShares::GetTaken(uint32_t host, int playerID, double now) const
{
    const auto share = m_Shares.find(host);
    if (share == m_Shares.end())
        return 0;
    const auto player = share->second.players.find(playerID);
    return player != share->second.players.end() ? player->second.At(now) : 0.0;
}

double ViewIDBatchShares::GetAvailable(uint32_t host, double now) const
{
    const auto found = m_Shares.find(host);
    if (found == m_Shares.end())
        return m_Limits.most;
    // Refills a copy, since asking must not change the share.
    Share share = found->second;
    Refill(share, now);
    return share.batches;
}
