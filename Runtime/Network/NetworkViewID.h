#pragma once

#include <cstdint>
#include <string>

namespace NetworkKit { class BitStream; }

// A network view's identity: level prefix, ID and type (1 scene ID, 0 allocated). The zero ID
// (all fields 0) stands for none.
struct NetworkViewID
{
    enum { kAllocatedID = 0, kSceneID = 1 };
    // The highest scene ID the wire carries: the long form's 14-bit field.
    static constexpr uint32_t kMaxSceneID = 0x3FFFu;

    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = kAllocatedID;

    static NetworkViewID GetUnassignedViewID() { return NetworkViewID(); }
    static NetworkViewID Allocated(uint32_t id) { NetworkViewID v; v.m_ID = id; return v; }
    static NetworkViewID Scene(uint32_t prefix, uint32_t id) { NetworkViewID v; v.m_LevelPrefix = prefix; v.m_ID = id; v.m_Type = kSceneID; return v; }

    bool IsSceneID() const { return m_Type == kSceneID; }
    bool operator==(const NetworkViewID& o) const { return m_LevelPrefix == o.m_LevelPrefix && m_ID == o.m_ID && m_Type == o.m_Type; }
    bool operator!=(const NetworkViewID& o) const { return !(*this == o); }
    std::string ToString() const;

    // 16 bits for the short forms, 32 for the long ones. IDs beyond the long forms are cut to
    // their field widths.
    void Write(NetworkKit::BitStream& stream) const;
    // Needs 16 unread bits, 32 for a long form; otherwise fails and yields the zero ID.
    bool Read(NetworkKit::BitStream& stream);
};
