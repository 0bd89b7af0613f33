/*
 * Tests the common-string table and the names that use it: sharing without a copy, the layout and
 * counting of owned copies, self-assignment, a full count and release on several threads. The
 * fixture builds the table before each test and frees it afterwards. The last test runs without
 * the fixture to cover names made while no table exists.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/NameString.h"

namespace
{
    // The table as the engine's start-up makes it, dropped again after each test.
    class ConstantStringTest : public ::testing::Test
    {
    protected:
        void SetUp() override { InitCommonStrings(); }
        void TearDown() override { CleanupCommonStrings(); }
    };

    // Reads the four bytes before the characters, so it may be used only on an owned copy; a table
    // string has no header there.
    uint32_t HeaderOf(const ConstantString& s)
    {
        uint32_t header;
        memcpy(&header, s.c_str() - sizeof(uint32_t), sizeof(header));
        return header;
    }
}

TEST_F(ConstantStringTest, TheTableHoldsExactlyTheEmptyStringAndTextMesh)
{
    const CommonStringTable& table = GetCommonStrings();
    ASSERT_EQ(2u, table.size());
    EXPECT_STREQ("", table[0]);
    EXPECT_STREQ("TextMesh", table[1]);
    InitCommonStrings();
    EXPECT_EQ(2u, GetCommonStrings().size()) << "a second start-up adds nothing";

    EXPECT_EQ(table[1], table.Find("TextMesh"));
    EXPECT_EQ(table[0], table.Find(""));
    EXPECT_EQ(nullptr, table.Find("Textmesh")) << "bytes are compared exactly";
    EXPECT_EQ(nullptr, table.Find("TextMeshes"));
    EXPECT_EQ(nullptr, table.Find("Main Camera")) << "the old common names are gone";
    EXPECT_EQ(nullptr, table.Find(nullptr));

    // A separate table shows that Add and Find work on their own contents, not on the global
    // table.
    CommonStringTable own;
    own.Add("");
    own.Add("Cube");
    ASSERT_NE(nullptr, own.Find("Cube"));
    EXPECT_STREQ("Cube", own.Find("Cube"));
    // "Cub" has three characters and "Cube" four, so the length check rejects it.
    EXPECT_EQ(nullptr, own.Find("Cub"));

    CleanupCommonStrings();
    // The reference taken above belongs to the freed table, so the table is fetched again.
    EXPECT_EQ(0u, GetCommonStrings().size());
    EXPECT_EQ(nullptr, GetCommonStrings().Find("TextMesh"));
}

TEST_F(ConstantStringTest, CommonNamesAreSharedWithoutACopy)
{
    const char* names[] = { "", "TextMesh" };
    for (const char* name : names)
    {
        // The two labels differ on purpose: a table string ignores the label, so both names must
        // get the same word.
        ConstantString a, b;
        a.Assign(name, kMemBaseObject);
        b.Assign(name, kMemTexture);
        EXPECT_FALSE(a.IsOwnedCopy()) << name;
        EXPECT_EQ(0u, a.GetWord() & 1u) << name;
        EXPECT_EQ(a.GetWord(), b.GetWord()) << name;
        EXPECT_EQ(GetCommonStrings().Find(name), a.c_str()) << name;
        EXPECT_EQ(0, a.GetReferenceCount()) << name;
    }
    ConstantString fresh;
    EXPECT_EQ(GetCommonStrings()[0], fresh.c_str()) << "a new name points at entry 0";

    ConstantString camera;
    camera.Assign("Main Camera", kMemBaseObject);
    EXPECT_TRUE(camera.IsOwnedCopy()) << "a name the old table shared gets its own copy now";
}

TEST_F(ConstantStringTest, ACopyIsOneBlockWithCountAndLabelInItsHeader)
{
    ConstantString a;
    a.Assign("Hero", kMemTexture);
    ASSERT_TRUE(a.IsOwnedCopy());
    EXPECT_STREQ("Hero", a.c_str());
    // Count 1 in the low half, label in the high half.
    EXPECT_EQ(1u | (uint32_t(kMemTexture) << 16), HeaderOf(a));
    // The characters begin four bytes into the block, so the block's own address is checked.
    EXPECT_EQ(0u, (reinterpret_cast<uintptr_t>(a.c_str()) - sizeof(uint32_t)) % 16) << "the block is 16-byte aligned";
    EXPECT_EQ(kMemTexture, a.GetLabel());

    {
        // a, b and c share one block, giving a count of 3; leaving the scope destroys b and c and
        // brings it back to 1.
        ConstantString b(a);
        EXPECT_EQ(b.c_str(), a.c_str());
        ConstantString c;
        c = b;
        EXPECT_EQ(3, a.GetReferenceCount());
        EXPECT_EQ(3u | (uint32_t(kMemTexture) << 16), HeaderOf(a));
    }
    EXPECT_EQ(1, a.GetReferenceCount());

    a.Release();
    EXPECT_EQ(0u, a.GetWord()) << "a released handle is the zero word";
    EXPECT_STREQ("", a.c_str());
    EXPECT_TRUE(a.empty());
    // Releasing the zero word again must have no effect.
    a.Release();
    EXPECT_EQ(0u, a.GetWord());
}

TEST_F(ConstantStringTest, AssignReleasesTheOldCopyAfterMakingTheNewOne)
{
    ConstantString a;
    a.Assign("First", kMemBaseObject);
    // Holds a second reference, so "First" outlives the reassignment of a and its count can still
    // be read.
    ConstantString keep(a);
    EXPECT_EQ(2, keep.GetReferenceCount());
    a.Assign("Second one", kMemBaseObject);
    EXPECT_STREQ("Second one", a.c_str());
    EXPECT_STREQ("First", keep.c_str());
    EXPECT_EQ(1, keep.GetReferenceCount()) << "the old copy lost one reference";

    // Assigning from its own characters keeps the text.
    a.Assign(a.c_str(), kMemBaseObject);
    EXPECT_STREQ("Second one", a.c_str());
    // Keeps the first six characters of "Second one". The source is the block being replaced, so
    // this works only if the new copy is made first.
    a.Assign(a.c_str(), 6, kMemBaseObject);
    EXPECT_TRUE(a.Equals("Second"));
    // Only the first six characters of the argument count here, while the next check compares all
    // of it.
    EXPECT_TRUE(a.Equals("Second one", 6));
    EXPECT_FALSE(a.Equals("Second one"));
    a.Assign("TextMesh", kMemBaseObject);
    EXPECT_FALSE(a.IsOwnedCopy());
    a.Assign(nullptr, kMemBaseObject);
    EXPECT_TRUE(a.empty());
    a.Clear();
    EXPECT_EQ(GetCommonStrings()[0], a.c_str());
}

TEST_F(ConstantStringTest, AFullCountFallsBackToACopy)
{
    ConstantString a;
    a.Assign("Crowd", kMemBaseObject);
    // 65534 copies plus a itself make 65535, the largest count 16 bits can hold.
    std::vector<ConstantString> copies(0xFFFF - 1, a);
    EXPECT_EQ(0xFFFF, a.GetReferenceCount());
    // One more reference does not fit, so extra gets a block of its own with count 1, and the
    // count of a is unchanged.
    ConstantString extra(a);
    EXPECT_STREQ("Crowd", extra.c_str());
    EXPECT_NE(extra.c_str(), a.c_str());
    EXPECT_EQ(1, extra.GetReferenceCount());
    copies.clear();
    EXPECT_EQ(1, a.GetReferenceCount());
}

// Copies of one name released on several threads at once free it exactly once.
TEST_F(ConstantStringTest, CopiesReleasedOnManyThreadsFreeTheNameOnce)
{
    // Repeated because the order in which the threads run varies from round to round.
    for (int round = 0; round < 20; ++round)
    {
        ConstantString original;
        original.Assign("Shared across threads", kMemBaseObject);
        std::vector<ConstantString> copies(8, original);
        // Leaves exactly eight references, one per thread, so whichever thread decrements last
        // frees the block.
        original.Release();
        std::vector<std::thread> threads;
        // Each thread changes only its own name; the shared part is the count in the header.
        for (ConstantString& copy : copies)
            threads.emplace_back([&copy] { copy.Release(); });
        // All threads must finish before the words are read and the vector is destroyed.
        for (std::thread& thread : threads)
            thread.join();
        for (const ConstantString& copy : copies)
            EXPECT_EQ(0u, copy.GetWord());
    }
}

TEST(ConstantString, WithoutTheTableEveryNameButTheEmptyOneIsACopy)
{
    // Confirms that no earlier test left its table behind, since the checks below depend on that.
    ASSERT_EQ(0u, GetCommonStrings().size());
    ConstantString a;
    EXPECT_STREQ("", a.c_str());
    EXPECT_FALSE(a.IsOwnedCopy());
    a.Assign("TextMesh", kMemBaseObject);
    EXPECT_TRUE(a.IsOwnedCopy());
    NameString old;
    old = a;
    EXPECT_EQ(2, a.GetReferenceCount()) << "the old name is the same type";
}
