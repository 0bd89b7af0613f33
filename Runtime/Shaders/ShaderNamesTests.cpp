/*
 * Pins the numbering of shader property names and shader keywords: the ids of built-in names, how
 * new names are counted and what outlives a clean-up. The tests that need an unused counter or
 * table do their work in a child process through EXPECT_EXIT, so names added by other tests can't
 * shift the expected numbers. The child reports its result through its exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

TEST(FastPropertyName, BuiltinNamesGetTheirTableIndexInTheTopBits)
{
    struct Case { const char* name; uint32_t id; };
    // The top two bits pick the table and the low bits are the index in it. Numbered names follow
    // each other: kesto_World2Shadow0 is 5, so kesto_World2Shadow3 is 8.
    const Case cases[] = {
        { "_Time", 63u | 0x40000000u },
        { "kesto_LightColor0", 0u | 0x40000000u },
        { "glstate_light2_diffuse", 2u | 0x40000000u },
        { "glstate_light3_attenuation", 27u | 0x40000000u },
        { "_glesFogParams", 117u | 0x40000000u },
        { "_World2Shadow", 5u | 0x80000000u },
        { "kesto_World2Shadow0", 5u | 0x80000000u },
        { "kesto_World2Shadow", 5u | 0x80000000u },
        { "kesto_World2Shadow3", 8u | 0x80000000u },
        { "_LightMatrix0", 14u | 0x80000000u },
        { "white", 0u | 0xC0000000u },
        { "bump", 7u | 0xC0000000u },
        { "kesto_RandomRotation16", 13u | 0xC0000000u },
    };
    for (const Case& c : cases)
    {
        FastPropertyName id;
        id.Init(c.name);
        EXPECT_EQ(uint32_t(id.index), c.id) << c.name;
    }
    // An alias answers the table's own name.
    EXPECT_STREQ(FastPropertyName(int(5u | 0x80000000u)).GetName(), "_World2Shadow");
    EXPECT_STREQ(FastPropertyName(int(63u | 0x40000000u)).GetName(), "_Time");
    EXPECT_STREQ(FastPropertyName(int(7u | 0xC0000000u)).GetName(), "bump");
    // Ids that stand for no name answer a placeholder, not null: -1, an ordinary id not handed
    // out, and index 500, past the end of its table.
    EXPECT_STREQ(FastPropertyName(-1).GetName(), "<noninit>");
    EXPECT_STREQ(FastPropertyName(0x3FFFFFF0).GetName(), "<noninit>");
    EXPECT_STREQ(FastPropertyName(int(0x40000000u | 500u)).GetName(), "<noninit>");
}

TEST(FastPropertyName, OrdinaryNamesAreCountedFromZeroAndTheCountSurvivesCleanUp)
{
    // A fresh process: the counter is process-wide.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _maintex gets its own id because case matters. Three names use 0 to 2, so after the clean-up
    // _Color is new again and gets 3. _exit leaves without running static destructors or exit
    // handlers.
    EXPECT_EXIT({
        bool ok = ShaderPropertyID("_MainTex").index == 0 && ShaderPropertyID("_Color").index == 1 &&
            ShaderPropertyID("_MainTex").index == 0 && ShaderPropertyID("_maintex").index == 2 &&
            std::string(FastPropertyName(1).GetName()) == "_Color";
        ShaderLang::CleanupShaderLang();
        // The names are gone, the counter goes on.
        ok = ok && std::string(FastPropertyName(1).GetName()) == "<noninit>" && ShaderPropertyID("_Color").index == 3;
        _exit(ok ? 0 : 1);
    }, ::testing::ExitedWithCode(0), "");
}

TEST(ShaderKeywords, BuiltinKeywordsComeFirstInTheirOrder)
{
    // A separate copy of the built-in list, so that a reordering in the table fails here.
    const char* const builtins[] = {
        "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
        "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
        "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
    };
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(GetShaderKeywordIndex(builtins[i]), i) << builtins[i];
    // Case matters.
    EXPECT_NE(GetShaderKeywordIndex("spot"), 0);
}

TEST(ShaderKeywords, NewNamesCountFrom19AndPast64NamesEveryNewOneIs64)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // MY_FIRST takes 19 and the FILL names 20 to 63, which fills the table. ONE_TOO_MANY is
    // refused then, but gets 19 once the clean-up has freed the project's indices.
    EXPECT_EXIT({
        bool ok = GetShaderKeywordIndex("MY_FIRST") == 19 && GetShaderKeywordIndex("MY_FIRST") == 19;
        for (int i = 20; i < 64; ++i)
            ok = ok && GetShaderKeywordIndex(("FILL_" + std::to_string(i)).c_str()) == i;
        ok = ok && GetShaderKeywordIndex("ONE_TOO_MANY") == 64 && GetShaderKeywordIndex("ONE_TOO_MANY") == 64 &&
            GetShaderKeywordIndex("FILL_63") == 63;
        // The clean-up forgets the project's names; the built-ins come back in place.
        CleanupShaderKeywords();
        ok = ok && GetShaderKeywordIndex("SHADOWS_CUBE") == 8 && GetShaderKeywordIndex("ONE_TOO_MANY") == 19;
        _exit(ok ? 0 : 1);
    }, ::testing::ExitedWithCode(0), "");
}

TEST(ShaderKeywordSet, IndicesOf64AndAboveChangeNothing)
{
    ShaderKeywordSet set;
    set.Enable(0);
    set.Enable(63);
    EXPECT_EQ(set.GetMask(), (uint64_t(1) << 63) | 1u);
    // A shift of a 64-bit value by 64 or more, or by a negative count, is undefined, so the range
    // check must come before the shift.
    for (int index : { 64, 65, 1000, -1 })
    {
        set.Enable(index);
        set.Disable(index);
        EXPECT_FALSE(set.IsEnabled(index));
    }
    EXPECT_EQ(set.GetMask(), (uint64_t(1) << 63) | 1u);
    set.Disable(63);
    EXPECT_TRUE(set.IsEnabled(0));
    EXPECT_FALSE(set.IsEnabled(63));
}
