#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The view-ID batches the players of each address may take. An address's share refills at a
// steady rate up to a cap, whoever connects from it and however often, so that one address at
// full speed takes at most the cap and a day of its rate in a day. A request the share cannot
// meet at once waits; the address's waiting players are served in turn as the share refills, so
// a player asking at full speed cannot keep another of its address waiting for long: the next
// served is the waiting player that took the fewest of the share's batches of late (counted with
// a decay of a minute), the one waiting longest of those alike. What a leaving player took stays
// with its address, decaying as it would have, and a new player of the address starts from it (at
// most half a minute of the share's refill, below what a player at full speed holds): a client
// that leaves and joins again as a new player after each batch starts each time behind its
// neighbours, who took fewer.
class ViewIDBatchShares
{
public:
    struct Limits
    {
        // Batches an address's share gains a second, and the most it holds.
        double perSecond = 1.0;
        double most = 3600.0;
        // Requests one player may have waiting; beyond them a request is refused.
        int waitingPerPlayer = 64;
    };

    enum Outcome
    {
        // Taken from the share: the batch is the player's now.
        kGranted = 0,
        // Kept: it is served when the share allows (ServeWaiting).
        kWaiting,
        // The player has its most requests waiting already: refused.
        kTooManyWaiting,
    };

    // Forgets every share and waiting request.
    void Reset(const Limits& limits);
    const Limits& GetLimits() const { return m_Limits; }

    // A player's request for one batch at the time now (seconds). It is granted at once when the
    // address's share holds a batch and none of the address's players waits. The batches of a
    // player's handshake (joining), which it needs to play at all, come in one turn: those it got
    // count for its place in line only once the last of them is given.
    Outcome Request(uint32_t host, int playerID, double now, bool joining = false);
    // Serves the waiting requests the shares allow at the time now, each through serve(player),
    // which answers false when the batch cannot be given after all (the request is dropped and the
    // share keeps its batch).
    void ServeWaiting(double now, const std::function<bool(int playerID)>& serve);
    bool HasWaiting() const { return m_Waiting != 0; }
    // The player's requests still waiting.
    int GetWaiting(uint32_t host, int playerID) const;
    // The player left: its waiting requests go; what its address took stays taken, and what the
    // player took of late stays with the address for the players that join after it.
    void ForgetPlayer(uint32_t host, int playerID, double now);
    // The batches the player took of late, with what it started from (none for a player that did
    // not ask yet).
    double GetTaken(uint32_t host, int playerID, double now) const;

    // The batches the address's share holds at the time now.
    double GetAvailable(uint32_t host, double now) const;
    // Addresses whose shares are kept: those not full, or with players waiting.
    size_t GetKeptShareCount() const { return m_Shares.size(); }

private:
    struct Waiter
    {
        int playerID;
        int requests;
    };
    // Batches taken of late: decays by e each minute.
    struct Taken
    {
        double batches = 0;
        double at = 0;
        double At(double now) const;
        void Add(double more, double now);
    };
    // A player of the address: what it took, and what it started from when it first asked; the
    // batches of its handshake given while others of them still wait.
    struct Player
    {
        Taken taken;
        Taken start;
        Taken joining;
        int joiningWaiting = 0;
        double At(double now) const { return taken.At(now) + start.At(now); }
        // Its place in line: the fewest go first.
        double Rank(double now) const { return At(now) - (joiningWaiting > 0 ? joining.At(now) : 0.0); }
        void Give(double now);
    };
    struct Share
    {
        double batches = 0;
        double refilledAt = 0;
        // The waiting players, longest waiting first.
        std::vector<Waiter> waiters;
        std::map<int, Player> players;
        // What the address's departed players took of late.
        Taken departed;
    };
    Share& ShareOf(uint32_t host, double now);
    void Refill(Share& share, double now) const;
    Player& PlayerOf(Share& share, int playerID, double now) const;
    // The waiter to serve next.
    size_t NextWaiter(const Share& share, double now) const;
    // Forgets the shares that are full again with nobody waiting (a new one starts full).
    void ForgetFullShares(double now);

    Limits m_Limits;
    std::map<uint32_t, Share> m_Shares;
    int m_Waiting = 0;
    size_t m_ForgetAt = 64;
};
