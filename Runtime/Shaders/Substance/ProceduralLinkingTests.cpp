/*
 * Checks how materials are linked into a package: channel layouts, format codes, sharing of linked
 * data, and the result when an input cannot be found. The packing tests build an archive, textures
 * and materials, hand the materials to PackSubstances, then read the outcome from the broken flag,
 * the linked data and the input indices. The layout and format tests call their functions directly
 * and link nothing. One test goes on to generate a texture, which shows that a relinked material
 * takes its new size.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Shaders/Substance/ProceduralLinking.h"
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"

namespace
{
    class ProceduralLinkingTest : public ProceduralTest {};

    // Expected contents of one layout entry apart from its output UID, which is 10 for every case
    // in the table.
    struct Entry { uint32_t channel; float a, b; };
}

TEST_F(ProceduralLinkingTest, ChannelLayoutsByUsageModeTypeAndDeviceFormat)
{
    ProceduralTexture& texture = NewTexture(TestPackage::kCheckerUID, "checker");
    // The layout names its source by selection UID, so all four entries below must report 10.
    texture.SetSelectionUID(10);
    struct Case { int usage; uint32_t useFloats; Entry r, g, b, a; };
    // Usage 3 reads red, green and blue from channel 1 and alpha from channel 0; usages 4 and 0
    // keep the channels in the order 0 to 3. Usage 0 also leaves useFloats off, and its floats
    // stay zero.
    const Case cases[] = {
        { 3, 1, { 1, 1.0f, 0.0f }, { 1, 1.0f, 0.0f }, { 1, 1.0f, 0.0f }, { 0, 0.0f, 1.0f } },
        { 4, 1, { 0, 0.0f, 1.0f }, { 1, 1.0f, 0.0f }, { 2, 0.0f, 1.0f }, { 3, 0.0f, 1.0f } },
        { 0, 0, { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        texture.SetLightmapFormat(c.usage);
        SubstanceChannelLayout layout;
        BuildSubstanceChannelLayout(texture, { &texture }, layout);
        EXPECT_EQ(c.useFloats, layout.useFloats) << c.usage;
        const Entry want[4] = { c.r, c.g, c.b, c.a };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(10u, layout.entries[i].outputUID) << c.usage << " " << i;
            EXPECT_EQ(want[i].channel, layout.entries[i].channel) << c.usage << " " << i;
            EXPECT_EQ(want[i].a, layout.entries[i].a) << c.usage << " " << i;
            EXPECT_EQ(want[i].b, layout.entries[i].b) << c.usage << " " << i;
        }
    }
    // Type 5 takes its alpha from its red channel; an alpha source takes the sibling's channel 0.
    texture.SetLightmapFormat(0);
    texture.SetType(5);
    SubstanceChannelLayout layout;
    BuildSubstanceChannelLayout(texture, { &texture }, layout);
    EXPECT_EQ(0u, layout.entries[3].channel);
    ProceduralTexture& alpha = NewTexture(TestPackage::kFlatUID, "flat");
    // The alpha source set below is matched against this type, so both have to be 7.
    alpha.SetType(7);
    texture.SetType(1);
    texture.SetAlphaSource(7);
    BuildSubstanceChannelLayout(texture, { &texture, &alpha }, layout);
    EXPECT_EQ(TestPackage::kFlatUID, layout.entries[3].outputUID);
    EXPECT_EQ(0u, layout.entries[3].channel);
}

TEST(ProceduralLinking, ShuffleFormatCodes)
{
    // Device formats 4 and 5 stand for those without a code, which must give 0.
    const struct { int device; unsigned code; } cases[] = { { 12, 17 }, { 33, 7 }, { 34, 11 }, { 4, 0 }, { 5, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, GetSubstanceShuffleFormat(c.device)) << c.device;
}

TEST_F(ProceduralLinkingTest, TwoMaterialsOfOneArchivePushItOnceAndShareOneHandle)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& first = NewMaterial(archive, { &checker });
    ProceduralMaterial& second = NewMaterial(archive, { &flat });
    // Both materials have to go into one call, since a link is shared within the batch.
    PackSubstances({ &first, &second });
    ASSERT_FALSE(first.IsBroken());
    ASSERT_FALSE(second.IsBroken());
    ASSERT_NE(nullptr, first.GetKitHandle());
    EXPECT_EQ(first.GetLinkedData(), second.GetLinkedData());
    // The count holds one reference for each material on the link.
    EXPECT_EQ(2, first.GetLinkedData()->userCount);
    EXPECT_FALSE(archive.IsPushed());
    // A package pushed twice would rename the second copy's outputs: both keep their own UIDs.
    EXPECT_NE(checker.GetOutputUID(), flat.GetOutputUID());
    EXPECT_EQ(TestPackage::kCheckerUID, checker.GetSelectionUID());
    EXPECT_EQ(TestPackage::kFlatUID, flat.GetSelectionUID());
    // An index of -1 marks an input that has no counterpart in the linked package.
    for (const SubstanceInput& input : first.GetInputs())
        EXPECT_NE(uint32_t(-1), input.internalIndex) << input.name;
    first.ReleaseLinkedData();
    // The count drops from 2 to 1, so the handle and data stay alive for the second material.
    EXPECT_EQ(1, second.GetLinkedData()->userCount);
}

TEST_F(ProceduralLinkingTest, AMaterialThatKeepsItsLinkInTheArchiveLinksOnce)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    // With this flag the archive keeps the linked bytes under the prototype name, and the material
    // only points at them.
    ProceduralMaterial& material = NewMaterial(archive, { &checker }, kProceduralLoadingGenerate, kProceduralFlagArchiveOwnsLink);
    material.SetPrototypeName(EngineString("proto"));
    PackSubstances({ &material });
    ASSERT_FALSE(material.IsBroken());
    ASSERT_TRUE(archive.HasLinkedData(EngineString("proto")));
    const uint8_t* kept = archive.GetLinkedData(EngineString("proto"));
    EXPECT_EQ(kept, material.GetLinkedData()->data);
    // The count reaches zero and the link record goes, but the flag keeps ReleaseLinkedData from
    // freeing the archive's bytes, so the kept pointer stays valid.
    material.ReleaseLinkedData();
    // Packing again reuses the archive's data; saving under the name again warns and keeps it.
    PackSubstances({ &material });
    ASSERT_NE(nullptr, material.GetLinkedData());
    EXPECT_EQ(kept, material.GetLinkedData()->data);
    // Capture starts after both packs, so the message can only come from the direct save below.
    LogCapture log;
    EXPECT_FALSE(archive.SaveLinkedData(EngineString("proto"), kept, 4));
    EXPECT_TRUE(log.Contains("Trying to save linked substance data to a package that already has it"));
    EXPECT_EQ(kept, archive.GetLinkedData(EngineString("proto")));
}

TEST_F(ProceduralLinkingTest, AnInputThePackageLacksBreaksOnlyItsMaterial)
{
    LogCapture log;
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& good = NewMaterial(archive, { &checker });
    ProceduralMaterial& bad = NewMaterial(archive, { &flat });
    // The package has no input with identifier 99, so the lookup fails for this material while the
    // other one still links.
    bad.GetInputs()[2].internalIdentifier = 99;
    PackSubstances({ &good, &bad });
    EXPECT_FALSE(good.IsBroken());
    EXPECT_NE(nullptr, good.GetKitHandle());
    EXPECT_TRUE(bad.IsBroken());
    EXPECT_EQ(nullptr, bad.GetLinkedData());
    EXPECT_TRUE(log.Contains("Failed to pack substances (SubstanceInputDesc)"));
}

TEST_F(ProceduralLinkingTest, FixedSizeAndSeedLeaveTheLinkedInputsAndSettingTheSizeRelinks)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker }, kProceduralLoadingGenerate, kProceduralFlagConstSizeAndSeed);
    PackSubstances({ &material });
    ASSERT_FALSE(material.IsBroken());
    // Under the flag the size is fixed when the package is linked, so it is no longer an input and
    // has no index.
    EXPECT_EQ(uint32_t(-1), material.GetInputs()[0].internalIndex);
    SubstanceLinkedData* before = material.GetLinkedData();
    SubstanceValue size;
    size.scalar[0] = size.scalar[1] = 3;
    // This call clears the flag, drops the old link and packs again before it returns, so the
    // checks below need no wait.
    material.SetInputValue(EngineString("$outputsize"), size);
    EXPECT_EQ(0u, material.GetFlags() & kProceduralFlagConstSizeAndSeed);
    ASSERT_NE(nullptr, material.GetLinkedData());
    EXPECT_NE(uint32_t(-1), material.GetInputs()[0].internalIndex);
    (void)before;
    System().QueueSubstance(&material);
    System().WaitForSubstance(&material);
    // The size input is an exponent of two: 3 gives 2 to the power 3, which is 8 pixels.
    EXPECT_EQ(8, checker.GetDataWidth());
}

TEST_F(ProceduralLinkingTest, InputsWithoutIdentifiersTakeThemFromThePackage)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    for (uint32_t i = 0; i < material.GetInputs().size(); ++i)
    {
        // A zero identifier means none is known, and the index then says which package input to
        // take it from.
        material.GetInputs()[i].internalIdentifier = 0;
        material.GetInputs()[i].internalIndex = i;
    }
    PackSubstances({ &material });
    ASSERT_FALSE(material.IsBroken());
    EXPECT_EQ(TestPackage::kOutputSizeUID, material.GetInputs()[0].internalIdentifier);
    EXPECT_EQ(TestPackage::kTintUID, material.GetInputs()[2].internalIdentifier);
}
