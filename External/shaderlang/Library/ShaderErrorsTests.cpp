/*
 * Checks the ordering and filtering of shader messages, and the ids that shader tags get from a
 * registry shared by the process.
 */
#include <gtest/gtest.h>
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderTags.h"

using namespace ShaderLang;

TEST(ShaderErrors, OrdersByLineThenTextAndKeepsOneOfEachPair)
{
    ShaderErrors errors;
    errors.AddShaderError("b", 7, true);
    errors.AddShaderError("a", 7, false);
    errors.AddShaderError("late", 9, false);
    errors.AddShaderError("first", 2, true);
    errors.AddShaderError("a", 7, false);
    ASSERT_EQ(errors.size(), 4u);
    const char* expected[] = { "first", "a", "b", "late" };
    int i = 0;
    for (const ShaderError& e : errors.GetErrors())
        EXPECT_EQ(e.message, expected[i++]);
}

TEST(ShaderErrors, WarningsAloneAreNoErrorsAndPersistentEntriesSurviveClearing)
{
    ShaderErrors errors;
    // A warning alone must not count as an error; the next two entries do.
    errors.AddShaderError("w", 1, true);
    EXPECT_FALSE(errors.HasErrors());
    errors.AddShaderError("kept", 3, false, true);
    errors.AddShaderError("gone", 4, false);
    EXPECT_TRUE(errors.HasErrors());
    errors.ClearNonPersistent();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.GetErrors().begin()->message, "kept");
}

TEST(ShaderTags, CaseFoldedIdsKeepTheFirstSpelling)
{
    const int id = GetTagID("TagsTestLightMode");
    EXPECT_EQ(GetTagID("TAGSTESTLIGHTMODE"), id);
    EXPECT_EQ(GetTagName(id), "TagsTestLightMode");
    const int other = GetTagID("TagsTestOther");
    // Ids are handed out in sequence, and the differently cased lookup above used none up.
    EXPECT_EQ(other, id + 1);
    // Ids past the end or negative give a placeholder name instead of failing.
    EXPECT_EQ(GetTagName(other + 1000), "<unknown tag>");
    EXPECT_EQ(GetTagName(-1), "<unknown tag>");
}
