#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Network/NetworkViewID.h"

namespace NetworkKit { class BitStream; }

// Writes typed values into a bit stream or reads them back, plain or, when a new-state array is
// given, as changes against the previous state. The recorded state is kept in this process only.
class StatePacker
{
public:
    StatePacker(NetworkKit::BitStream& stream, const uint8_t* previousState, size_t previousLength,
        std::vector<uint8_t>* newState, bool reading);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    // Something must be sent (writing).
    bool HasChanged() const { return m_Changed; }
    // No read ran short.
    bool IsOk() const { return m_Ok; }

    void SerializeBool(bool& value);
    void SerializeChar(int8_t& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    void SerializeFloat(float& value, float maxDelta);
    void SerializeVector3(float value[3], float maxDelta);
    void SerializeQuaternion(float value[4], float maxDelta);
    void SerializeViewID(NetworkViewID& value);
    void SerializeString(std::string& value);
    // An int32 length and the bytes; plain streams only (never recorded).
    void SerializeBytes(std::vector<uint8_t>& value);

private:
    bool IsDelta() const { return m_NewState != nullptr; }
    void TakePrevious(void* value, size_t size);
    std::string TakePreviousString();
    void Record(const void* value, size_t size);
    // Reads or writes the change bit of a non-bool value; answers whether the value follows.
    bool ChangeBit(bool changed);
    template<class T, class Plain> void SerializeValue(T& value, Plain plain, bool equal);
    template<class T, class Plain> void SerializeChange(T& value, const T& previous, bool equal, Plain plain);
    template<class T, class Plain> void SerializePlain(T& value, Plain plain);

    NetworkKit::BitStream& m_Stream;
    const uint8_t* m_Previous;
    size_t m_PreviousLength;
    size_t m_PreviousRead = 0;
    std::vector<uint8_t>* m_NewState;
    bool m_Reading;
    bool m_Changed = false;
    bool m_Ok = true;
};
