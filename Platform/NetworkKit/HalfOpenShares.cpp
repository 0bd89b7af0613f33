#include "Platform/NetworkKit/HalfOpenShares.h"

#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
namespace
{
    struct Holding
    {
        int count = 0;
        int oldest = -1; // the index of its oldest slot
    };

    std::map<uint32_t, Holding> HoldingsOf(const std::vector<HalfOpenSlot>& slots)
    {
        std::map<uint32_t, Holding> holdings;
        for (size_t i = 0; i < slots.size(); ++i)
        {
            Holding& holding = holdings[slots[i].host];
            ++holding.count;
            if (holding.oldest < 0 || slots[i].startedMs < slots[size_t(holding.oldest)].startedMs)
                holding.oldest = int(i);
        }
        return holdings;
    }

    // The address that holds the most; of those that hold as many, the one whose oldest is
    // oldest.
    const Holding* Most(const std::map<uint32_t, Holding>& holdings, const std::vector<HalfOpenSlot>& slots)
    {
        const Holding* most = nullptr;
        for (const auto& entry : holdings)
        {
            const Holding& holding = entry.second;
            if (most == nullptr || holding.count > most->count
                || (holding.count == most->count && slots[size_t(holding.oldest)].startedMs < slots[size_t(most->oldest)].startedMs))
                most = &holding;
        }
        return most;
    }
}

NewcomerChoice ChooseSlotForNewcomer(const std::vector<HalfOpenSlot>& slots, uint32_t newcomer, uint64_t nowMs, uint64_t graceMs)
{
    const std::map<uint32_t, Holding> holdings = HoldingsOf(slots);
    const auto own = holdings.find(newcomer);
    const int held = own != holdings.end() ? own->second.count : 0;
    const auto waited = [&](int slot, uint64_t ms) { return nowMs >= slots[size_t(slot)].startedMs && nowMs - slots[size_t(slot)].startedMs >= ms; };
    const auto older = [&](int a, int b) { return b < 0 || slots[size_t(a)].startedMs < slots[size_t(b)].startedMs; };
    // Taking from an address that holds two more evens the shares: of those, the oldest
    // connection goes, so a burst that is still joining keeps its slots beside strangers that
    // never answer. Taking from one that holds one more only swaps the shares: it waits for the
    // grace.
    int evening = -1, swapping = -1, most = 0;
    for (const auto& entry : holdings)
    {
        if (entry.first == newcomer)
            continue;
        const Holding& holding = entry.second;
        most = holding.count > most ? holding.count : most;
        if (holding.count >= held + 2 && older(holding.oldest, evening))
            evening = holding.oldest;
        else if (holding.count == held + 1 && waited(holding.oldest, graceMs) && older(holding.oldest, swapping))
            swapping = holding.oldest;
    }
    NewcomerChoice choice;
    // Even so a connection keeps its slot a quarter of the grace, the time an honest handshake
    // takes at a game's frame rate: when the shares shift (strangers' connections dropped
    // together) the newcomer waits instead of ending one that is still joining.
    if (evening >= 0 && waited(evening, graceMs / 4))
        choice.evict = evening;
    else
        choice.evict = swapping;
    if (choice.evict >= 0 || evening >= 0)
        return choice;
    choice.heldBack = held >= most;
    if (own != holdings.end() && waited(own->second.oldest, graceMs))
        choice.evict = own->second.oldest;
    return choice;
}

int ChooseSlotToTrim(const std::vector<HalfOpenSlot>& slots)
{
    const std::map<uint32_t, Holding> holdings = HoldingsOf(slots);
    const Holding* most = Most(holdings, slots);
    return most != nullptr ? most->oldest : -1;
}

std::vector<std::string> HeldBackNewcomers::Describe(const Told& told, int slots)
{
    SystemAddress address;
    address.binaryAddress = told.host;
    const std::string from = address.ToString(false);
    if (told.telling == kTellCount)
        return { std::to_string(told.count) + " further connection attempts from " + from + " were held back." };
    std::vector<std::string> lines = { "Connection attempts from " + from + " are held back: its connections still in their handshake hold as many of the "
        + std::to_string(slots) + " half-open slots as any other address's, so a newcomer from it takes the slot of its own oldest or waits." };
    if (told.telling == kTellLineAndLast)
        lines.push_back("Further connection attempts held back from " + from + " are counted, not logged; their count follows once they stop for "
            + std::to_string(kQuietMs / 1000) + " seconds, every " + std::to_string(kMostCountingMs / 1000)
            + " seconds while they go on, and when the host stops.");
    return lines;
}

void HeldBackNewcomers::TellCount(uint32_t host, Address& address, std::vector<Told>& out)
{
    if (address.counted == 0)
        return;
    Told told;
    told.host = host;
    told.telling = kTellCount;
    told.count = address.counted;
    out.push_back(told);
    address.counted = 0;
}

void HeldBackNewcomers::Count(uint32_t host, uint64_t nowMs, std::vector<Told>& out)
{
    auto found = m_Addresses.find(host);
    if (found == m_Addresses.end())
    {
        if (m_Addresses.size() >= kMostAddresses)
        {
            // The one left alone longest makes room, its count told.
            auto quietest = m_Addresses.begin();
            for (auto it = m_Addresses.begin(); it != m_Addresses.end(); ++it)
                if (it->second.lastMs < quietest->second.lastMs)
                    quietest = it;
            TellCount(quietest->first, quietest->second, out);
            m_Addresses.erase(quietest);
        }
        found = m_Addresses.emplace(host, Address()).first;
    }
    Address& address = found->second;
    address.lastMs = nowMs;
    if (address.told < kLinesPerAddress)
    {
        Told told;
        told.host = host;
        told.count = ++address.told;
        told.telling = address.told == kLinesPerAddress ? kTellLineAndLast : kTellLine;
        out.push_back(told);
        return;
    }
    if (address.counted++ == 0)
        address.countingSinceMs = nowMs;
}

void HeldBackNewcomers::Collect(uint64_t nowMs, std::vector<Told>& out)
{
    for (auto it = m_Addresses.begin(); it != m_Addresses.end();)
    {
        Address& address = it->second;
        const uint64_t quiet = nowMs >= address.lastMs ? nowMs - address.lastMs : 0;
        if (address.counted != 0 && (quiet >= kQuietMs || nowMs - address.countingSinceMs >= kMostCountingMs))
            TellCount(it->first, address, out);
        if (quiet >= kForgetMs)
            it = m_Addresses.erase(it);
        else
            ++it;
    }
}

void HeldBackNewcomers::CollectAll(std::vector<Told>& out)
{
    for (auto& entry : m_Addresses)
        TellCount(entry.first, entry.second, out);
    m_Addresses.clear();
}
} // namespace NetworkKit
