#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include <zlib.h>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/base/ValueArray.h"
#include "Runtime/Tarvel/memory/Construct.h"

using namespace tarvel;

namespace
{
    // A constant over entries (id, type) with slots numbered per type.
    struct Constant
    {
        TestAllocator allocator;
        ValueArrayConstant* constant = nullptr;

        explicit Constant(std::initializer_list<std::pair<uint32_t, uint32_t>> entries)
        {
            constant = memory::ConstructObject<ValueArrayConstant>(allocator);
            ValueConstant* values = memory::ConstructArray<ValueConstant>(allocator, entries.size());
            uint32_t next[5] = {};
            size_t i = 0;
            for (const auto& entry : entries)
            {
                values[i].m_ID = entry.first;
                values[i].m_Type = entry.second;
                values[i].m_Index = entry.second < 5 ? next[entry.second]++ : 0;
                ++i;
            }
            constant->m_Count = uint32_t(entries.size());
            constant->m_ValueArray.Set(values);
        }
    };
}

TEST(NameId, EveryBuiltInIdIsTheCRCOfItsName)
{
    const NameIdPair* table = GetNameIdTable();
    for (int i = 0; i < kNameIdTableSize; ++i)
    {
        const char* name = table[i].name;
        EXPECT_EQ(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(strlen(name)))), table[i].id) << name;
    }
    EXPECT_STREQ("GravityWeight", GetNameIdName(43));
    EXPECT_EQ(0x7D7FBE84u, GetNameId(43));
    EXPECT_EQ(0u, ComputeNameId(""));
    EXPECT_STREQ("PositionX", GetNameIdName(92));
    EXPECT_STREQ("ScaleZ", GetNameIdName(101));
}

TEST(NameId, ConcurrentFirstCallsSeeTheWholeTable)
{
    std::vector<std::thread> threads;
    std::vector<uint32_t> seen(8, 0);
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = ComputeNameId("Speed") ^ GetNameId(101); });
    for (std::thread& thread : threads)
        thread.join();
    const uint32_t expected = uint32_t(crc32(0, reinterpret_cast<const Bytef*>("Speed"), 5)) ^ uint32_t(crc32(0, reinterpret_cast<const Bytef*>("ScaleZ"), 6));
    for (uint32_t value : seen)
        EXPECT_EQ(expected, value);
}

TEST(ValueArray, LookupsAndLayoutFollowTheEntries)
{
    Constant dup({ { 5, kFloatType }, { 5, kIntType }, { 9, 2 } });
    EXPECT_EQ(0, FindValueIndex(dup.constant, 5));
    EXPECT_EQ(2, FindValueIndex(dup.constant, 9));
    EXPECT_EQ(-1, FindValueIndex(dup.constant, 6));
    EXPECT_EQ(-1, FindValueIndex(nullptr, 5));

    Constant floats({ { 1, kFloatType }, { 2, kFloatType }, { 3, 2 } });
    ValueArray* values = CreateValueArray(floats.constant, floats.allocator);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(2u, values->m_FloatCount);
    EXPECT_EQ(0.0f, values->GetFloat(1));
    EXPECT_TRUE(values->m_BoolValues.IsNull() && values->m_IntValues.IsNull() && values->m_VectorValues.IsNull());
    EXPECT_EQ(0u, values->m_BoolCount + values->m_IntCount + values->m_VectorCount);
    DestroyValueArray(values, floats.allocator);
    DestroyValueArray(nullptr, floats.allocator);
    EXPECT_EQ(2u, floats.allocator.GetLiveBlocks()); // only the constant's own blocks

    Constant all({ { 1, kBoolType }, { 2, kIntType }, { 3, kFloatType }, { 4, kVectorType } });
    ValueArray* typed = CreateValueArray(all.constant, all.allocator);
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(typed->m_VectorValues.Get()) % 16);
}

TEST(ValueArray, CreationThatFailsHalfwayReleasesWhatItMade)
{
    for (int failAt = 1; failAt <= 5; ++failAt)
    {
        Constant all({ { 1, kBoolType }, { 2, kIntType }, { 3, kFloatType }, { 4, kVectorType } });
        TestAllocator failing(failAt);
        EXPECT_EQ(nullptr, CreateValueArray(all.constant, failing)) << failAt;
        EXPECT_EQ(0u, failing.GetLiveBlocks()) << failAt;
    }
}

