#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace NetworkKit
{
// The slots of a host's connections still in their handshake, divided between the source
// addresses that want them. While slots are free anybody takes one. Once they are all held, a
// newcomer takes the slot of the oldest connection of the addresses that hold at least two more
// than its own (failing those, of the addresses that hold one more, once that connection has
// waited out the grace); otherwise its own address is held back: the newcomer takes the slot of
// its own address's oldest once that one has waited out the grace, or it is turned away and its
// transport asks again. So one address cannot take slots from another that holds fewer, the
// slots divide evenly between the addresses that want them all, an address's slots go to its own
// newcomers no faster than one each grace, and with more addresses than slots each slot is kept
// at least the grace.
struct HalfOpenSlot
{
    uint32_t host = 0;       // the source address, as on the wire
    uint64_t startedMs = 0;  // when the connection was first seen
};

struct NewcomerChoice
{
    int evict = -1;          // the slot that goes, -1 when the newcomer is turned away
    bool heldBack = false;   // the newcomer's address holds as many slots as any other, or more
};

NewcomerChoice ChooseSlotForNewcomer(const std::vector<HalfOpenSlot>& slots, uint32_t newcomer, uint64_t nowMs, uint64_t graceMs);

// Beyond the cap: the oldest connection of the address that holds the most (of those that hold
// as many, the one whose oldest is oldest); -1 when there are none.
int ChooseSlotToTrim(const std::vector<HalfOpenSlot>& slots);

// The newcomers of each address held back, told as lines: the first few of an address one by
// one, the rest counted and told in one line once the address has been left alone a while, a
// minute after the first counted one while it goes on, or when the host stops. An address's record
// is forgotten an hour after its last newcomer was held back, or, beyond the most records, the
// one left alone longest (its count told first).
class HeldBackNewcomers
{
public:
    static constexpr uint32_t kLinesPerAddress = 3;
    static constexpr uint64_t kQuietMs = 10 * 1000;
    static constexpr uint64_t kMostCountingMs = 60 * 1000;
    static constexpr uint64_t kForgetMs = 60 * 60 * 1000;
    static constexpr size_t kMostAddresses = 1024;

    enum Telling
    {
        kTellLine = 0,     // this one's own line
        kTellLineAndLast,  // this one's line, then that further ones are counted
        kTellCount,        // the count of those held back since the last line or count
    };
    struct Told
    {
        uint32_t host = 0;
        Telling telling = kTellLine;
        uint32_t count = 0;  // kTellCount: how many; otherwise the line's number (1 to 3)
    };

    // The lines of what is told, for a host of that many half-open slots.
    static std::vector<std::string> Describe(const Told& told, int slots);

    // Counts one newcomer of the address held back; what to tell goes to out.
    void Count(uint32_t host, uint64_t nowMs, std::vector<Told>& out);
    // The counts due by now (and the records to forget).
    void Collect(uint64_t nowMs, std::vector<Told>& out);
    // Every count not yet told, then forgets every record.
    void CollectAll(std::vector<Told>& out);
    size_t GetAddressCount() const { return m_Addresses.size(); }

private:
    struct Address
    {
        uint32_t told = 0;         // lines told, at most kLinesPerAddress
        uint32_t counted = 0;      // held back since, not yet told
        uint64_t countingSinceMs = 0;
        uint64_t lastMs = 0;
    };
    static void TellCount(uint32_t host, Address& address, std::vector<Told>& out);

    std::map<uint32_t, Address> m_Addresses;
};
} // namespace NetworkKit
