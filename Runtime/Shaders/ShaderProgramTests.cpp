/*
 * Checks how Program picks a variant for a keyword set, when it remembers that choice, and when a
 * failing variant makes it unsupported, plus the shadow flag and the parameter sets of SubProgram.
 * A fake device compiles every source text and marks those containing "broken" as not runnable, so
 * a test controls failure through the string alone. Sub-programs handed to a Program are destroyed
 * by it, and these programs are locals, so they are gone before TearDown removes the device.
 */
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "External/shaderlang/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Utilities/MemoryManager.h"

using namespace ShaderLang;

namespace
{
    class FakeProgram : public GpuProgram
    {
    public:
        explicit FakeProgram(bool supported) { m_NotSupported = !supported; }
        void ApplyGpuProgram() override {}
    };

    // Every program text compiles; those containing "broken" do not run.
    class VariantDevice : public RecordingGfxDevice
    {
    public:
        GpuProgram* CreateGpuProgram(SubProgram&, const char* source, ShaderErrors&, GpuProgramUsedProperties*) override
        {
            // Allocated under the same memory label that DestroySubProgram frees it with; the two
            // must stay paired.
            return KESTO_NEW(FakeProgram, kMemShader)(std::string(source).find("broken") == std::string::npos);
        }
        void DestroySubProgram(GpuProgram* program) override { KESTO_DELETE(program, kMemShader); }
    };

    // Sets one bit per keyword at its index, the same layout as a keyword set's mask. An empty
    // list gives 0, the variant without keywords.
    uint64_t Mask(std::initializer_list<const char*> names)
    {
        uint64_t mask = 0;
        for (const char* name : names)
            mask |= uint64_t(1) << GetShaderKeywordIndex(name);
        return mask;
    }

    class ShaderProgramTest : public ::testing::Test
    {
    protected:
        void SetUp() override { SetGfxDevice(&m_Device); }
        void TearDown() override
        {
            // One test overwrites the global keyword mask, which would otherwise carry over into
            // later tests.
            GlobalShaderKeywords().Reset();
            SetGfxDevice(nullptr);
        }
        SubProgram* NewSubProgram(const char* source = "ok")
        {
            // The caller owns the result until AddSubProgram takes it; a test that never adds it
            // must delete it.
            return new SubProgram(source, m_Errors);
        }
        VariantDevice m_Device;
        ShaderErrors m_Errors;
    };
}

TEST_F(ShaderProgramTest, TheBestVariantHasTheMostKeywordsOnAndPaysSixteenForEachOneOff)
{
    struct Case { std::vector<uint64_t> variants; uint64_t keywords; int chosen; };
    const uint64_t none = 0, screen = Mask({ "SHADOWS_SCREEN" }), lightmap = Mask({ "LIGHTMAP_ON" });
    const uint64_t lightmapDir = Mask({ "LIGHTMAP_ON", "DIRLIGHTMAP_ON" });
    const Case cases[] = {
        { { none, screen }, screen, 1 },                    // 1 against 0
        { { none, screen }, none, 0 },                      // 0 against -16
        { { lightmap, lightmapDir }, lightmap, 0 },         // 1 against 1 - 16
        { { lightmap, lightmap | screen }, lightmap | screen, 1 },
        { { screen, screen }, screen, 0 },                  // equal scores: the first added
        { { screen, lightmap }, none, 0 },                  // both -16: the first
        { { lightmapDir }, none, 0 },                       // the only one, however bad
    };
    for (const Case& c : cases)
    {
        Program program(int(c.variants.size()));
        for (uint64_t mask : c.variants)
            program.AddSubProgram(NewSubProgram(), mask);
        GlobalShaderKeywords().SetMask(c.keywords);
        // Compares pointers, so on a tie it also tells which of two variants with equal masks was
        // taken.
        EXPECT_EQ(program.GetMatchingSubProgram(GlobalShaderKeywords()), program.GetSubProgram(c.chosen)) << c.keywords;
    }
    // Without variants no index is ever chosen, so the result is null.
    Program empty(0);
    EXPECT_EQ(empty.GetMatchingSubProgram(GlobalShaderKeywords()), nullptr);
}