TEST(ValueArray, CopyByIdMatchesIdAndTypeAndMarksWhatItFound)
{
    Constant source({ { 1, kFloatType }, { 2, kIntType }, { 3, 2 }, { 4, kBoolType } });
    Constant destination({ { 2, kFloatType }, { 1, kFloatType }, { 3, 2 }, { 4, kBoolType }, { 8, kFloatType } });
    ValueArray* from = CreateValueArray(source.constant, source.allocator);
    ValueArray* to = CreateValueArray(destination.constant, destination.allocator);
    from->SetFloat(0, 2.5f);
    from->SetInt(0, 7);
    reinterpret_cast<uint8_t*>(from->m_BoolValues.Get())[0] = 3; // only the lowest bit counts
    float mask[5] = { 9, 9, 9, 9, 9 };
    ValueArrayCopyById(source.constant, *from, nullptr, 4, destination.constant, *to, mask);
    EXPECT_EQ(2.5f, to->GetFloat(1));
    EXPECT_EQ(0.0f, to->GetFloat(0)); // same id, other type: nothing copied
    EXPECT_TRUE(to->GetBool(0));
    const float expected[5] = { 0, 1, 1, 1, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], mask[i]) << i;
}

TEST(ValueArray, BlendLerpAndAddWeighTheFloatValues)
{
    Constant a({ { 1, kFloatType }, { 2, kFloatType } });
    Constant b({ { 1, kFloatType } });
    Constant out({ { 1, kFloatType }, { 2, kFloatType }, { 3, kIntType } });
    ValueArray* va = CreateValueArray(a.constant, a.allocator);
    ValueArray* vb = CreateValueArray(b.constant, b.allocator);
    ValueArray* defaults = CreateValueArray(out.constant, out.allocator);
    ValueArray* result = CreateValueArray(out.constant, out.allocator);
    va->SetFloat(0, 1.0f);
    va->SetFloat(1, 4.0f);
    vb->SetFloat(0, 3.0f);
    defaults->SetFloat(1, 10.0f);
    const ValueArrayConstant* constants[2] = { a.constant, b.constant };
    const ValueArray* values[2] = { va, vb };
    const float weights[2] = { 0.25f, 0.75f };
    float sums[3];
    ValueArrayBlend(constants, values, weights, 2, *out.constant, *defaults, *result, sums);
    EXPECT_FLOAT_EQ(0.25f * 1 + 0.75f * 3, result->GetFloat(0));
    // The second source lacks value 2: its default comes in with that source's weight.
    EXPECT_FLOAT_EQ(0.25f * 4 + 0.75f * 10, result->GetFloat(1));
    EXPECT_FLOAT_EQ(1.0f, sums[1]);
    EXPECT_EQ(0.0f, sums[2]);

    ValueArray* layer = CreateValueArray(out.constant, out.allocator);
    layer->SetFloat(0, 100.0f);
    layer->SetFloat(1, 100.0f);
    const float before0 = result->GetFloat(0), before1 = result->GetFloat(1);
    ValueArrayLerp(*out.constant, *result, *layer, 0.0f, nullptr, nullptr);
    EXPECT_EQ(before0, result->GetFloat(0));
    const bool mask[3] = { true, false, true };
    ValueArrayLerp(*out.constant, *result, *layer, 1.0f, nullptr, mask);
    EXPECT_EQ(100.0f, result->GetFloat(0));
    EXPECT_EQ(before1, result->GetFloat(1));
    const float entryWeights[3] = { 0.5f, 0.5f, 0.5f };
    ValueArrayAdd(*out.constant, *result, *layer, 0.5f, entryWeights, nullptr);
    EXPECT_FLOAT_EQ(125.0f, result->GetFloat(0));
    EXPECT_FLOAT_EQ(before1 + 25.0f, result->GetFloat(1));

    ValueArrayCopy(*layer, *defaults);
    EXPECT_EQ(100.0f, defaults->GetFloat(1));
}
