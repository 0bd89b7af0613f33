/*
 * Checks that built-in shader names resolve to fixed indices, that the per-draw table stores only
 * names of its own group, that channel wiring follows the fixed layout, and that a new capability
 * record has known defaults. The expected indices are written as literals, so moving an enum value
 * or reordering a name list fails here. The name tables are static and shared by all callers, and
 * the first test frees them halfway so that its later lookups run on rebuilt ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Each row goes to one group's lookup, so a name is tested against that group alone. Listed names
// and aliases must give the same index: kesto_LightPosition2 and glstate_light2_position both give
// 10, which is kShaderVecLightPosition0 (8) plus 2. The lower-case spelling fails because the
// match is case-sensitive, and empty and null names are refused.
TEST(BuiltinShaderParamNames, NamesAndAliasesResolveToTheirGroupIndex)
{
    // The five lookups share this signature, which lets one table drive them all.
    typedef bool (*Find)(const char*, int*);
    const struct { Find find; const char* name; bool found; int index; } cases[] = {
        { &BuiltinShaderParamNames::FindPerDrawMatrix, "glstate_matrix_mvp", true, 0 },
        { &BuiltinShaderParamNames::FindPerDrawMatrix, "_glesNormalMatrix", true, 14 },
        { &BuiltinShaderParamNames::FindPerDrawMatrix, "kesto_MatrixV", false, -7 },
        { &BuiltinShaderParamNames::FindPerDrawVector, "kesto_Scale", true, 0 },
        { &BuiltinShaderParamNames::FindVector, "kesto_LightPosition2", true, 10 },
        { &BuiltinShaderParamNames::FindVector, "glstate_light2_position", true, 10 },
        { &BuiltinShaderParamNames::FindVector, "glstate_light3_attenuation", true, 27 },
        { &BuiltinShaderParamNames::FindVector, "_glesFogParams", true, 117 },
        { &BuiltinShaderParamNames::FindVector, "_glesFrontMaterial.shininess", true, 114 },
        { &BuiltinShaderParamNames::FindVector, "kesto_lightposition2", false, -7 },
        { &BuiltinShaderParamNames::FindMatrix, "kesto_World2Shadow", true, 5 },
        { &BuiltinShaderParamNames::FindMatrix, "kesto_World2Shadow0", true, 5 },
        { &BuiltinShaderParamNames::FindMatrix, "kesto_World2Shadow3", true, 8 },
        { &BuiltinShaderParamNames::FindMatrix, "_LightMatrix0", true, 14 },
        { &BuiltinShaderParamNames::FindTexEnv, "kesto_RandomRotation16", true, 13 },
        { &BuiltinShaderParamNames::FindTexEnv, "white", true, 0 },
        { &BuiltinShaderParamNames::FindTexEnv, "", false, -7 },
        { &BuiltinShaderParamNames::FindTexEnv, nullptr, false, -7 },
    };
    for (const auto& c : cases)
    {
        // -7 is no valid index, and the failing rows expect it back: a failed lookup must leave
        // the caller's variable untouched.
        int index = -7;
        EXPECT_EQ(c.found, c.find(c.name, &index)) << (c.name ? c.name : "null");
        EXPECT_EQ(c.index, index) << (c.name ? c.name : "null");
    }
    // Reading by index gives the listed name, not the alias used to find it: matrix 5 was found
    // above as kesto_World2Shadow but is listed as _World2Shadow.
    EXPECT_STREQ("kesto_LightPosition2", GetBuiltinVectorName(10));
    EXPECT_STREQ("_World2Shadow", GetBuiltinMatrixName(5));
    EXPECT_STREQ("_Object2World", GetBuiltinPerDrawMatrixName(2));
    EXPECT_STREQ("grey", GetBuiltinTexEnvName(4));

    // Every listed name finds its own index; the tables survive a clean-up and rebuild.
    BuiltinShaderParamNames::Cleanup();
    // The first FindVector after the clean-up has to build the sorted tables again. Sorting
    // changes the position of a name, so the index must travel with it; comparing with i proves
    // that for the whole list.
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(BuiltinShaderParamNames::FindVector(GetBuiltinVectorName(i), &index)) << i;
        EXPECT_EQ(i, index);
    }
    // The same round trip for the texture names. ASSERT stops at the first missing name, where
    // EXPECT would go on to compare an index that was not set.
    for (int i = 0; i < kShaderTexEnvCount; ++i)
    {
        int index = -1;
        ASSERT_TRUE(BuiltinShaderParamNames::FindTexEnv(GetBuiltinTexEnvName(i), &index));
        EXPECT_EQ(i, index);
    }
}

// _World2Object is per-draw matrix 3, so its location and size land in mat[3]. A name outside the
// group returns false, and the two groups do not mix: _Object2World is a per-draw matrix, so the
// vector setter refuses it.
TEST(BuiltinShaderParamIndices, OnlyPerDrawNamesAreStored)
{
    BuiltinShaderParamIndices indices;
    EXPECT_TRUE(indices.SetPerDrawMatrix("_World2Object", 12, 4, 4));
    EXPECT_EQ(12, indices.mat[3].gpuIndex);
    EXPECT_EQ(4, indices.mat[3].rows);
    EXPECT_EQ(4, indices.mat[3].cols);
    EXPECT_FALSE(indices.SetPerDrawMatrix("kesto_MatrixV", 13, 4, 4));
    EXPECT_FALSE(indices.SetPerDrawVector("_Object2World", 5, 4));
    EXPECT_TRUE(indices.SetPerDrawVector("kesto_Scale", 5, 4));
    EXPECT_EQ(5, indices.vec[0].gpuIndex);
    EXPECT_EQ(4, indices.vec[0].dim);
    // The other entries must still hold the -1 set by the constructor. This also shows that the
    // refused kesto_MatrixV call stored its location 13 nowhere.
    for (int i = 0; i < kShaderInstanceMatCount; ++i)
    {
        if (i != 3)
            EXPECT_EQ(-1, indices.mat[i].gpuIndex) << i;
    }
}

// The whole name has to match: a trailing space or the unlisted TEXCOORD2 gives -1. The
// 48-character name covers the length check that comes before the copy into a 32-byte buffer.
TEST(ShaderChannelFromName, CaseIsIgnoredAndUnknownNamesAreMinusOne)
{
    const struct { const char* name; int channel; } cases[] = {
        { "VERTEX", 0 }, { "normal", 1 }, { "Color", 2 }, { "TEXCOORD", 3 }, { "texcoord1", 4 }, { "TANGENT", 5 },
        { "TEXCOORD2", -1 }, { "", -1 }, { nullptr, -1 }, { "TEXCOORD1 ", -1 },
        { "AVERYLONGNAMETHATISLONGERTHANANYCHANNELNAMEATALL", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.channel, ShaderChannelFromName(c.name)) << (c.name ? c.name : "null");
}

// Follows the wired flag and both masks from an empty object through the six fixed pairs, then
// through one crossed pair and its removal. An empty object counts as directly wired because no
// pair contradicts the layout.
TEST(ChannelAssigns, DirectWiringFollowsTheFixedLayout)
{
    ChannelAssigns channels;
    EXPECT_TRUE(channels.IsDirectlyWired());
    EXPECT_EQ(0u, channels.GetTargetMap());
    // The loop runs over plain integers from 0, so it also visits slots that have no enumerator.
    for (int target = 0; target < kVertexCompCount; ++target)
        EXPECT_EQ(kShaderChannelNone, channels.GetSourceForTarget(VertexComponent(target)));

    // Source and target numbers differ: normal is channel 1 but input 3, colour is channel 2 and
    // input 2, and the tangent goes to the third texture coordinate, input 7.
    const struct { ShaderChannel source; VertexComponent target; } fixed[] = {
        { kShaderChannelVertex, kVertexCompVertex }, { kShaderChannelNormal, kVertexCompNormal },
        { kShaderChannelColor, kVertexCompColor }, { kShaderChannelTexCoord0, kVertexCompTexCoord0 },
        { kShaderChannelTexCoord1, kVertexCompTexCoord1 }, { kShaderChannelTangent, kVertexCompTexCoord2 },
    };
    for (const auto& pair : fixed)
        channels.Bind(pair.source, pair.target);
    EXPECT_TRUE(channels.IsDirectlyWired());
    // Six channels, bits 0 to 5, give 0x3F. In the target mask bit 4 stays clear because
    // kVertexCompUnused is fed by no channel.
    EXPECT_EQ(0x3Fu, channels.GetSourceMap());
    EXPECT_EQ((1u << 1) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7), channels.GetTargetMap());

    // uv1 into input 5 breaks the wiring; unbinding input 5 restores it.
    ChannelAssigns crossed;
    crossed.Bind(kShaderChannelVertex, kVertexCompVertex);
    crossed.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord0);
    EXPECT_FALSE(crossed.IsDirectlyWired());
    crossed.Unbind(kVertexCompTexCoord0);
    EXPECT_TRUE(crossed.IsDirectlyWired());
    EXPECT_EQ(kShaderChannelNone, crossed.GetSourceForTarget(kVertexCompTexCoord0));
    EXPECT_EQ(0u, crossed.GetTargetMap() & (1u << kVertexCompTexCoord0));
    EXPECT_NE(0u, crossed.GetSourceMap() & (1u << kShaderChannelTexCoord1)) << "the source mask is not recomputed";
}

// Pins the values a capability record has before a device fills it in.
TEST(GraphicsCaps, DefaultsAndTheAdvancedRenderingFlag)
{
    // A local record, not the process-wide one, so a device set up elsewhere cannot change the
    // result.
    const GraphicsCaps caps;
    EXPECT_EQ(5, caps.shaderCaps);
    EXPECT_EQ(16.0f, caps.videoMemoryMB);
    EXPECT_EQ(8, caps.maxLights);
    EXPECT_EQ(256, caps.maxTextureSize);
    EXPECT_EQ(64, caps.maxCubeMapSize);
    EXPECT_EQ(128, caps.maxRenderTextureSize);
    for (int limit : { caps.maxTexUnits, caps.maxTexCoords, caps.maxTexImageUnits, caps.maxMRTs, caps.maxAnisoLevel })
        EXPECT_EQ(1, limit);
    EXPECT_EQ(0, caps.vendorID);
    EXPECT_EQ(0, caps.rendererID);
    EXPECT_EQ(0, caps.npotSupport);
    EXPECT_FALSE(caps.has3DTextures || caps.hasComputeShaders || caps.hasInstancing);
    for (const EngineString* text : { &caps.rendererString, &caps.vendorString, &caps.versionString, &caps.deviceVersionString,
             &caps.driverVersionString })
        EXPECT_TRUE(text->empty());
    // Formats 0 to 13 start as supported and the rest do not. The format number is printed on
    // failure because the loop checks them all.
    for (int format = 0; format < GraphicsCaps::kTextureFormatCount; ++format)
        EXPECT_EQ(format <= 13, caps.textureFormatSupported[format]) << format;
    for (int format = 0; format < GraphicsCaps::kRenderTextureFormatCount; ++format)
        EXPECT_EQ(format == 7 || format == 9, caps.renderTextureFormatSupported[format]) << format;
    // These four flags start on, unlike the feature flags in the next check, which start off.
    EXPECT_TRUE(caps.shaderPassFlag && caps.hasScreenSpaceShadows && caps.hasRGBMLightmaps && caps.renderTexturePassFlag);
    EXPECT_FALSE(caps.hasAdvancedRendering || caps.hasGLSL || caps.hasSRGB || caps.hasRenderToTexture);
    EXPECT_TRUE(caps.rendererString.empty());
}
