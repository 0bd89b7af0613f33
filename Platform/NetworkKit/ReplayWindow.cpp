/*
 * Tells new packet counters from repeats by the highest one marked and a 64-bit history that moves
 * up with it.
 */
#include "Platform/NetworkKit/ReplayWindow.h"

namespace NetworkKit
{
bool ReplayWindow::IsFresh(uint64_t counter) const
{
    if (counter == 0)
        return false;
    if (counter > m_Highest)
        return true;
    if (m_Ordered)
        return false;
    const uint64_t age = m_Highest - counter;
    return age < kWindow && ((m_Seen >> age) & 1u) == 0;
}

void ReplayWindow::Mark(uint64_t counter)
{
    if (counter > m_Highest)
    {
        const uint64_t shift = counter - m_Highest;
        // Shifting a 64-bit value by 64 or more is undefined, so a jump that far empties the
        // history instead.
        m_Seen = shift >= kWindow ? 0 : m_Seen << shift;
        m_Seen |= 1u;
        m_Highest = counter;
    }
    else if (m_Highest - counter < kWindow)
        m_Seen |= uint64_t(1) << (m_Highest - counter);
}
} // namespace NetworkKit
