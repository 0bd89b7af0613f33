#pragma once

#include <cstdint>

namespace NetworkKit
{
// Which counters of one lane of a sealed channel have been seen. An ordered lane (ENet delivers
// it in order, each packet once) takes only counters above the last; an unordered lane keeps a
// sliding window of the 64 counters below the highest, as datagram TLS does, and refuses a
// counter it has seen or one older than the window. Counters start at 1. A counter is checked
// before the packet is opened and marked only once it opened.
class ReplayWindow
{
public:
    static const uint64_t kWindow = 64;

    explicit ReplayWindow(bool ordered = true) : m_Ordered(ordered) {}
    bool IsFresh(uint64_t counter) const;
    void Mark(uint64_t counter);

private:
    bool m_Ordered;
    uint64_t m_Highest = 0;
    uint64_t m_Seen = 0; // bit i: counter m_Highest - i was seen
};
} // namespace NetworkKit
