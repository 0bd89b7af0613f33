#include "Runtime/Tarvel/base/ValueArray.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Tarvel/memory/Construct.h"

namespace tarvel
{
    uint32_t CountValues(const ValueArrayConstant& constant, uint32_t type)
    {
        uint32_t count = 0;
        const ValueConstant* entries = constant.m_ValueArray.Get();
        for (uint32_t i = 0; i < constant.m_Count; ++i)
            if (entries[i].m_Type == type)
                ++count;
        return count;
    }

    namespace
    {
        template<class T>
        bool MakeArray(uint32_t count, uint32_t& countField, OffsetPtr<T>& field, memory::Allocator& allocator, size_t alignment)
        {
            countField = count;
            field.Set(nullptr);
            if (count == 0)
                return true;
            T* elements = memory::ConstructArray<T>(allocator, count, alignment);
            if (elements == nullptr)
            {
                countField = 0;
                return false;
            }
            field.Set(elements);
            return true;
        }

        template<class T>
        void FreeArray(OffsetPtr<T>& field, memory::Allocator& allocator)
        {
            if (!field.IsNull())
                allocator.Deallocate(field.Get());
        }
    }

    ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
    {
        ValueArray* values = memory::ConstructObject<ValueArray>(allocator, 4);
        if (values == nullptr)
            return nullptr;
        if (constant == nullptr)
            return values;
        bool ok = MakeArray(CountValues(*constant, kBoolType), values->m_BoolCount, values->m_BoolValues, allocator, 1) &&
            MakeArray(CountValues(*constant, kIntType), values->m_IntCount, values->m_IntValues, allocator, 4) &&
            MakeArray(CountValues(*constant, kFloatType), values->m_FloatCount, values->m_FloatValues, allocator, 4) &&
            MakeArray(CountValues(*constant, kVectorType), values->m_VectorCount, values->m_VectorValues, allocator, 16);
        if (!ok)
        {
            DestroyValueArray(values, allocator);
            return nullptr;
        }
        if (values->m_BoolCount)
            memset(values->m_BoolValues.Get(), 0, values->m_BoolCount);
        std::fill_n(values->m_IntValues.Get(), values->m_IntCount, 0);
        std::fill_n(values->m_FloatValues.Get(), values->m_FloatCount, 0.0f);
        std::fill_n(values->m_VectorValues.Get(), values->m_VectorCount, float4());
        return values;
    }

    void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
    {
        if (values == nullptr)
            return;
        FreeArray(values->m_VectorValues, allocator);
        FreeArray(values->m_FloatValues, allocator);
        FreeArray(values->m_IntValues, allocator);
        FreeArray(values->m_BoolValues, allocator);
        allocator.Deallocate(values);
    }

    int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
    {
        if (constant == nullptr)
            return -1;
        const ValueConstant* entries = constant->m_ValueArray.Get();
        for (uint32_t i = 0; i < constant->m_Count; ++i)
            if (entries[i].m_ID == id)
                return int32_t(i);
        return -1;
    }

    void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
    {
        uint32_t n = std::min(source.m_BoolCount, destination.m_BoolCount);
        for (uint32_t i = 0; i < n; ++i)
        {
            uint8_t bit;
            memcpy(&bit, source.m_BoolValues.Get() + i, 1);
            destination.m_BoolValues.Get()[i] = (bit & 1) != 0;
        }
        std::copy_n(source.m_IntValues.Get(), std::min(source.m_IntCount, destination.m_IntCount), destination.m_IntValues.Get());
        std::copy_n(source.m_FloatValues.Get(), std::min(source.m_FloatCount, destination.m_FloatCount), destination.m_FloatValues.Get());
        std::copy_n(source.m_VectorValues.Get(), std::min(source.m_VectorCount, destination.m_VectorCount), destination.m_VectorValues.Get());
    }

