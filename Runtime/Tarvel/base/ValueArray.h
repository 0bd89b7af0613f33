#pragma once

// Named scalars: a constant describing them (name id, type, slot) and the typed values.
#include <cstdint>
#include "Runtime/Tarvel/math/float4.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/memory/OffsetPtr.h"
#include "Runtime/Tarvel/serialize/Transfer.h"

namespace tarvel
{
    enum ValueType { kVectorType = 0, kFloatType = 1, kIntType = 3, kBoolType = 4 };

    struct ValueConstant
    {
        uint32_t m_ID = 0;
        uint32_t m_TypeID = 0;
        uint32_t m_Type = 0;
        uint32_t m_Index = 0;

        static const char* GetTypeString() { return "ValueConstant"; }
        template<class V>
        void Transfer(V& transfer)
        {
            transfer.Transfer(m_ID, "m_ID");
            transfer.Transfer(m_TypeID, "m_TypeID");
            transfer.Transfer(m_Type, "m_Type");
            transfer.Transfer(m_Index, "m_Index");
        }
    };

    struct ValueArrayConstant
    {
        uint32_t m_Count = 0;
        OffsetPtr<ValueConstant> m_ValueArray;

        static const char* GetTypeString() { return "ValueArrayConstant"; }
        template<class V>
        void Transfer(V& transfer) { TransferArray(m_Count, m_ValueArray, "m_ValueArray", "m_Count", transfer); }
    };

    struct ValueArray
    {
        uint32_t m_BoolCount = 0;
        OffsetPtr<bool> m_BoolValues;
        uint32_t m_IntCount = 0;
        OffsetPtr<int32_t> m_IntValues;
        uint32_t m_FloatCount = 0;
        OffsetPtr<float> m_FloatValues;
        uint32_t m_VectorCount = 0;
        OffsetPtr<float4> m_VectorValues;

        static const char* GetTypeString() { return "ValueArray"; }
        template<class V>
        void Transfer(V& transfer)
        {
            TransferArray(m_BoolCount, m_BoolValues, "m_BoolValues", "m_BoolCount", transfer);
            TransferAlign(transfer);
            TransferArray(m_IntCount, m_IntValues, "m_IntValues", "m_IntCount", transfer);
            TransferArray(m_FloatCount, m_FloatValues, "m_FloatValues", "m_FloatCount", transfer);
            TransferArray(m_VectorCount, m_VectorValues, "m_VectorValues", "m_VectorCount", transfer);
        }

        float GetFloat(uint32_t index) const { return m_FloatValues.Get()[index]; }
        void SetFloat(uint32_t index, float value) { m_FloatValues.Get()[index] = value; }
        int32_t GetInt(uint32_t index) const { return m_IntValues.Get()[index]; }
        void SetInt(uint32_t index, int32_t value) { m_IntValues.Get()[index] = value; }
        bool GetBool(uint32_t index) const { return m_BoolValues.Get()[index]; }
        void SetBool(uint32_t index, bool value) { m_BoolValues.Get()[index] = value; }
    };

    static_assert(sizeof(ValueConstant) == 16, "value constant layout");
    static_assert(sizeof(ValueArrayConstant) == 12, "value array constant layout");
    static_assert(sizeof(ValueArray) == 48, "value array layout");

    ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
    void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
    int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);
    // The number of entries of a type.
    uint32_t CountValues(const ValueArrayConstant& constant, uint32_t type);
    void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
    void ValueArrayCopyById(const ValueArrayConstant* sourceConstant, const ValueArray& sourceValues, const int32_t* indexList,
        int32_t count, const ValueArrayConstant* destinationConstant, ValueArray& destinationValues, float* foundMask);
    void ValueArrayBlend(const ValueArrayConstant* const* sourceConstants, const ValueArray* const* sourceValues, const float* weights,
        int32_t count, const ValueArrayConstant& destinationConstant, const ValueArray& defaultValues, ValueArray& destinationValues,
        float* weightSums);
    void ValueArrayLerp(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
        const float* entryWeights, const bool* mask);
    void ValueArrayAdd(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
        const float* entryWeights, const bool* mask);
}
