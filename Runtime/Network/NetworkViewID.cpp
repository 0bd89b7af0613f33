/*
 * Packs a view identity into 16 or 32 bits and unpacks it again, using the short form whenever the
 * values fit. The leading two or three bits tell the form, so Read learns the field widths and the
 * ID type from the stream itself, and both methods must change together.
 */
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
        // Prefix 2 with ID 5 takes 2 + 4 + 10 = 16 bits; ID 1024 or prefix 16 needs the long form,
        // 3 + 15 + 14 = 32 bits.
        if (m_ID < 1024 && m_LevelPrefix <= 15)
        {
            stream.WriteBits(0, 2);
            stream.WriteBits(m_LevelPrefix, 4);
            stream.WritePacked(m_ID, 10);
            return;
        }
        stream.WriteBits(4, 3); // 1, 0, 0
        stream.WritePacked(m_LevelPrefix & 0x7FFFu, 15);
        stream.WritePacked(m_ID & kMaxSceneID, 14);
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
    // A long form has 32 bits, so 30 must remain after the two just read. Write never starts with
    // 1, 1, so that pair is refused as well.
    if (isLong && (second || stream.GetNumberOfUnreadBits() < 30))
    {
        stream.SetReadOffset(start);
        return false;
    }
    // Short forms: the second bit tells an allocated ID. Long forms: the third bit does.
    if (isLong)
        stream.ReadBit(allocated);
    else
        allocated = second;
    const int prefixBits = allocated ? 0 : (isLong ? 15 : 4);
    const int idBits = allocated ? (isLong ? 29 : 14) : (isLong ? 14 : 10);
    uint32_t prefix = 0, id = 0;
    if (prefixBits > 0)
        stream.ReadPacked(prefix, prefixBits);
    stream.ReadPacked(id, idBits);
    m_LevelPrefix = prefix;
    m_ID = id;
    m_Type = allocated ? kAllocatedID : kSceneID;
    return true;
}
