/*
 * Passes typed values between the caller and a bit stream, with one method per kind for both
 * directions. The stream carries no names or type marks, so writer and reader must make the same
 * calls in the same order. With a new-state array, the calls other than the one for raw bytes also
 * compare with the bytes at a cursor in the previous state and append the result to the new state,
 * which can then serve the next packer as its previous one. A failed read clears the ok flag and
 * the calls go on.
 */
#include "Runtime/Network/StatePacker.h"

#include <cmath>
#include <cstring>
#include "Platform/NetworkKit/BitStream.h"

using NetworkKit::BitStream;

// The arrays are borrowed: both must outlive the packer, and the new state must not be the vector
// behind previousState, because appending could move its bytes.
StatePacker::StatePacker(BitStream& stream, const uint8_t* previousState, size_t previousLength,
    std::vector<uint8_t>* newState, bool reading)
    : m_Stream(stream), m_Previous(previousState), m_PreviousLength(previousState != nullptr ? previousLength : 0),
      m_NewState(newState), m_Reading(reading)
{
}

// A value that would reach past the end comes back as zeros, never in part, and the cursor still
// moves on: a 4-byte int at offset 2 of a 4-byte record gives 0 and leaves the cursor at 6, so the
// values after it are zero too.
void StatePacker::TakePrevious(void* value, size_t size)
{
    memset(value, 0, size);
    if (m_PreviousRead + size <= m_PreviousLength)
        memcpy(value, m_Previous + m_PreviousRead, size);
    m_PreviousRead += size;
}

std::string StatePacker::TakePreviousString()
{
    int32_t length = 0;
    TakePrevious(&length, sizeof(length));
    std::string text;
    if (length > 0 && m_PreviousRead + size_t(length) <= m_PreviousLength)
        text.assign(reinterpret_cast<const char*>(m_Previous + m_PreviousRead), size_t(length));
    if (length > 0)
        m_PreviousRead += size_t(length);
    return text;
}

void StatePacker::Record(const void* value, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    m_NewState->insert(m_NewState->end(), bytes, bytes + size);
}

bool StatePacker::ChangeBit(bool changed)
{
    if (!m_Reading)
    {
        m_Stream.WriteBit(changed);
        return changed;
    }
    bool bit = false;
    if (!m_Stream.ReadBit(bit))
        m_Ok = false;
    return bit;
}

// Delta: writes the change bit, then the encoding when the value changed, else keeps the previous
// value; reads the bit, then the value or the previous one.
template<class T, class Plain>
void StatePacker::SerializeChange(T& value, const T& previous, bool equal, Plain plain)
{
    // An unchanged value is replaced in the caller's variable by the one last sent, so the record
    // keeps that one and small steps add up: 0.08 against 0 with a maximum delta of 0.1 becomes 0.
    if (!m_Reading)
    {
        if (ChangeBit(!equal))
        {
            plain(value);
            m_Changed = true;
        }
        else
            value = previous;
    }
    else if (!ChangeBit(false))
        value = previous;
    else if (!plain(value))
    {
        m_Ok = false;
        value = previous;
    }
}

template<class T, class Plain>
void StatePacker::SerializePlain(T& value, Plain plain)
{
    if (!plain(value))
        m_Ok = false;
    m_Changed = m_Changed || !m_Reading;
}

// Plain: the value's encoding. Delta: the change bit, then the encoding when changed; an
// unchanged value keeps (and records) the previous one.
template<class T, class Plain>
void StatePacker::SerializeValue(T& value, Plain plain, bool equal)
{
    if (!IsDelta())
    {
        SerializePlain(value, plain);
        return;
    }
    T previous;
    // The callers only peeked at these bytes to compare; the cursor moves here, once per value.
    // The raw copy needs a plain type, so strings and view IDs take their own path.
    TakePrevious(&previous, sizeof(previous));
    SerializeChange(value, previous, equal, plain);
    Record(&value, sizeof(value));
}

void StatePacker::SerializeBool(bool& value)
{
    if (!IsDelta())
    {
        if (m_Reading)
            m_Ok = m_Stream.ReadBit(value) && m_Ok;
        else
        {
            m_Stream.WriteBit(value);
            m_Changed = true;
        }
        return;
    }
    // A bool has no change bit, being one bit itself: it goes out each time, and the previous
    // value only decides whether something changed, or replaces a failed read.
    bool previous;
    TakePrevious(&previous, 1);
    uint8_t byte = 0;
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
        {
            m_Ok = false;
            value = previous;
        }
    }
    else
    {
        m_Stream.WriteBit(value);
        m_Changed = m_Changed || value != previous;
    }
    byte = value ? 1 : 0;
    Record(&byte, 1);
}

namespace
{
    // Previous values of the typed kinds, taken before comparing.
    template<class T> T PeekPrevious(const uint8_t* previous, size_t length, size_t at)
    {
        // Follows the range rule of TakePrevious but leaves the cursor alone; without a previous
        // state a zero counts as unchanged.
        T value;
        memset(&value, 0, sizeof(value));
        if (at + sizeof(T) <= length)
            memcpy(&value, previous + at, sizeof(T));
        return value;
    }
}

