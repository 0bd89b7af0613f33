/*
 * Checks procedural materials and their output textures against a small package built in memory,
 * with a recording graphics device in place of a real one. A typical test creates an archive, then
 * its outputs, then the material that ties them together, and calls Generate before it looks at
 * pixels, uploads or linked data. The fixture tracks what it creates by instance ID and destroys
 * it in reverse order, so a test that makes or destroys objects itself has to keep that list in
 * step. Rebuild requests are observed through the system's processing queue, uploads through the
 * text of the recorded device calls.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"
#include "Runtime/Utilities/FormatString.h"

namespace
{
    class ProceduralMaterialTest : public ProceduralTest {};
}

// Calls ClampInputValue directly, without generating. Each case carries two components to show
// that the second one stays untouched when the input's type has just one.
TEST_F(ProceduralMaterialTest, ClampingSnapsEnumsRoundsIntegersAndHonoursTheRange)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    SubstanceInput enumInput;
    enumInput.type = kSubstanceKindEnum;
    enumInput.internalType = kSubstanceInputInt;
    enumInput.enumValues = { { 4, "four" }, { 7, "seven" } };
    // Still of the enum kind, but with nothing to snap to: 5 has to come back as 5.
    SubstanceInput noItems = enumInput;
    noItems.enumValues.clear();
    SubstanceInput integer;
    integer.internalType = kSubstanceInputInt;
    // Copies the plain integer input, so the two differ in the clamp flag and range alone. The
    // same 2.6 gives 3 without the range and 2 with it.
    SubstanceInput clamped = integer;
    clamped.flags |= kSubstanceInputClamp;
    clamped.minimum = 0;
    clamped.maximum = 2;
    SubstanceInput floats;
    floats.internalType = kSubstanceInputFloat2;
    floats.flags |= kSubstanceInputClamp;
    floats.minimum = -1;
    floats.maximum = 1;
    SubstanceInput unclampedFloat;
    unclampedFloat.internalType = kSubstanceInputFloat;
    // Among the enum cases, 5 matches no item and becomes 4, while 7.9 has the whole part 7,
    // matches the second item and keeps its fraction. Among the integers, -2.6 gives -3, which
    // shows rounding to the nearest number and not towards zero. In the two-component float case
    // both components are checked against the range: -5 is raised to -1, and 0.25 already fits.
    const struct { const SubstanceInput* input; float in[2]; float out[2]; } cases[] = {
        { &enumInput, { 5.0f, 9.0f }, { 4.0f, 9.0f } },
        { &enumInput, { 7.9f, 9.0f }, { 7.9f, 9.0f } },
        { &noItems, { 5.0f, 9.0f }, { 5.0f, 9.0f } },
        { &integer, { 2.6f, 9.4f }, { 3.0f, 9.4f } },
        { &integer, { -3.0f, 0.0f }, { -3.0f, 0.0f } },
        { &integer, { -2.6f, 0.0f }, { -3.0f, 0.0f } },
        { &clamped, { 2.6f, 0.0f }, { 2.0f, 0.0f } },
        { &clamped, { -3.0f, 0.0f }, { 0.0f, 0.0f } },
        { &floats, { -5.0f, 0.25f }, { -1.0f, 0.25f } },
        { &unclampedFloat, { 2.6f, 0.0f }, { 2.6f, 0.0f } },
    };
    for (const auto& c : cases)
    {
        SubstanceValue value;
        value.scalar[0] = c.in[0];
        value.scalar[1] = c.in[1];
        material.ClampInputValue(*c.input, value);
        EXPECT_FLOAT_EQ(c.out[0], value.scalar[0]) << c.in[0];
        EXPECT_FLOAT_EQ(c.out[1], value.scalar[1]) << c.in[1];
    }
}

TEST_F(ProceduralMaterialTest, CacheSizeSetsTheBudgetStep)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    EXPECT_EQ(4, material.GetProceduralCacheSize());
    // Nothing has been generated yet, so the size has nowhere to go and the step stays at 4.
    material.SetProceduralCacheSize(1);
    EXPECT_EQ(4, material.GetProceduralCacheSize());
    // Generation creates the linked data that stores the cache size.
    Generate(material);
    ASSERT_NE(nullptr, material.GetLinkedData());
    // Sizes 2 and 3 share step 3, and from 4 upwards the step is 0.
    const struct { int size, step; } cases[] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 3 }, { 4, 0 }, { 9, 0 } };
    for (const auto& c : cases)
    {
        material.SetProceduralCacheSize(c.size);
        EXPECT_EQ(c.step, material.GetProceduralCacheSize()) << c.size;
        // The size itself is stored unchanged, 9 included; it is the getter that reduces it to a
        // step.
        EXPECT_EQ(c.size, material.GetLinkedData()->cacheSize);
    }
}

TEST_F(ProceduralMaterialTest, TheTimeInputRebuildsOncePerUpdatePeriod)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    // Gets the first generation out of the way, so that a queued material below can be put down to
    // UpdateTime.
    Generate(material);
    int rebuilds = 0;
    // Counts whether one time step queued the material, then empties the queue. Without that a
    // request would still be seen in the next step and be counted again.
    auto step = [&](float time) {
        material.UpdateTime(time);
        if (System().IsProcessing(&material))
            ++rebuilds;
        System().ClearProcessingQueue();
    };
    // With the default rate of 42 and a last time of 0, the third frame at 0.048 s is the first to
    // lie at least 42 ms on. The next rebuilds come at 0.096 s and 0.144 s, which makes three in
    // nine frames.
    for (int frame = 1; frame <= 9; ++frame)
        step(frame * 0.016f);
    EXPECT_EQ(3, rebuilds);
    rebuilds = 0;
    // Time jumps back from 0.144 s to 0.01 s, as when a clock restarts. That has to rebuild at
    // once; waiting for the old time to be passed again would freeze the animation.
    step(0.01f);
    EXPECT_EQ(1, rebuilds);
    material.SetAnimationUpdateRate(0);
    // Almost five seconds pass, far more than any period used above, yet a rate of 0 queues
    // nothing.
    step(5.0f);
    EXPECT_EQ(1, rebuilds);
}

// The behaviour meant is kProceduralLoadingBakeAndDiscard, whose value is 3.
TEST_F(ProceduralMaterialTest, BehaviourThreeNeverRebuilds)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker }, kProceduralLoadingBakeAndDiscard);
    material.RebuildTextures();
    EXPECT_FALSE(System().IsProcessing(&material));
}

TEST_F(ProceduralMaterialTest, AMaterialWithoutOutputsOrPackageIsBroken)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    // Resolving takes place inside NewMaterial, so the missing outputs are noticed before it
    // returns.
    ProceduralMaterial& empty = NewMaterial(archive, {});
    EXPECT_TRUE(empty.IsBroken());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& orphan = NewMaterial(archive, { &checker });
    orphan.SetSubstancePackage(nullptr);
    // NewMaterial has already resolved the archive; a second pass is needed to take in that the
    // package is gone.
    orphan.ResolveReferences(false);
    EXPECT_TRUE(orphan.IsBroken());
}

// Follows one instance across its first rebuild, from shared outputs to its own.
TEST_F(ProceduralMaterialTest, AnInstanceSharesTheOutputsUntilItsFirstRebuild)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    Generate(material);
    ProceduralMaterial* clone = ProceduralMaterial::Clone(material);
    ASSERT_NE(nullptr, clone);
    // Clone does not go through the fixture, so its result has to be registered by hand to be
    // destroyed in TearDown.
    m_Objects.push_back(clone->GetInstanceID());
    EXPECT_EQ(&checker, clone->GetTextures()[0]);
    EXPECT_NE(0u, clone->GetFlags() & kProceduralFlagClone);
    EXPECT_NE(0u, clone->GetFlags() & kProceduralFlagArchiveOwnsLink);
    // The new textures are in place as soon as this call returns; just their pixels follow later,
    // from the queue.
    clone->RebuildTextures();
    EXPECT_EQ(0u, clone->GetFlags() & kProceduralFlagClone);
    ProceduralTexture* own = clone->GetTextures()[0];
    ASSERT_NE(nullptr, own);
    // TearDown walks the list backwards, so an ID at the front goes last. The instance is thus
    // destroyed before the texture it uses.
    m_Objects.insert(m_Objects.begin(), own->GetInstanceID());
    EXPECT_NE(&checker, own);
    // The copied UID is what ties the new texture to the same output of the package.
    EXPECT_EQ(checker.GetPackageUID(), own->GetPackageUID());
    EXPECT_STREQ("checker", own->GetName());
    // RebuildTextures has merely queued the work. Without this wait the check below would depend
    // on timing.
    System().WaitForSubstance(clone);
    EXPECT_TRUE(own->HasBeenGenerated());
}

TEST_F(ProceduralMaterialTest, TheMaterialRoundTripsItsFieldsAndReadingMarksInputsForReapply)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker }, kProceduralLoadingCache,
        kProceduralFlagReadCleared | kProceduralFlagReadable);
    // A single byte away from the start, so that a hash that is not transferred, or is shifted,
    // gets noticed.
    material.GetHash().bytes[3] = 9;
    material.GetInputs()[2].flags = kSubstanceInputCached;
    material.GetInputs()[2].enumValues = { { 1, "one" } };
    const dynamic_array<uint8_t> bytes = WriteObject(material);
    // Created without outputs, hence broken, and with three inputs of its own. The checks below
    // therefore also prove that reading replaces flags and lists: the flags hold no broken bit,
    // and there are three inputs, not six.
    ProceduralMaterial& copy = NewMaterial(archive, {});
    ReadObjectFrom(copy, bytes);
    EXPECT_EQ(kProceduralLoadingCache, copy.GetLoadingBehavior());
    EXPECT_EQ(uint32_t(kProceduralFlagReadable), copy.GetFlags());
    EXPECT_EQ(9, copy.GetHash().bytes[3]);
    ASSERT_EQ(3u, copy.GetInputs().size());
    // The cached mark was written, but what comes back is the request to apply the value again.
    EXPECT_EQ(uint32_t(kSubstanceInputReapply), copy.GetInputs()[2].flags);
    EXPECT_EQ("one", copy.GetInputs()[2].enumValues[0].text);
    EXPECT_EQ(material.GetInputs()[0].alteredTexturesUID, copy.GetInputs()[0].alteredTexturesUID);
    // The test never sets a prototype name. What comes back equals the object name given by
    // NewMaterial.
    EXPECT_EQ(EngineString("Test Procedural"), copy.GetPrototypeName());
    EXPECT_EQ(1u, copy.GetTexturePPtrs().size());
}

TEST_F(ProceduralMaterialTest, ATextureShowsAPlaceholderThenBakedPixelsAndReadsFormatsAboveRawAsCompressed)
{
    ProceduralTexture& texture = NewTexture(TestPackage::kCheckerUID, "checker");
    texture.AwakeAfterLoad(2);
    EXPECT_EQ(ProceduralTexture::kPlaceholder, texture.GetState());
    std::vector<std::string> uploads = m_Device.CallsStartingWith("UploadTexture2D");
    ASSERT_EQ(1u, uploads.size());
    EXPECT_EQ(FormatString("UploadTexture2D %u 2 4 1 1 5 1 1 0 0", texture.GetTextureID()).c_str(), uploads[0]);

    // Two by two pixels of 4 bytes each make the 16 bytes.
    const uint8_t pixels[16] = {};
    TextureParameters parameters;
    parameters.width = parameters.height = 2;
    parameters.mipLevels = 1;
    parameters.textureFormat = 4;
    texture.SetBakedData(pixels, sizeof(pixels), parameters);
    texture.SetFormat(7);
    EXPECT_EQ(ProceduralTexture::kFormatCompressed, texture.GetFormat());
    texture.SetFormat(ProceduralTexture::kFormatRaw);
    dynamic_array<uint8_t> bytes = WriteObject(texture);
    // Starts with UID 0, so the UIDs compared below can have come from the bytes alone.
    ProceduralTexture& copy = NewTexture(0, "copy");
    ReadObjectFrom(copy, bytes);
    // Puts the package UID in the upper and the output UID in the lower 32 bits, which compares
    // both at once.
    EXPECT_EQ(uint64_t(TestPackage::kCheckerUID) << 32 | TestPackage::kCheckerUID, uint64_t(copy.GetPackageUID()) << 32 | copy.GetOutputUID());
    EXPECT_EQ(16u, copy.GetBakedData().size());
    // Waking uploads the baked pixels and then drops them from memory, while the size stays known.
    copy.AwakeAfterLoad(2);
    EXPECT_EQ(ProceduralTexture::kBaked, copy.GetState());
    EXPECT_TRUE(copy.GetBakedData().empty());
    EXPECT_EQ(2, copy.GetDataWidth());

    // Format 7 in a file reads back as compressed.
    texture.SetFormat(ProceduralTexture::kFormatRaw);
    // This texture has not been woken since SetBakedData, so its 16 bytes are still there to be
    // written. The offset below counts on them.
    bytes = WriteObject(texture);
    // From the end: colour space, usage mode, baked parameters, 16 baked bytes and their count,
    // the sampler settings, then Format.
    const size_t formatAt = bytes.size() - 4 - 4 - 16 - (4 + 16) - 16 - 4;
    int32_t stored;
    memcpy(&stored, bytes.data() + formatAt, 4);
    // Guards the offset. If a field is added behind Format, the test stops here and does not patch
    // some other value.
    ASSERT_EQ(1, stored);
    stored = 7;
    // Patching the bytes goes round SetFormat, so this covers the reading path by itself.
    memcpy(bytes.data() + formatAt, &stored, 4);
    ReadObjectFrom(copy, bytes);
    EXPECT_EQ(ProceduralTexture::kFormatCompressed, copy.GetFormat());
    EXPECT_EQ(33, copy.GetDeviceFormat());
}

TEST_F(ProceduralMaterialTest, GetPixels32WarnsForCompressedOrUnreadableOutputsAndClipsItsBlock)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    ColorRGBA32 out[4];
    {
        LogCapture log;
        EXPECT_FALSE(checker.GetPixels32(0, 0, 2, 2, out, 4));
        EXPECT_TRUE(log.Contains("The isReadable property of Substance Test Procedural should be set to true"));
        checker.SetFormat(ProceduralTexture::kFormatCompressed);
        // Fills the output with a known value to show that a refused call writes nothing.
        memset(out, 7, sizeof(out));
        EXPECT_FALSE(checker.GetPixels32(0, 0, 2, 2, out, 4));
        EXPECT_TRUE(log.Contains("Substance Test Procedural should be set to RAW in order to use GetPixels32"));
        EXPECT_EQ(7, out[0].r);
        // Back to raw, since the pixel checks further down need a format that GetPixels32 accepts.
        checker.SetFormat(ProceduralTexture::kFormatRaw);
    }
    // Has to come before Generate, which then leaves a copy of the pixels in the output's baked
    // data.
    material.AddFlags(kProceduralFlagReadable);
    Generate(material);
    // The size input 2,2 yields 4 x 4 pixels, and at 4 bytes each that makes 64: the copy holds
    // the first level alone.
    ASSERT_EQ(64u, checker.GetBakedData().size());
    // The checker has 2 x 2 cells on 4 x 4 pixels, so this block covers exactly one cell and its
    // first and last pixel have the same colour.
    EXPECT_TRUE(checker.GetPixels32(0, 0, 2, 2, out, 4));
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), out[0]);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), out[3]);
    // A block reaching past the copy writes only its inside part and never past the output.
    ColorRGBA32 block[9];
    memset(block, 1, sizeof(block));
    EXPECT_TRUE(checker.GetPixels32(3, 3, 3, 3, block, 9));
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), block[0]);
    // Of the block from 3 to 5 only pixel 3,3 lies inside the image. The next entry keeps the fill
    // value 1.
    EXPECT_EQ(1, block[1].r);
    // Asks for two pixels with room for one; the count limits what is written. Pixel 2,0 lies in
    // the neighbouring cell and so has the other colour.
    EXPECT_TRUE(checker.GetPixels32(2, 0, 2, 1, block, 1));
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), block[0]);
    // A block that starts at the far edge, or that ends before 0 as from -5 with width 2, shares
    // no pixel with the image and is refused.
    EXPECT_FALSE(checker.GetPixels32(4, 4, 2, 2, block, 4));
    EXPECT_FALSE(checker.GetPixels32(-5, 0, 2, 2, block, 4));
}

TEST_F(ProceduralMaterialTest, AResultOfTheSameLayoutUpdatesTheTextureInPlace)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &flat });
    Generate(material);
    // Tint feeds the flat output, so a new value makes it differ while size and format stay the
    // same.
    material.SetProceduralVector(EngineString("tint"), ColorRGBA(1, 1, 1, 1));
    material.RebuildTexturesImmediately();
    const std::vector<std::string> uploads = m_Device.CallsStartingWith("UploadTexture2D");
    // The texture is never woken here, so no placeholder upload joins the two. Each has 64 + 16 +
    // 4 bytes for its three levels and 4 more, which gives 88.
    ASSERT_EQ(2u, uploads.size());
    // Texture, dimension, bytes (three levels and one more), 4 x 4, RGBA32, 3 levels, new storage.
    EXPECT_EQ(FormatString("UploadTexture2D %u 2 88 4 4 4 3 1 0 0", flat.GetTextureID()).c_str(), uploads[0]);
    // Matches the first call except for the storage field, now 0: the existing texture is filled
    // again.
    EXPECT_EQ(FormatString("UploadTexture2D %u 2 88 4 4 4 3 0 0 0", flat.GetTextureID()).c_str(), uploads[1]);
}

TEST_F(ProceduralMaterialTest, AnImageInputWithoutATextureIsWhiteAndSixteenBitRequestsWiden)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralMaterial& material = NewMaterial(archive, { &checker });
    SubstanceInput image;
    image.name = "image";
    image.type = kSubstanceKindTexture;
    image.internalType = kSubstanceInputImage;
    // The kit asks by this index and not by list position; the input stands fourth in the list.
    image.internalIndex = 5;
    material.GetInputs().push_back(image);
    // The input was added after NewMaterial had resolved. This second pass creates the record that
    // ApplyTextureInput needs.
    material.ResolveReferences(false);
    ASSERT_EQ(1u, material.GetTextureInputs().size());

    SubstanceTextureInput request = {};
    request.requestWidth = 4;
    request.requestHeight = 2;
    request.requestFormat = kSubstancePixelRGB16;
    ApplyTextureInput(material, 5, request);
    ASSERT_NE(nullptr, request.texture.buffer);
    EXPECT_EQ(4, request.texture.level0Width);
    const uint16_t* wide = static_cast<const uint16_t*>(request.texture.buffer);
    // Four by two pixels with three channels make 24 values. White has to be 65535 in 16 bits;
    // moving 255 up by eight bits would give just 65280.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(65535, wide[i]) << i;

    // Asks the same input again with another size and format, so the answer has to follow the
    // request and not the earlier image.
    SubstanceTextureInput rgba = {};
    rgba.requestWidth = rgba.requestHeight = 2;
    rgba.requestFormat = kSubstancePixelRGBA8;
    ApplyTextureInput(material, 5, rgba);
    const uint8_t* bytes = static_cast<const uint8_t*>(rgba.texture.buffer);
    ASSERT_NE(nullptr, bytes);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(255, bytes[i]) << i;

    LogCapture log;
    SubstanceTextureInput odd = {};
    odd.requestWidth = odd.requestHeight = 2;
    // MapSubstanceInputFormat has no entry for this code, which leads to the message about the
    // format.
    odd.requestFormat = 3;
    ApplyTextureInput(material, 5, odd);
    EXPECT_TRUE(log.Contains("Failed to push Substance texture input : unsupported format"));
    ApplyTextureInput(material, 6, rgba);
    EXPECT_TRUE(log.Contains("Failed to push Substance texture input"));
}

TEST(ProceduralInputFormats, KitCodesMapToEngineFormats)
{
    // Codes 16 and 24 are the 16-bit forms of 0 and 8: same engine format, with the wide flag set.
    // The rule does not extend to 17, which has a format of its own and is not wide.
    const struct { int kit, engine; bool wide, known; } cases[] = {
        { 0, 4, false, true }, { 1, 10, false, true }, { 8, 3, false, true }, { 9, 11, false, true },
        { 12, 1, false, true }, { 16, 4, true, true }, { 17, 12, false, true }, { 24, 3, true, true }, { 2, 0, false, false },
    };
    for (const auto& c : cases)
    {
        int engine = 0;
        bool wide = false;
        EXPECT_EQ(c.known, MapSubstanceInputFormat(c.kit, engine, wide)) << c.kit;
        // For an unknown code just the return value counts; the two outputs are not to be relied
        // on.
        if (c.known)
        {
            EXPECT_EQ(c.engine, engine) << c.kit;
            EXPECT_EQ(c.wide, wide) << c.kit;
        }
    }
}

TEST_F(ProceduralMaterialTest, OutputsAndMaterialsForgetEachOtherWhicheverGoesFirst)
{
    SubstanceArchive& archive = NewArchive(TestPackage::Build());
    ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
    ProceduralTexture& flat = NewTexture(TestPackage::kFlatUID, "flat");
    ProceduralMaterial& material = NewMaterial(archive, { &checker, &flat });
    Generate(material);
    // The ID has to be read while the object is still alive, so the entry is removed before
    // Destroy.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), checker.GetInstanceID()));
    Destroy(&checker);
    ASSERT_EQ(1u, material.GetTextures().size());
    EXPECT_EQ(&flat, material.GetTextures()[0]);
    // One output is left, yet the loss of the other is enough to make the material unusable.
    EXPECT_TRUE(material.IsBroken());
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), material.GetInstanceID()));
    Destroy(&material);
    // The remaining output must not keep a pointer to the destroyed material.
    EXPECT_EQ(nullptr, flat.GetSubstanceMaterial());
}