TEST_F(ShaderProgramTest, TheChoiceIsKeptForAnUnchangedKeywordSet)
{
    Program program(2);
    program.AddSubProgram(NewSubProgram(), 0);
    program.AddSubProgram(NewSubProgram(), Mask({ "SHADOWS_SCREEN" }));
    ShaderKeywordSet keywords(Mask({ "SHADOWS_SCREEN" }));
    // Scores are 0 for the plain variant and 1 for the screen one. The repeated call takes the
    // remembered index.
    EXPECT_EQ(program.GetMatchingSubProgram(keywords), program.GetSubProgram(1));
    EXPECT_EQ(program.GetMatchingSubProgram(keywords), program.GetSubProgram(1));
    // A keyword no variant uses changes the set: chosen again, the same.
    keywords.Enable(GetShaderKeywordIndex("SPOT"));
    EXPECT_EQ(program.GetMatchingSubProgram(keywords), program.GetSubProgram(1));
    keywords.Reset();
    EXPECT_EQ(program.GetMatchingSubProgram(keywords), program.GetSubProgram(0));
    // Variants past the first choice invalidate it.
    program.AddSubProgram(NewSubProgram(), Mask({ "SPOT" }));
    keywords.Enable(GetShaderKeywordIndex("SPOT"));
    // With only SPOT on, the three variants score 0, -16 and 1.
    EXPECT_EQ(program.GetMatchingSubProgram(keywords), program.GetSubProgram(2));
}

TEST_F(ShaderProgramTest, OneFailingVariantFailsTheProgramExceptOnRendererFour)
{
    {
        Program program(2);
        EXPECT_FALSE(program.IsSupported()) << "nothing offered yet";
        program.AddSubProgram(nullptr, 0);
        EXPECT_FALSE(program.IsSupported()) << "null is not an offer";
        program.AddSubProgram(NewSubProgram(), 0);
        EXPECT_TRUE(program.IsSupported());
        // The failure is permanent: the usable variant added before stays, yet the program is no
        // longer supported. The broken one is destroyed, which leaves a count of 1.
        program.AddSubProgram(NewSubProgram("broken"), Mask({ "SPOT" }));
        EXPECT_FALSE(program.IsSupported());
        EXPECT_EQ(program.GetSubProgramCount(), 1);
    }
    // On this renderer the same broken text is stored like any other variant.
    m_Device.SetRendererType(GfxRendererType(4));
    Program kept(2);
    kept.AddSubProgram(NewSubProgram("broken"), 0);
    EXPECT_EQ(kept.GetSubProgramCount(), 1);
}

TEST_F(ShaderProgramTest, ShadowVariantsAreTheDepthScreenAndCubeOnes)
{
    struct Case { const char* keyword; bool shadow; };
    const Case cases[] = { { "SHADOWS_DEPTH", true }, { "SHADOWS_SCREEN", true }, { "SHADOWS_CUBE", true },
        { "SHADOWS_SOFT", false }, { "SHADOWS_NATIVE", false } };
    for (const Case& c : cases)
    {
        Program program(2);
        program.AddSubProgram(NewSubProgram(), 0);
        // The source text is the same for each variant, so the keyword mask alone decides whether
        // it is a shadow variant.
        program.AddSubProgram(NewSubProgram(), Mask({ c.keyword }));
        EXPECT_EQ(program.HasShadowVariants(), c.shadow) << c.keyword;
    }
}

TEST_F(ShaderProgramTest, ParameterSetsAreOneSharedOrOnePerFogVariant)
{
    SubProgram* sub = NewSubProgram();
    EXPECT_EQ(sub->GetParameterSetCount(), 1);
    // With one set, different indices all lead to it, so a caller can pass a fog index without
    // checking the count.
    EXPECT_EQ(&sub->GetParams(0), &sub->GetParams(3));
    sub->SetParameterSetCount(true);
    EXPECT_EQ(sub->GetParameterSetCount(), 4);
    EXPECT_NE(&sub->GetParams(0), &sub->GetParams(3));
    sub->SetParameterSetCount(false);
    EXPECT_EQ(&sub->GetParams(1), &sub->GetParams(2));
    // Never given to a Program, so the test deletes it itself.
    delete sub;
}
