#include "Runtime/Network/NetworkViewID.h"

#include "Platform/NetworkKit/BitStream.h"

std::string NetworkViewID::ToString() const
{
    if (IsSceneID())
        return "SceneID: " + std::to_string(m_ID) + " Level Prefix: " + std::to_string(m_LevelPrefix);
    return "AllocatedID: " + std::to_string(m_ID);
}

void NetworkViewID::Write(NetworkKit::BitStream& stream) const
{
    if (IsSceneID())
    {
        if (m_ID < 1024 && m_LevelPrefix <= 15)
        {
            stream.WriteBits(0, 2);
            stream.WriteBits(m_LevelPrefix, 4);
            stream.WritePacked(m_ID, 10);
            return;
        }
        stream.WriteBits(4, 3); // 1, 0, 0
        stream.WritePacked(m_LevelPrefix & 0x7FFFu, 15);
        stream.WritePacked(m_ID & 0x3FFFu, 14);
        return;
    }
    if (m_ID <= 16383)
    {
        stream.WriteBits(1, 2); // 0, 1
        stream.WritePacked(m_ID, 14);
        return;
    }
    stream.WriteBits(5, 3); // 1, 0, 1
    stream.WritePacked(m_ID & 0x1FFFFFFFu, 29);
}

bool NetworkViewID::Read(NetworkKit::BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    const size_t start = stream.GetReadOffset();
    bool isLong = false, second = false, allocated = false;
    stream.ReadBit(isLong);
    stream.ReadBit(second);
    if (!isLong)
    {
        uint32_t prefix = 0, id = 0;
        if (second)
            stream.ReadPacked(id, 14);
        else
        {
            stream.ReadBits(prefix, 4);
            stream.ReadPacked(id, 10);
        }
        m_LevelPrefix = prefix;
        m_ID = id;
        m_Type = second ? kAllocatedID : kSceneID;
        return true;
    }
    if (second || stream.GetNumberOfUnreadBits() < 30)
    {
        stream.SetReadOffset(start);
        return false;
    }
    stream.ReadBit(allocated);
    uint32_t prefix = 0, id = 0;
    if (allocated)
        stream.ReadPacked(id, 29);
    else
    {
        stream.ReadPacked(prefix, 15);
        stream.ReadPacked(id, 14);
    }
    m_LevelPrefix = prefix;
    m_ID = id;
    m_Type = allocated ? kAllocatedID : kSceneID;
    return true;
}
