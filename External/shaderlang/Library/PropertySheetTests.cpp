/*
 * Checks the property sheet, its texture environments and the lookups that draws make through
 * them. Tests build sheets with NewSheet, bind textures that live on the stack and read the
 * results back as vectors, binding records or recorded device calls. The later tests also write to
 * the global sheet and to the device's built-in values, which exist outside any one sheet, so
 * several of them unbind or reset what they set there. Expected numbers are chosen so that a value
 * shows which source it came from.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderLangTestSupport.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Graphics/DefaultTextures.h"

using namespace ShaderLang;

namespace
{
    class PropertySheetTest : public ShaderLangTest
    {
    protected:
        // The fixture keeps the pointer and gives up the reference in TearDown, so a test must not
        // release a sheet it got here.
        PropertySheet* NewSheet() { return m_Sheets.emplace_back(new PropertySheet()); }
        void TearDown() override
        {
            // Sheets go before the base fixture is torn down, while the set-up they were made
            // under still stands.
            for (PropertySheet* sheet : m_Sheets)
                sheet->Release();
            ShaderLangTest::TearDown();
        }
        std::vector<PropertySheet*> m_Sheets;
    };

    // The -9 vector marks a missing property, which a zero vector could not, as zero is a valid
    // stored value.
    Vector4f VectorOf(const PropertySheet& sheet, const char* name)
    {
        const Vector4f* v = sheet.FindVector(ShaderPropertyID(name));
        return v != nullptr ? *v : Vector4f(-9, -9, -9, -9);
    }
}

TEST_F(PropertySheetTest, TextureEntriesBringTilingAndTexelSizeVectors)
{
    PropertySheet& sheet = *NewSheet();
    // Set before the texture entry exists, to show that creating the entry keeps a tiling vector
    // already there.
    sheet.SetVector(ShaderPropertyID("SheetKept_ST"), Vector4f(3, 3, 3, 3));
    sheet.GetOrCreateTexEnv(ShaderPropertyID("SheetNew"));
    sheet.GetOrCreateTexEnv(ShaderPropertyID("SheetKept"));
    EXPECT_EQ(VectorOf(sheet, "SheetNew_ST"), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(VectorOf(sheet, "SheetNew_TexelSize"), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(VectorOf(sheet, "SheetKept_ST"), Vector4f(3, 3, 3, 3));

    TestTexture texture(4, 8);
    sheet.SetTexture(ShaderPropertyID("SheetKept"), &texture);
    // Binding, unlike creating the entry, does replace the earlier (3, 3, 3, 3) with the
    // environment's own tiling.
    EXPECT_EQ(VectorOf(sheet, "SheetKept_ST"), Vector4f(1, 1, 0, 0));
    // For 4x8 the texel size is 1/4, 1/8, then the plain width and height.
    EXPECT_EQ(VectorOf(sheet, "SheetKept_TexelSize"), Vector4f(0.25f, 0.125f, 4, 8));
    sheet.SetTextureScale(ShaderPropertyID("SheetKept"), 2, 3);
    sheet.SetTextureOffset(ShaderPropertyID("SheetKept"), 0.5f, 0);
    // Scale and offset are set by separate calls and share one vector, so neither call may disturb
    // the other's half.
    EXPECT_EQ(VectorOf(sheet, "SheetKept_ST"), Vector4f(2, 3, 0.5f, 0));
    sheet.SetTexture(ShaderPropertyID("SheetKept"), nullptr);
    EXPECT_EQ(VectorOf(sheet, "SheetKept_TexelSize"), Vector4f(1, 1, 1, 1));
}

// A texture of the wrong kind is reported but still bound, so the last check expects the cube's id
// on an environment declared 2D.
TEST_F(PropertySheetTest, MismatchedDimensionLogsBothErrorsAndStaysBound)
{
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_DimTex");
    sheet.InitTexEnvEntry(name, new TexEnv("", "white", kTexDim2D, kTexGenDisabled), nullptr);
    // The texture dies at the end of the test body, before TearDown releases the sheet, so its
    // destruction has to drop the binding.
    TestTexture cube(4, 4, kTexDimCUBE);
    LogCapture log;
    TexEnv* env = sheet.SetTexture(name, &cube);
    ASSERT_EQ(log.entries().size(), 2u);
    // The first message lacks the property name and the second carries it; the order is part of
    // the check.
    EXPECT_EQ(log.entries()[0], "Error assigning cubemap texture to 2D texture property: Dimensions must match");
    EXPECT_EQ(log.entries()[1], "Error assigning cubemap texture to 2D texture property '_DimTex': Dimensions must match");
    EXPECT_EQ(env->GetTextureID(), cube.GetTextureID());

    // Emptied so that the final check sees just what the next binding logs.
    log.clear();
    // An environment declared with kTexDimAny accepts the cube without a message.
    sheet.InitTexEnvEntry(ShaderPropertyID("_AnyTex"), new TexEnv("", "", kTexDimAny, kTexGenDisabled), nullptr);
    sheet.SetTexture(ShaderPropertyID("_AnyTex"), &cube);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PropertySheetTest, FloatBlocksAreOverwrittenInPlaceUntilTheyGrow)
{
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_Block");
    float sixteen[16];
    // Every element equals its index, so a leftover value tells which slot it came from.
    for (int i = 0; i < 16; ++i)
        sixteen[i] = float(i);
    const float four[4] = { 9, 9, 9, 9 };
    sheet.SetMatrix(name, 16, sixteen);
    sheet.SetMatrix(name, 4, four);
    int count = 0;
    const float* block = sheet.GetMatrix(name, &count);
    EXPECT_EQ(count, 4);
    // Four floats fit in the block of sixteen, so the storage does not grow.
    EXPECT_EQ(sheet.GetFloatStorage().size(), 16u);
    EXPECT_EQ(block[3], 9.0f);
    // Element 4 lies past the new count and still holds the old 4, as the shorter write touched
    // just the first four.
    EXPECT_EQ(block[4], 4.0f);
    // The block now counts 4, so sixteen floats no longer fit, although sixteen were once reserved
    // there. A new block is appended at offset 16 and the storage becomes 32.
    sheet.SetMatrix(name, 16, sixteen);
    // Fetched again because growing the storage may have moved it, which would leave the earlier
    // pointer dangling.
    block = sheet.GetMatrix(name, &count);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(sheet.GetFloatStorage().size(), 32u);
    EXPECT_EQ(block - sheet.GetFloatStorage().data(), 16);
    EXPECT_EQ(sheet.GetMatrix(ShaderPropertyID("_NoBlock"), &count), nullptr);
}

TEST_F(PropertySheetTest, ComponentsLerpAndPresence)
{
    PropertySheet& sheet = *NewSheet();
    sheet.SetVectorComponent(ShaderPropertyID("_Comp"), 2, 5);
    EXPECT_EQ(VectorOf(sheet, "_Comp"), Vector4f(0, 0, 5, 0));
    EXPECT_TRUE(sheet.SetVector(ShaderPropertyID("_Fresh"), Vector4f(1, 2, 3, 4)));
    // The name exists by now, so the result is false even though the value changes.
    EXPECT_FALSE(sheet.SetVector(ShaderPropertyID("_Fresh"), Vector4f(1, 2, 3, 5)));

    PropertySheet& from = *NewSheet();
    PropertySheet& to = *NewSheet();
    from.SetFloat(ShaderPropertyID("_F"), 2);
    from.SetVector(ShaderPropertyID("_V"), Vector4f(4, 4, 4, 4));
    to.SetVector(ShaderPropertyID("_V"), Vector4f(8, 0, 4, 4));
    to.SetFloat(ShaderPropertyID("_OnlyInTo"), 1);
    sheet.LerpProperties(from, to, 0.25f);
    // The float is missing in the second sheet and counts as 0: 2 + (0 - 2) * 0.25 = 1.5.
    EXPECT_FLOAT_EQ(*sheet.FindFloat(ShaderPropertyID("_F")), 1.5f);
    // x is 4 + (8 - 4) * 0.25 = 5 and y is 4 + (0 - 4) * 0.25 = 3; equal components stay as they
    // are.
    EXPECT_EQ(VectorOf(sheet, "_V"), Vector4f(5, 3, 4, 4));
    // Names found just in the second sheet are not created in the result.
    EXPECT_FALSE(sheet.HasProperty(ShaderPropertyID("_OnlyInTo")));

    sheet.MarkColorProperty(ShaderPropertyID("_OnlyColor"));
    EXPECT_TRUE(sheet.IsColorProperty(ShaderPropertyID("_OnlyColor")));
    EXPECT_FALSE(sheet.HasProperty(ShaderPropertyID("_OnlyColor")));
    // Read before any buffer is set: the pointer is valid and shows 0.
    EXPECT_EQ(*sheet.GetBuffer(ShaderPropertyID("_Buf")), 0);
    sheet.SetBuffer(ShaderPropertyID("_Buf"), 7);
    EXPECT_TRUE(sheet.HasProperty(ShaderPropertyID("_Buf")));
}

TEST_F(PropertySheetTest, TilingNearOneKeepsIdentityAndOnlyResetRestoresIt)
{
    TexEnv env;
    // Differs from 1 by about five ten-millionths, a difference a float can hold, so reading
    // exactly 1 proves that the setter snaps it.
    env.SetTextureScale(1.0000005f, 1);
    EXPECT_EQ(env.GetScaleX(), 1.0f);
    EXPECT_TRUE(env.IsIdentity());
    env.SetTextureScale(2, 2);
    EXPECT_FALSE(env.IsIdentity());
    EXPECT_EQ(env.GetMatrix()[0], 2.0f);
    // The matrix returns to unit scale but the identity flag stays off, since the setter does not
    // turn it back on; ResetTextureTransform does.
    env.SetTextureScale(1, 1);
    EXPECT_EQ(env.GetMatrix()[5], 1.0f);
    EXPECT_FALSE(env.IsIdentity());
    // Component 3 is the y offset, stored in element 13 of the matrix; the scales sit in elements
    // 0 and 5.
    env.SetTextureScaleOffsetComponent(3, 0.25f);
    EXPECT_EQ(env.GetMatrix()[13], 0.25f);
    env.ResetTextureTransform();
    EXPECT_TRUE(env.IsIdentity());
    EXPECT_EQ(env.GetOffsetY(), 0.0f);
}

TEST_F(PropertySheetTest, CopiesShareTextureRegistrationsAndDestroyedTexturesLeaveNoBinding)
{
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_CopyTex");
    {
        // The inner scope destroys this texture while the sheet still has it bound.
        TestTexture texture(2, 2);
        sheet.SetTexture(name, &texture);
        sheet.SetTextureScale(name, 2, 2);
        PropertySheet* copy = new PropertySheet(sheet);
        // One user is the sheet's environment, the other the copy's, so copying registers a second
        // environment instead of sharing the first.
        ASSERT_EQ(texture.GetTexEnvUsers().size(), 2u);
        EXPECT_EQ(copy->GetTexEnv(name)->GetRegisteredTexture(), &texture);
        // The copied environment has to name the copy as owner, or later changes would reach the
        // wrong sheet.
        EXPECT_EQ(copy->GetTexEnv(name)->GetOwner(), copy);
        EXPECT_EQ(VectorOf(*copy, "_CopyTex_ST"), Vector4f(2, 2, 0, 0));
        // Drops the last reference; the copy's environment must leave the texture's user list as
        // it is destroyed.
        copy->Release();
        ASSERT_EQ(texture.GetTexEnvUsers().size(), 1u);
        EXPECT_EQ(texture.GetTexEnvUsers()[0], sheet.GetTexEnv(name));
        // The index is the environment's place in the texture's user list, so it has to match the
        // entry left at 0.
        EXPECT_EQ(sheet.GetTexEnv(name)->GetRegistrationIndex(), 0);
    }
    // The texture went while bound: nothing points at it any more, and rebinding works.
    EXPECT_EQ(sheet.GetTexEnv(name)->GetRegisteredTexture(), nullptr);
    TestTexture other(2, 2);
    sheet.SetTexture(name, &other);
    EXPECT_EQ(sheet.GetTexEnv(name)->GetRegisteredTexture(), &other);
    sheet.SetTexture(name, nullptr);
    EXPECT_TRUE(other.GetTexEnvUsers().empty());
}

TEST_F(PropertySheetTest, TextureSettingsReachBoundEnvironments)
{
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_UVTex");
    TestTexture texture(2, 2);
    sheet.SetTexture(name, &texture);
    sheet.SetTextureScale(name, 2, 1);
    texture.SetUVScale(0.5f, 1);
    // Tiling 2 times UV scale 0.5 gives 1, so the sheet's vector follows the texture without a new
    // SetTexture call.
    EXPECT_EQ(VectorOf(sheet, "_UVTex_ST"), Vector4f(1, 1, 0, 0));
    texture.SetMipBias(-0.5f);
    texture.NotifyMipBiasChanged();
    EXPECT_EQ(sheet.GetTexEnv(name)->GetMipBias(), -0.5f);
}

TEST_F(PropertySheetTest, NoTextureShowsTheBuiltinDefault)
{
    TexEnv* white = GetBuiltinTexEnv(0);
    ASSERT_NE(white, nullptr);
    // Gives the built-in white environment a recognisable id to look for below.
    white->SetRawTexture(77, 1, 1);
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_Defaulted");
    TexEnv* env = sheet.InitTexEnvEntry(name, new TexEnv("", "white", kTexDim2D, kTexGenDisabled), nullptr).texEnv;
    sheet.SetTexture(name, nullptr);
    // The environment's own id stays 0; the default appears just in the effective id and in the
    // binding record.
    EXPECT_EQ(env->GetTextureID(), 0u);
    EXPECT_EQ(env->GetEffectiveTextureID(), 77u);
    EXPECT_EQ(env->GetUVScaleX(), 1.0f);
    EXPECT_EQ(env->GetMipBias(), 0.0f);
    // The draw binds the default as the declared kind, not as a texture of no dimension.
    TexEnvData data;
    env->PrepareData(name.index, &sheet, data);
    EXPECT_EQ(data.textureID, 77u);
    EXPECT_EQ(data.GetDimension(), kTexDim2D);
    // Uses the same default name under a cube declaration, to show that the record's dimension
    // follows the declaration and not the default texture.
    TexEnv* cube = sheet.InitTexEnvEntry(ShaderPropertyID("_DefaultedCube"), new TexEnv("", "white", kTexDimCUBE, kTexGenDisabled), nullptr).texEnv;
    sheet.SetTexture(ShaderPropertyID("_DefaultedCube"), nullptr);
    cube->PrepareData(0, &sheet, data);
    EXPECT_EQ(data.GetDimension(), kTexDimCUBE);
}

TEST_F(PropertySheetTest, BindingRecordsCarryDefaultsAndUVScale)
{
    SetDefaultTextureForDimension(kTexDim2D, 5);
    TexEnv unbound("", "", kTexDim2D, kTexGenDisabled);
    TexEnvData data;
    // With no texture and no sheet, the record takes the id registered for the environment's
    // dimension.
    unbound.PrepareData(3, nullptr, data);
    EXPECT_EQ(data.textureID, 5u);
    EXPECT_EQ(data.GetDimension(), kTexDim2D);
    EXPECT_TRUE(data.IsIdentity());
    // Put back to 0 because this default is set outside the sheet and the environment.
    SetDefaultTextureForDimension(kTexDim2D, 0);

    TexEnv scaled;
    scaled.SetRawTexture(9, 0.5f, 1);
    scaled.SetTextureOffset(1, 0);
    scaled.PrepareData(3, nullptr, data);
    EXPECT_EQ(data.matrix[0], 0.5f);
    // The UV scale applies to the offset as well: 1 * 0.5 = 0.5.
    EXPECT_EQ(data.matrix[12], 0.5f);
    EXPECT_EQ(data.matrix[5], 1.0f);
    EXPECT_FALSE(data.IsIdentity());

    m_Device.ClearCalls();
    ApplyTexEnvData(7, 7, data);
    ApplyTexEnvData(8, 8, data);
    // The same record is applied at 7 and at 8: both calls set the texture, but just one sets a
    // transform.
    EXPECT_EQ(m_Device.CountCalls("SetTexture"), 2);
    EXPECT_EQ(m_Device.CountCalls("SetTextureTransform"), 1);
}

TEST_F(PropertySheetTest, AStagesMatrixPropertyTakesThePlaceOfTheEnvironmentsMatrix)
{
    PropertySheet& sheet = *NewSheet();
    float stage[16] = {}, declared[16] = {};
    for (int i = 0; i < 16; ++i)
    {
        // The stage matrix is positive and the declared one negative, so the sign of a result
        // tells which was used.
        stage[i] = float(i + 1);
        declared[i] = -float(i + 1);
    }
    sheet.SetMatrix(ShaderPropertyID("_StageMatrix"), 16, stage);
    sheet.SetMatrix(ShaderPropertyID("_DeclaredMatrix"), 16, declared);
    const int stageName = ShaderPropertyID("_StageMatrix").index;
    TexEnvData data;

    // Without a matrix of its own the environment is the identity until a stage names one.
    TexEnv plain("", "", kTexDim2D, kTexGenObject);
    plain.SetRawTexture(9, 1, 1);
    plain.PrepareData(3, &sheet, data);
    EXPECT_TRUE(data.IsIdentity());
    plain.PrepareData(3, &sheet, data, stageName);
    EXPECT_FALSE(data.IsIdentity());
    EXPECT_EQ(0, memcmp(data.matrix, stage, sizeof(stage)));
    EXPECT_EQ(kTexGenObject, data.GetTexGen());

    // The stage's matrix wins over the declaration's, and the texture's UV scale still applies.
    TexEnv declaredEnv("_DeclaredMatrix", "", kTexDim2D, kTexGenDisabled);
    declaredEnv.SetRawTexture(9, 0.5f, 1);
    declaredEnv.PrepareData(3, &sheet, data);
    EXPECT_EQ(-0.5f, data.matrix[0]);
    declaredEnv.PrepareData(3, &sheet, data, stageName);
    // UV scale 0.5 in x halves elements 0 and 12, 1 to 0.5 and 13 to 6.5, while elements 1, 13 and
    // 15 keep 2, 14 and 16.
    EXPECT_EQ(0.5f, data.matrix[0]);
    EXPECT_EQ(2.0f, data.matrix[1]);
    EXPECT_EQ(6.5f, data.matrix[12]);
    EXPECT_EQ(14.0f, data.matrix[13]);
    EXPECT_EQ(16.0f, data.matrix[15]);

    // A built-in matrix (the projector's) is read from the device's values.
    BuiltinShaderMatrix& projector = m_Device.GetBuiltinParamValues().GetWritableMatrix(ShaderPropertyID("_Projector").BuiltinIndex());
    // Starts at 100 so these values cannot be confused with either sheet matrix.
    for (int i = 0; i < 16; ++i)
        projector.m[i] = float(100 + i);
    plain.PrepareData(3, &sheet, data, ShaderPropertyID("_Projector").index);
    EXPECT_EQ(100.0f, data.matrix[0]);
    EXPECT_EQ(115.0f, data.matrix[15]);
}

TEST_F(PropertySheetTest, DrawLookupsFollowSheetGlobalBuiltinDefault)
{
    PropertySheet& sheet = *NewSheet();
    sheet.SetFloat(ShaderPropertyID("_Own"), 1);
    GetGlobalProperties()->SetFloat(ShaderPropertyID("_Glob"), 2);
    // Also present in the sheet with 1, so the sheet has to win over the global 5.
    GetGlobalProperties()->SetFloat(ShaderPropertyID("_Own"), 5);
    // The float lookup of _Time below reads the x component of this vector.
    m_Device.GetBuiltinParamValues().GetWritableVector(63) = BuiltinShaderVector { 3, 0, 0, 0 };
    struct Case { int id; float value; int source; };
    // Rows run from the strongest source to the weakest, then end with ids whose high bits are set
    // but which match nothing; they have to give the default 0.
    const Case cases[] = {
        { ShaderPropertyID("_Own").index, 1, kPropertySourceSheet },
        { ShaderPropertyID("_Glob").index, 2, kPropertySourceGlobal },
        { ShaderPropertyID("_Time").index, 3, kPropertySourceBuiltin },
        { -1, 0, kPropertySourceNoName },
        { ShaderPropertyID("_Nowhere").index, 0, kPropertySourceDefault },
        { int(0x40000000 | 5000), 0, kPropertySourceDefault },
        { int(0xC0000000u | 5000), 0, kPropertySourceDefault },
    };
    for (const Case& c : cases)
    {
        // Starts at a value no row expects, so a lookup that fails to report its source is
        // noticed.
        int source = -1;
        EXPECT_EQ(GetFloatForDraw(&sheet, FastPropertyName(c.id), &source), c.value) << c.id;
        EXPECT_EQ(source, c.source) << c.id;
    }
    int source = -1;
    const float* colour = GetVectorForDraw(&sheet, ShaderPropertyID("_UnsetColor"), &source);
    EXPECT_EQ(Vector4f(colour[0], colour[1], colour[2], colour[3]), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(source, kPropertySourceDefault);

    int count = 0;
    const float m[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
    sheet.SetMatrix(ShaderPropertyID("_M"), 16, m);
    EXPECT_EQ(GetMatrixForDraw(&sheet, ShaderPropertyID("_M"), 16, &count, &source)[0], 2.0f);
    EXPECT_EQ(source, kPropertySourceSheet);
    // Asking for 64 floats still returns the stored 16, and count tells the caller how many there
    // are.
    EXPECT_EQ(GetMatrixForDraw(&sheet, ShaderPropertyID("_M"), 64, &count, &source)[0], 2.0f);
    EXPECT_EQ(count, 16);
    sheet.SetMatrix(ShaderPropertyID("_Short"), 4, m);
    // Four floats are too few for a matrix, so the default is returned; its first element is 1,
    // where the short block's would be 2.
    EXPECT_EQ(GetMatrixForDraw(&sheet, ShaderPropertyID("_Short"), 16, &count, &source)[0], 1.0f);
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(GetBufferForDraw(&sheet, ShaderPropertyID("_NoBuf"), &source), 0);
    EXPECT_EQ(source, kPropertySourceDefault);
}

TEST_F(PropertySheetTest, TextureLookupFallsBackThroughDefaultTextureThenGlobalThenDefault)
{
    PropertySheet& sheet = *NewSheet();
    const FastPropertyName name = ShaderPropertyID("_Fall");
    sheet.InitTexEnvEntry(name, new TexEnv("", "_FallDefault", kTexDim2D, kTexGenDisabled), nullptr);
    TestTexture cube(2, 2, kTexDimCUBE);
    TestTexture flat(2, 2);
    // The cube does not match the declared 2D, which makes the lookups below reject or accept it
    // by the dimension they ask for.
    sheet.SetTexture(name, &cube);
    int source = -1;
    EXPECT_EQ(GetTexEnvForDraw(&sheet, name, kTexDim2D, &source), GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(source, kPropertySourceDefault);
    EXPECT_EQ(GetTexEnvForDraw(&sheet, name, kTexDimAny, &source), sheet.GetTexEnv(name));
    EXPECT_EQ(source, kPropertySourceSheet);

    // A global texture under the property's own name is the next choice once the sheet's texture
    // does not fit.
    GetGlobalProperties()->SetTexture(name, &flat);
    EXPECT_EQ(GetTexEnvForDraw(&sheet, name, kTexDim2D, &source), GetGlobalProperties()->GetTexEnv(name));
    EXPECT_EQ(source, kPropertySourceGlobal);
    // A global texture under the environment's default name goes ahead of the one under the
    // property's own name, which is still bound here.
    TexEnv* fallback = GetGlobalProperties()->SetTexture(ShaderPropertyID("_FallDefault"), &flat);
    EXPECT_EQ(GetTexEnvForDraw(&sheet, name, kTexDim2D, &source), fallback);
    EXPECT_EQ(source, kPropertySourceGlobal);
    // The global sheet outlives this test body, so both bindings to the local texture are removed.
    GetGlobalProperties()->SetTexture(name, nullptr);
    GetGlobalProperties()->SetTexture(ShaderPropertyID("_FallDefault"), nullptr);

    int dimension = 0, texGen = 0;
    GetTexEnvDimensionAndTexGen(&sheet, name, &dimension, &texGen, &source);
    // The dimension reported is that of the bound cube, not the declared 2D.
    EXPECT_EQ(dimension, kTexDimCUBE);
    GetTexEnvDimensionAndTexGen(&sheet, ShaderPropertyID("_NoTex"), &dimension, &texGen, &source);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
}

TEST_F(PropertySheetTest, SecondInitKeepsTheGlobalSheet)
{
    PropertySheet* global = GetGlobalProperties();
    // A second call must leave the sheet alone, or values already set globally would be lost.
    InitShaderLang();
    EXPECT_EQ(GetGlobalProperties(), global);
}

// The device's entry for binding a global texture by name writes into the global sheet.
TEST_F(PropertySheetTest, TheGlobalTextureEntryBindsIntoTheGlobalSheet)
{
    InstallShaderLangServices();
    // Stops the test here if the entry is null, as the next step calls through it.
    ASSERT_NE(nullptr, GetGfxDeviceServices().setGlobalTexture);
    TestTexture texture(16, 4);
    GetGfxDeviceServices().setGlobalTexture("_GlobalEntryTex", &texture);
    EXPECT_EQ(VectorOf(*GetGlobalProperties(), "_GlobalEntryTex_TexelSize"), Vector4f(1.0f / 16, 0.25f, 16, 4));
    GetGfxDeviceServices().setGlobalTexture("", &texture); // no name: nothing
    GetGlobalProperties()->SetTexture(ShaderPropertyID("_GlobalEntryTex"), nullptr);
}
