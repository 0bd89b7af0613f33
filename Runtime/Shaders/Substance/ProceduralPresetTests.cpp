/*
 * Checks the preset text in both directions: the exact characters written, the values taken over
 * when it is read, and the lines the reader passes over. The tests share a material with four
 * inputs, of which the image carries no number and so appears with an empty value. The attribute
 * parser is tested by itself, without the fixture, because it works on plain strings.
 */
#include <gtest/gtest.h>
#include "Runtime/Shaders/Substance/ProceduralPresets.h"
#include "Runtime/Shaders/Substance/ProceduralTestSupport.h"

namespace
{
    class ProceduralPresetTest : public ProceduralTest
    {
    protected:
        // Each call builds its own archive, texture and material, so a test can hold two that do
        // not affect each other. Seed and tint are moved off their initial values to make them
        // recognisable in the text.
        ProceduralMaterial& NewPresetMaterial()
        {
            SubstanceArchive& archive = NewArchive(TestPackage::Build());
            ProceduralTexture& checker = NewTexture(TestPackage::kCheckerUID, "checker");
            ProceduralMaterial& material = NewMaterial(archive, { &checker });
            SubstanceInput image;
            image.name = "image";
            image.internalType = kSubstanceInputImage;
            image.internalIdentifier = 7;
            material.GetInputs().push_back(image);
            material.GetInputs()[2].value.scalar[0] = 0.25f;
            material.GetInputs()[1].value.scalar[0] = -3.0f;
            return material;
        }
    };
}

// Pins spaces, attribute order and number format. Integer inputs appear without decimals, as in
// 2,2 and -3, and float inputs with six.
TEST_F(ProceduralPresetTest, TheWriterEmitsItsFixedLayout)
{
    ProceduralMaterial& material = NewPresetMaterial();
    EXPECT_EQ(EngineString(
        "<sbspresets formatversion=\"1.0\" count=\"1\">\n"
        " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n"
        " <presetinput identifier=\"$outputsize\" uid=\"1\" type=\"8\" value=\"2,2\"/>\n"
        " <presetinput identifier=\"$randomseed\" uid=\"2\" type=\"4\" value=\"-3\"/>\n"
        " <presetinput identifier=\"tint\" uid=\"3\" type=\"3\" value=\"0.250000,1.000000,0.000000,1.000000\"/>\n"
        " <presetinput identifier=\"image\" uid=\"7\" type=\"5\" value=\"\"/>\n"
        " </sbspreset>\n"
        "</sbspresets>\n"), material.GetPresetString());
}

TEST_F(ProceduralPresetTest, AnOwnPresetReadBackSetsTheValuesExceptSizeAndImages)
{
    ProceduralMaterial& material = NewPresetMaterial();
    const EngineString preset = material.GetPresetString();
    ProceduralMaterial& other = NewPresetMaterial();
    // All three values are changed first, so that a value taken from the preset can be told from
    // one that was simply left.
    other.GetInputs()[0].value.scalar[0] = 5;
    other.GetInputs()[1].value.scalar[0] = 9;
    other.GetInputs()[2].value.scalar[0] = 0.75f;
    ASSERT_TRUE(other.SetPresetString(preset));
    // Stays at 5 although the preset says 2, because the reader passes over the output size.
    EXPECT_EQ(5.0f, other.GetInputs()[0].value.scalar[0]);
    EXPECT_EQ(-3.0f, other.GetInputs()[1].value.scalar[0]);
    EXPECT_EQ(0.25f, other.GetInputs()[2].value.scalar[0]);
    // One rebuild was requested.
    EXPECT_TRUE(System().IsProcessing(&other));
}

TEST_F(ProceduralPresetTest, TheReaderSkipsWhatItCannotUseAndRefusesOtherVersions)
{
    ProceduralMaterial& material = NewPresetMaterial();
    EXPECT_FALSE(material.SetPresetString(EngineString("<sbspresets formatversion=\"2.0\">\n"
        " <presetinput identifier=\"$randomseed\" uid=\"2\" type=\"4\" value=\"8\"/>\n")));
    // The refused text held a valid line for the seed with value 8, so -3 proves that the version
    // is checked before any line is used.
    EXPECT_EQ(-3.0f, material.GetInputs()[1].value.scalar[0]);
    // A missing component, a wrong type and an unknown name are skipped; the text may end early.
    EXPECT_TRUE(material.SetPresetString(EngineString("<sbspresets formatversion=\"1.0\" count=\"1\">\n"
        " <presetinput identifier=\"tint\" uid=\"3\" type=\"3\" value=\"1,1,1\"/>\n"
        " <presetinput identifier=\"$randomseed\" uid=\"2\" type=\"3\" value=\"4\"/>\n"
        " <presetinput identifier=\"nothing\" uid=\"2\" type=\"4\" value=\"4\"/>\n"
        " <presetinput identifier=\"$randomseed\" uid=\"2\" type=\"4\" value=\"6\"/>")));
    // The tint line had three of four components, so not even the first one was taken.
    EXPECT_EQ(0.25f, material.GetInputs()[2].value.scalar[0]);
    // The last line has no line break and still counts. The line of type 3 before it was dropped
    // because the seed is of type 4.
    EXPECT_EQ(6.0f, material.GetInputs()[1].value.scalar[0]);
    // Reading stops at the preset's end.
    EXPECT_TRUE(material.SetPresetString(EngineString("<sbspresets formatversion=\"1.0\" count=\"1\">\n"
        " </sbspreset>\n"
        " <presetinput identifier=\"$randomseed\" uid=\"2\" type=\"4\" value=\"1\"/>\n")));
    EXPECT_EQ(6.0f, material.GetInputs()[1].value.scalar[0]);
}

TEST(ProceduralPresetAttribute, KeysValuesAndEmptyPieces)
{
    std::vector<EngineString> values;
    // An empty piece between commas counts, but one after the last comma does not. A value without
    // quotes gives 0, while a missing closing quote lets the value run to the end of the line.
    const struct { const char* line; const char* key; int count; } cases[] = {
        { "<x value=\"1,2,3\"/>", "value", 3 },
        { "<x value=\"1,,3\"/>", "value", 3 },
        { "<x value=\"1,2,\"/>", "value", 2 },
        { "<x value=\"\"/>", "value", 0 },
        { "<x value=1/>", "value", 0 },
        { "<x other=\"1\"/>", "value", 0 },
        { "<x value=\"4,5", "value", 2 },
        // The key is found anywhere: inside an identifier too.
        { "<x identifier=\"mytype=\"9\" type=\"4\"", "type", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.count, ParsePresetAttribute(values, c.key, EngineString(c.line))) << c.line;
    // The first "type" sits inside "mytype" and is followed by an equals sign and a quote, so it
    // wins over the real attribute and yields 9, not 4.
    ParsePresetAttribute(values, "type", EngineString("<x identifier=\"mytype=\"9\" type=\"4\""));
    ASSERT_EQ(1u, values.size());
    EXPECT_EQ(EngineString("9"), values[0]);
}