void StatePacker::SerializeChar(int8_t& value)
{
    const bool equal = IsDelta() && PeekPrevious<int8_t>(m_Previous, m_PreviousLength, m_PreviousRead) == value;
    SerializeValue(value, [this](int8_t& v) {
        if (!m_Reading) { m_Stream.WriteUInt8(uint8_t(v)); return true; }
        uint8_t b; if (!m_Stream.ReadUInt8(b)) return false; v = int8_t(b); return true; }, equal);
}

void StatePacker::SerializeShort(int16_t& value)
{
    const bool equal = IsDelta() && PeekPrevious<int16_t>(m_Previous, m_PreviousLength, m_PreviousRead) == value;
    SerializeValue(value, [this](int16_t& v) {
        if (!m_Reading) { m_Stream.WriteUInt16(uint16_t(v)); return true; }
        uint16_t s; if (!m_Stream.ReadUInt16(s)) return false; v = int16_t(s); return true; }, equal);
}

void StatePacker::SerializeInt(int32_t& value)
{
    const bool equal = IsDelta() && PeekPrevious<int32_t>(m_Previous, m_PreviousLength, m_PreviousRead) == value;
    SerializeValue(value, [this](int32_t& v) {
        if (!m_Reading) { m_Stream.WriteInt32(v); return true; }
        return m_Stream.ReadInt32(v); }, equal);
}

void StatePacker::SerializeFloat(float& value, float maxDelta)
{
    // A value that is not a number never lies within any delta of the last one sent: two of
    // them count as unchanged, or one would go out again at every send.
    const float previous = IsDelta() ? PeekPrevious<float>(m_Previous, m_PreviousLength, m_PreviousRead) : 0.0f;
    // The comparison is strict: a difference equal to the maximum is sent, and a maximum of 0
    // sends even an identical value.
    const bool equal = IsDelta() && (std::fabs(previous - value) < maxDelta || (maxDelta > 0.0f && std::isnan(previous) && std::isnan(value)));
    SerializeValue(value, [this](float& v) {
        if (!m_Reading) { m_Stream.WriteFloat(v); return true; }
        return m_Stream.ReadFloat(v); }, equal);
}

void StatePacker::SerializeVector3(float value[3], float maxDelta)
{
    for (int i = 0; i < 3; ++i)
        SerializeFloat(value[i], maxDelta);
}

void StatePacker::SerializeQuaternion(float value[4], float maxDelta)
{
    for (int i = 0; i < 4; ++i)
        SerializeFloat(value[i], maxDelta);
}

void StatePacker::SerializeViewID(NetworkViewID& value)
{
    const auto plain = [this](NetworkViewID& v) {
        if (!m_Reading) { v.Write(m_Stream); return true; }
        return v.Read(m_Stream); };
    if (!IsDelta())
    {
        SerializePlain(value, plain);
        return;
    }
    // Three 32-bit fields are recorded rather than the object itself, so an ID takes 12 bytes
    // whatever the layout of its class.
    uint32_t fields[3];
    TakePrevious(fields, sizeof(fields));
    NetworkViewID previous;
    previous.m_LevelPrefix = fields[0];
    previous.m_ID = fields[1];
    previous.m_Type = fields[2];
    SerializeChange(value, previous, value == previous, plain);
    const uint32_t recorded[3] = { value.m_LevelPrefix, value.m_ID, value.m_Type };
    Record(recorded, sizeof(recorded));
}

void StatePacker::SerializeString(std::string& value)
{
    const auto plain = [this](std::string& v) {
        if (!m_Reading) { m_Stream.WriteString(v); return true; }
        if (m_Stream.ReadString(v))
            return true;
        v.clear();
        return false; };
    if (!IsDelta())
    {
        SerializePlain(value, plain);
        return;
    }
    const std::string previous = TakePreviousString();
    SerializeChange(value, previous, value == previous, plain);
    // The length goes first, as TakePreviousString expects: "one" takes 4 + 3 = 7 bytes.
    const int32_t length = int32_t(value.size());
    Record(&length, sizeof(length));
    Record(value.data(), value.size());
}

void StatePacker::SerializeBytes(std::vector<uint8_t>& value)
{
    if (!m_Reading)
    {
        m_Stream.WriteInt32(int32_t(value.size()));
        m_Stream.WriteBytes(value.data(), value.size());
        m_Changed = true;
        return;
    }
    int32_t length = 0;
    // The length is checked against what the stream still holds before the resize, so a length of
    // 1000 with no bytes behind it allocates nothing and leaves the caller's vector as it was. 15
    // unread bits count as one byte.
    if (!m_Stream.ReadInt32(length) || length < 0 || size_t(length) > m_Stream.GetNumberOfUnreadBits() / 8)
    {
        m_Ok = false;
        return;
    }
    value.resize(size_t(length));
    m_Stream.ReadBytes(value.data(), value.size());
}
