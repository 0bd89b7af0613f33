#include <gtest/gtest.h>
#include "Runtime/BaseClasses/NameString.h"

TEST(NameString, EmptyAndCommonNamesAreShared)
{
    NameString a, b;
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_FALSE(a.IsOwnedCopy());

    a.Assign("Main Camera", kMemBaseObject);
    b.Assign("Main Camera", kMemTexture);
    EXPECT_FALSE(a.IsOwnedCopy());
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(a.GetReferenceCount(), 0);

    a.Assign("", kMemBaseObject);
    EXPECT_TRUE(a.empty());
    EXPECT_FALSE(a.IsOwnedCopy());
}

TEST(NameString, CopyHoldsCountInLowBitsAndLabelInHighBits)
{
    NameString a;
    a.Assign("Hero", kMemTexture);
    ASSERT_TRUE(a.IsOwnedCopy());
    EXPECT_STREQ(a.c_str(), "Hero");
    EXPECT_EQ(a.GetReferenceCount(), 1);
    EXPECT_EQ(a.GetLabel(), kMemTexture);

    // The header word sits right before the characters.
    uint32_t header;
    memcpy(&header, a.c_str() - sizeof(uint32_t), sizeof(header));
    EXPECT_EQ(header & 0xFFFFu, 1u);
    EXPECT_EQ(header >> 16, uint32_t(kMemTexture));

    {
        NameString b(a);
        EXPECT_EQ(b.c_str(), a.c_str());
        EXPECT_EQ(a.GetReferenceCount(), 2);
        NameString c;
        c = b;
        EXPECT_EQ(a.GetReferenceCount(), 3);
    }
    EXPECT_EQ(a.GetReferenceCount(), 1);
}

TEST(NameString, AssignReplacesAndReleases)
{
    NameString a;
    a.Assign("First", kMemBaseObject);
    NameString keep(a);
    a.Assign("Second one", kMemBaseObject);
    EXPECT_STREQ(a.c_str(), "Second one");
    EXPECT_STREQ(keep.c_str(), "First");
    EXPECT_EQ(keep.GetReferenceCount(), 1);

    // Assigning from its own characters keeps the text.
    a.Assign(a.c_str(), kMemBaseObject);
    EXPECT_STREQ(a.c_str(), "Second one");
    a.Assign("Second", 6, kMemBaseObject);
    EXPECT_TRUE(a.Equals("Second"));
    EXPECT_TRUE(a.Equals("Second one", 6));
    EXPECT_FALSE(a.Equals("Second one"));
    a.Clear();
    EXPECT_TRUE(a.empty());
}

TEST(NameString, FullCountFallsBackToACopy)
{
    NameString a;
    a.Assign("Crowd", kMemBaseObject);
    std::vector<NameString> copies(0xFFFF - 1, a);
    EXPECT_EQ(a.GetReferenceCount(), 0xFFFF);
    NameString extra(a);
    EXPECT_STREQ(extra.c_str(), "Crowd");
    EXPECT_NE(extra.c_str(), a.c_str());
    EXPECT_EQ(extra.GetReferenceCount(), 1);
    EXPECT_EQ(a.GetReferenceCount(), 0xFFFF);
    copies.clear();
    EXPECT_EQ(a.GetReferenceCount(), 1);
}
