/*
 * Keeps two tallies for each kind of fault: how often it happened and how many log lines it was
 * granted. Count raises both and tells its caller what to write, so counting goes on after the
 * lines run out. TakeToldLines and AddCounts merge the two tallies separately, so a record can
 * pass on its used lines without its counts.
 */
#include "Runtime/Network/PeerFaultRecord.h"

#include <algorithm>

namespace
{
    // Indexed by PeerFaultKind, so the order here and in the next table must follow the enum; a
    // kind added without a name would leave a null pointer at the end.
    const char* const kKindNames[kPeerFaultKindCount] = {
        "forged kit notices",
        "unhandled messages",
        "calls of unknown names",
        "messages for missing views",
        "refused calls",
        "unbuffered calls",
        "relays to absent players",
        "refused instantiations",
        "refused states",
        "refused destructions",
        "refused removals of buffered calls",
        "refused view ID batch requests",
        "script exceptions",
        "instantiations with non-matching view IDs",
        "tampered packets",
        "refused datagrams",
    };
    // The same, for a count of one.
    const char* const kKindNamesOfOne[kPeerFaultKindCount] = {
        "forged kit notice",
        "unhandled message",
        "call of an unknown name",
        "message for a missing view",
        "refused call",
        "unbuffered call",
        "relay to an absent player",
        "refused instantiation",
        "refused state",
        "refused destruction",
        "refused removal of buffered calls",
        "refused view ID batch request",
        "script exception",
        "instantiation with non-matching view IDs",
        "tampered packet",
        "refused datagram",
    };
}

PeerFaultRecord::Telling PeerFaultRecord::Count(PeerFaultKind kind)
{
    if (kind < 0 || kind >= kPeerFaultKindCount)
        return kTellNothing;
    // Stops at the maximum: wrapping to 0 would make DescribeCounts leave the kind out.
    if (m_Counts[kind] != UINT32_MAX)
        ++m_Counts[kind];
    uint32_t& told = m_Told[kind];
    if (told >= kLinesPerKind)
        return kTellNothing;
    ++told;
    // With three lines per kind, the first two calls give kTellLine, the third kTellLineAndLast,
    // and the fourth has already returned.
    return told == kLinesPerKind ? kTellLineAndLast : kTellLine;
}

void PeerFaultRecord::TakeToldLines(const PeerFaultRecord& other)
{
    // The larger, not the sum: a record that started with 2 told lines and wrote one more holds 3,
    // and adding would count the first 2 twice.
    for (int kind = 0; kind < kPeerFaultKindCount; ++kind)
        m_Told[kind] = std::max(m_Told[kind], other.m_Told[kind]);
}

void PeerFaultRecord::AddCounts(const PeerFaultRecord& other)
{
    for (int kind = 0; kind < kPeerFaultKindCount; ++kind)
        m_Counts[kind] = uint32_t(std::min<uint64_t>(UINT32_MAX, uint64_t(m_Counts[kind]) + other.m_Counts[kind]));
}

uint32_t PeerFaultRecord::GetTotal() const
{
    uint64_t total = 0;
    for (uint32_t count : m_Counts)
        total += count;
    return total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
}

std::string PeerFaultRecord::DescribeCounts() const
{
    std::string text;
    for (int kind = 0; kind < kPeerFaultKindCount; ++kind)
    {
        if (m_Counts[kind] == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += std::to_string(m_Counts[kind]);
        text += ' ';
        text += m_Counts[kind] == 1 ? kKindNamesOfOne[kind] : kKindNames[kind];
    }
    return text;
}

const char* PeerFaultRecord::GetKindName(PeerFaultKind kind)
{
    return kind >= 0 && kind < kPeerFaultKindCount ? kKindNames[kind] : "faults";
}

std::string EscapePeerText(const std::string& text, size_t maxLength)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::min(text.size(), maxLength) + 8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Tested before the byte is added, so text of exactly maxLength bytes gets no dots. The
        // limit counts input bytes; escapes can make the result longer.
        if (i == maxLength)
        {
            out += "...";
            break;
        }
        // Unsigned, since a byte from 0x80 up could be negative as char and pass for a control
        // character.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
        {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += char(c);
    }
    return out;
}
