/*
 * Checks the generated textures by reading their raw texels, and checks how they are bound to
 * shader names, texel size vectors and dimension defaults. Each test sets the device capabilities
 * first and then calls InitializeBuiltinTextures, because the formats and the optional textures
 * are chosen in that call. The fixture resets the textures around each test, as their IDs are
 * static and would otherwise carry over.
 */
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // Resets after the base set-up and before the base tear-down, so both resets run while the
    // base fixture is in place.
    class BuiltinTexturesTest : public LightTest
    {
    protected:
        void SetUp() override
        {
            LightTest::SetUp();
            ResetBuiltinTextures();
        }
        void TearDown() override
        {
            ResetBuiltinTextures();
            LightTest::TearDown();
        }
        static const uint8_t* Texel(Texture2D* texture, int x, int y)
        {
            // Rows lie one after another, so the offset is (y * width + x) * bytes per texel: in a
            // 64 wide Alpha8 texture, texel (32, 32) is at byte 2080.
            return texture->GetRawImageData() + (size_t(y) * texture->GetDataWidth() + x) * GetBytesFromTextureFormat(texture->GetTextureFormat());
        }
    };
}

TEST_F(BuiltinTexturesTest, TexelsOfTheGeneratedTextures)
{
    // Forces the one-byte fallback for the attenuation, which the single-byte reads further down
    // rely on.
    GetGraphicsCaps().textureFormatSupported[kTexFormatAlphaLum16] = false;
    InitializeBuiltinTextures();
    struct Case { int index; const char* name; uint8_t texel[4]; };
    // The first texel of each texture. Random rotation is fixed too, because its generator
    // restarts from the same seed at each initialization.
    const Case cases[] = {
        { 0, "white", { 255, 255, 255, 255 } },
        { 1, "black", { 0, 0, 0, 0 } },
        { 2, "red", { 255, 0, 0, 0 } },
        { 3, "gray", { 127, 127, 127, 127 } },
        { 7, "bump", { 127, 127, 255, 127 } },
        { 13, "random rotation", { 17, 192, 63, 17 } },
    };
    for (const Case& c : cases)
    {
        // The cast is unchecked, which holds because the indices listed here are all 2D; index 12,
        // the volume texture, is left out.
        Texture2D* texture = static_cast<Texture2D*>(GetBuiltinNamedTexture(c.index));
        ASSERT_NE(nullptr, texture) << c.name;
        EXPECT_EQ(13, texture->GetHideFlags()) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.texel[i], Texel(texture, 0, 0)[i]) << c.name << " channel " << i;
    }
    Texture2D* ramp = static_cast<Texture2D*>(GetBuiltinNamedTexture(5));
    // The ramp depends on the column alone, so the second row reads the same as the first.
    EXPECT_EQ(200, Texel(ramp, 200, 1)[3]);

    Texture2D* halo = GetHaloFalloffTexture();
    ASSERT_NE(nullptr, halo);
    // The centre is at distance 0 and keeps full brightness. Both corners are beyond the circle:
    // for texel 63, 31/32 squared twice over gives 1.88, which is limited to 1.
    EXPECT_EQ(255, Texel(halo, 32, 32)[0]);
    for (int corner : { 0, 63 })
        EXPECT_EQ(0, Texel(halo, corner, corner)[0]);

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(kTexFormatAlpha8, attenuation->GetTextureFormat());
    EXPECT_EQ(255, Texel(attenuation, 0, 0)[0]);
    EXPECT_EQ(19, Texel(attenuation, 512, 0)[0]) << "1/13.5 of full scale at t = 0.5";
    // At t = 1023/1024 the final fade leaves about 0.0001 of full scale, which rounds to 0.
    EXPECT_EQ(0, Texel(attenuation, 1023, 0)[0]);
}

TEST_F(BuiltinTexturesTest, SixteenBitAttenuationWhenTheDeviceHasIt)
{
    GetGraphicsCaps().textureFormatSupported[kTexFormatAlphaLum16] = true;
    InitializeBuiltinTextures();
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    uint16_t first, middle;
    // Copied out byte by byte because the raw data is a byte pointer, with no promise of alignment
    // for 16 bit reads.
    memcpy(&first, Texel(attenuation, 0, 0), 2);
    memcpy(&middle, Texel(attenuation, 512, 0), 2);
    EXPECT_EQ(65535, first);
    // 65535 / 13.5 is 4854.4, rounded to 4854.
    EXPECT_EQ(4854, middle);
}

TEST_F(BuiltinTexturesTest, NamesAndDefaultsAreBoundOnceWithTheirTexelSizes)
{
    // One optional kind is off and the other on, so both the missing and the present case are
    // covered in one run.
    GetGraphicsCaps().has3DTextures = false;
    GetGraphicsCaps().hasCubeMapTextures = true;
    InitializeBuiltinTextures();
    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(nullptr, white);
    InitializeBuiltinTextures();
    EXPECT_EQ(white, GetWhiteTexture()) << "made once";

    ShaderLang::TexEnv* env = ShaderLang::GetBuiltinTexEnv(0);
    ASSERT_NE(nullptr, env);
    EXPECT_EQ(white->GetTextureID(), env->GetTextureID());
    int index = -1;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("white_TexelSize", &index));
    EXPECT_EQ(85, index);
    // The vector holds 1/width, 1/height, width, height: the 4 x 4 white texture gives 0.25 in x
    // and 4 in z.
    const BuiltinShaderVector& size = m_Device.GetBuiltinParamValues().GetVector(85);
    EXPECT_EQ(0.25f, size.x);
    EXPECT_EQ(4.0f, size.z);
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("kesto_RandomRotation16_TexelSize", &index));
    // Index 13 maps to 99 + 1, the part of the table after the gap.
    EXPECT_EQ(100, index);
    EXPECT_EQ(16.0f, m_Device.GetBuiltinParamValues().GetVector(100).w);
    EXPECT_EQ(GetBlackTextureID(), ShaderLang::GetBuiltinTexEnv(9)->GetTextureID()) << "kesto_Lightmap";
    EXPECT_EQ(0u, ShaderLang::GetBuiltinTexEnv(12)->GetTextureID()) << "no dither mask without volume textures";

    EXPECT_NE(0u, GetDefaultTextureForDimension(kTexDim2D));
    // A property of any dimension falls back to the same texture as a 2D one.
    EXPECT_EQ(GetDefaultTextureForDimension(kTexDim2D), GetDefaultTextureForDimension(kTexDimAny));
    EXPECT_EQ(0u, GetDefaultTextureForDimension(kTexDim3D));
    ASSERT_NE(nullptr, GetDefaultCubeTexture());
    EXPECT_EQ(GetDefaultCubeTexture()->GetTextureID(), GetDefaultTextureForDimension(kTexDimCUBE));
    // Faces are one RGBA32 texel of 4 bytes each, so the sixth begins at byte 20.
    EXPECT_EQ(128, GetDefaultCubeTexture()->GetRawImageData()[5 * 4]) << "the last face";
}