    void ValueArrayCopyById(const ValueArrayConstant* sourceConstant, const ValueArray& sourceValues, const int32_t* indexList,
        int32_t count, const ValueArrayConstant* destinationConstant, ValueArray& destinationValues, float* foundMask)
    {
        if (foundMask != nullptr && destinationConstant != nullptr)
            std::fill_n(foundMask, destinationConstant->m_Count, 0.0f);
        if (sourceConstant == nullptr || destinationConstant == nullptr)
            return;
        const ValueConstant* sources = sourceConstant->m_ValueArray.Get();
        const ValueConstant* destinations = destinationConstant->m_ValueArray.Get();
        for (int32_t i = 0; i < count; ++i)
        {
            const ValueConstant& s = sources[indexList != nullptr ? indexList[i] : i];
            int32_t found = FindValueIndex(destinationConstant, s.m_ID);
            if (found < 0)
                continue;
            const ValueConstant& d = destinations[found];
            if (d.m_Type != s.m_Type)
                continue;
            switch (s.m_Type)
            {
            case kVectorType:
                destinationValues.m_VectorValues.Get()[d.m_Index] = sourceValues.m_VectorValues.Get()[s.m_Index];
                break;
            case kFloatType:
                destinationValues.m_FloatValues.Get()[d.m_Index] = sourceValues.m_FloatValues.Get()[s.m_Index];
                break;
            case kIntType:
                destinationValues.m_IntValues.Get()[d.m_Index] = sourceValues.m_IntValues.Get()[s.m_Index];
                break;
            case kBoolType:
            {
                uint8_t bit;
                memcpy(&bit, sourceValues.m_BoolValues.Get() + s.m_Index, 1);
                destinationValues.m_BoolValues.Get()[d.m_Index] = (bit & 1) != 0;
                break;
            }
            default:
                break;
            }
            if (foundMask != nullptr)
                foundMask[found] = 1.0f;
        }
    }

    void ValueArrayBlend(const ValueArrayConstant* const* sourceConstants, const ValueArray* const* sourceValues, const float* weights,
        int32_t count, const ValueArrayConstant& destinationConstant, const ValueArray& defaultValues, ValueArray& destinationValues,
        float* weightSums)
    {
        const ValueConstant* entries = destinationConstant.m_ValueArray.Get();
        for (uint32_t j = 0; j < destinationConstant.m_Count; ++j)
        {
            weightSums[j] = 0.0f;
            if (entries[j].m_Type == kFloatType)
                destinationValues.SetFloat(entries[j].m_Index, 0.0f);
        }
        for (uint32_t j = 0; j < destinationConstant.m_Count; ++j)
        {
            if (entries[j].m_Type != kFloatType)
                continue;
            float f = 0.0f;
            for (int32_t k = 0; k < count; ++k)
            {
                float v = defaultValues.GetFloat(entries[j].m_Index);
                int32_t found = FindValueIndex(sourceConstants[k], entries[j].m_ID);
                if (found >= 0)
                    v = sourceValues[k]->GetFloat(sourceConstants[k]->m_ValueArray.Get()[found].m_Index);
                weightSums[j] += weights[k];
                f += v * weights[k];
            }
            destinationValues.SetFloat(entries[j].m_Index, f);
        }
    }

    void ValueArrayLerp(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
        const float* entryWeights, const bool* mask)
    {
        const ValueConstant* entries = constant.m_ValueArray.Get();
        for (uint32_t i = 0; i < constant.m_Count; ++i)
        {
            if (entries[i].m_Type != kFloatType || (mask != nullptr && !mask[i]))
                continue;
            const float w = weight * (entryWeights != nullptr ? entryWeights[i] : 1.0f);
            const uint32_t idx = entries[i].m_Index;
            destination.SetFloat(idx, w * source.GetFloat(idx) + (1.0f - w) * destination.GetFloat(idx));
        }
    }

    void ValueArrayAdd(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
        const float* entryWeights, const bool* mask)
    {
        const ValueConstant* entries = constant.m_ValueArray.Get();
        for (uint32_t i = 0; i < constant.m_Count; ++i)
        {
            if (entries[i].m_Type != kFloatType || (mask != nullptr && !mask[i]))
                continue;
            const uint32_t idx = entries[i].m_Index;
            destination.SetFloat(idx, destination.GetFloat(idx) + weight * source.GetFloat(idx) * (entryWeights != nullptr ? entryWeights[i] : 1.0f));
        }
    }
}
