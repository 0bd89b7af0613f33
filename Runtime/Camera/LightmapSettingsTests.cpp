/*
 * Tests the lightmap settings through their public calls: stored fields, the append limit, and the
 * shader state left behind by SetupLightmap. The fixture creates real textures and reads the
 * results back from the global keyword set, the built-in texture environments and the device's
 * parameter values. That state outlives a single call, which the last part of the binding test
 * uses to show that a rejected index writes no parameters.
 */
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    class LightmapSettingsTest : public LightTest
    {
    protected:
        void SetUp() override
        {
            LightTest::SetUp();
            // Builds the built-in textures anew for each test, after the base fixture is up;
            // TearDown undoes this in reverse order. The black texture compared below is one of
            // them.
            ResetBuiltinTextures();
            InitializeBuiltinTextures();
        }
        void TearDown() override
        {
            ResetBuiltinTextures();
            LightTest::TearDown();
        }
        template<class T>
        T& New()
        {
            // Goes through the class registry instead of a constructor, so the class must already
            // be registered under its id.
            T* object = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemDefault, kRegisterNow));
            m_Made.push_back(object->GetInstanceID());
            return *object;
        }
        Texture2D& NewTexture()
        {
            Texture2D& texture = New<Texture2D>();
            texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
            return texture;
        }
        static dynamic_array<LightmapData> Lightmaps(int count, Texture2D* main = nullptr, Texture2D* indirect = nullptr)
        {
            // Every entry is a copy of one LightmapData, so all of them share the same textures.
            // Without textures the references are null and only the length of the list matters.
            dynamic_array<LightmapData> list(kMemTempAlloc);
            LightmapData data;
            data.m_Lightmap = PPtr<Texture2D>(main);
            data.m_IndirectLightmap = PPtr<Texture2D>(indirect);
            list.resize_initialized(size_t(count), data);
            return list;
        }
        static bool Keyword(const char* name) { return GlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name)); }
        static TextureID BoundTo(const char* name)
        {
            // EXPECT_TRUE doesn't stop the test, so the index begins at -1 rather than
            // uninitialised in case the name is not found.
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindTexEnv(name, &index));
            return ShaderLang::GetBuiltinTexEnv(index)->GetTextureID();
        }
        BuiltinShaderVector Vector(const char* name)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index));
            return m_Device.GetBuiltinParamValues().GetVector(index);
        }
        BuiltinShaderMatrix Matrix(const char* name)
        {
            int index = -1;
            EXPECT_TRUE(BuiltinShaderParamNames::FindMatrix(name, &index));
            return m_Device.GetBuiltinParamValues().GetMatrix(index);
        }
    };
}

TEST_F(LightmapSettingsTest, FreshSettingsAreDualWithoutLightmapsAndStoreTheirFieldsInOrder)
{
    LightmapSettings& settings = New<LightmapSettings>();
    EXPECT_EQ(kDualLightmapsMode, settings.GetLightmapsMode());
    EXPECT_TRUE(settings.GetLightmaps().empty());
    EXPECT_EQ(nullptr, settings.GetLightProbes());

    settings.SetUseDualLightmapsInForward(true);
    EXPECT_TRUE(settings.GetUseDualLightmapsInForward());
    // The flag was set while the mode was dual; changing only the mode is enough to make the
    // getter answer false.
    settings.SetLightmapsMode(kSingleLightmapsMode);
    EXPECT_FALSE(settings.GetUseDualLightmapsInForward()) << "the flag counts only in dual mode";

    TypeTree tree;
    GenerateTypeTree(settings, tree, 0);
    const char* names[] = { "m_LightProbes", "m_Lightmaps", "m_LightmapsMode", "m_BakedColorSpace", "m_UseDualLightmapsInForward" };
    // The ASSERT also guards the loop below, which would read past the five names if the tree had
    // more children.
    ASSERT_EQ(5u, tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    const TypeTree* entry = FindTypeTreeChild(tree, "m_Lightmaps.Array.data");
    ASSERT_NE(nullptr, entry);
    // The two children are the main and the indirect map, the only ones LightmapData::Transfer
    // passes on.
    EXPECT_EQ(2u, entry->m_Children.size()) << "the third map is not stored";

    Texture2D& map = NewTexture();
    settings.SetLightmaps(Lightmaps(2, &map));
    settings.SetBakedColorSpace(1);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(settings, &bytes);
    LightmapSettings& read = New<LightmapSettings>();
    ReadObjectFromVector(&read, bytes);
    // Reading restores the fields only. The texture id cache is not stored, so the checks on
    // cached ids below need this call.
    read.AwakeAfterLoad(0);
    EXPECT_EQ(2u, read.GetLightmaps().size());
    EXPECT_EQ(kSingleLightmapsMode, read.GetLightmapsMode());
    EXPECT_EQ(1, read.GetBakedColorSpace());
    ASSERT_EQ(2, read.GetCachedLightmapCount());
    // Entry 1 is the second of two equal entries, so this also shows that the offset of three ids
    // per entry is right.
    EXPECT_EQ(map.GetTextureID(), read.GetCachedTextureIDs(1)[0]);
    EXPECT_EQ(0u, read.GetCachedTextureIDs(1)[1]) << "no indirect map";
}

TEST_F(LightmapSettingsTest, AppendingStopsAtTwoHundredAndFiftyFourLightmaps)
{
    struct Case
    {
        int current, appended, expectedCount;
        // The message expected in the log, or null where the append fits and nothing may be
        // logged.
        const char* message;
    } cases[] = {
        { 250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps." },
        { 254, 3, 254, "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0 lightmaps." },
        { 300, 1, 300, "Appending only 0 lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps." },
        { 5, 2, 7, nullptr },
    };
    Texture2D& map = NewTexture();
    for (const Case& c : cases)
    {
        LightmapSettings& settings = New<LightmapSettings>();
        // The entries already present have no texture while the appended ones have one, so the id
        // of the last entry tells whether the cache covers the appended part.
        settings.SetLightmaps(Lightmaps(c.current));
        // Capturing starts after the list is set, so the log holds only what the append writes.
        LogCapture log;
        settings.AppendLightmaps(Lightmaps(c.appended, &map));
        EXPECT_EQ(size_t(c.expectedCount), settings.GetLightmaps().size()) << c.current;
        if (c.message != nullptr)
            EXPECT_TRUE(log.Contains(c.message)) << c.current;
        else
            EXPECT_TRUE(log.entries().empty());
        ASSERT_EQ(c.expectedCount, settings.GetCachedLightmapCount());
        if (c.expectedCount > c.current)
            EXPECT_EQ(map.GetTextureID(), settings.GetCachedTextureIDs(c.expectedCount - 1)[0]) << "the cache was rebuilt";
    }
}

TEST_F(LightmapSettingsTest, SetupLightmapBindsTheMapsAndSwitchesTheKeywords)
{
    Texture2D& main = NewTexture();
    Texture2D& indirect = NewTexture();
    LightmapSettings& settings = New<LightmapSettings>();
    // Entry 0 has a main and an indirect map, entry 1 only a main map, and entry 2 neither.
    dynamic_array<LightmapData> list = Lightmaps(1, &main, &indirect);
    list.push_back(Lightmaps(1, &main)[0]);
    list.push_back(Lightmaps(1)[0]);
    settings.SetLightmaps(list);
    const Vector4f tiling(0.5f, 0.25f, 0.125f, 0.75f);

    struct Case
    {
        int mode;
        bool directional;
    } modes[] = { { kSingleLightmapsMode, false }, { kDualLightmapsMode, false }, { kDirectionalLightmapsMode, true } };
    for (const Case& c : modes)
    {
        // The mode is read at each SetupLightmap call, so no cache rebuild is needed after
        // changing it.
        settings.SetLightmapsMode(c.mode);
        EXPECT_TRUE(settings.SetupLightmap(0, tiling, false));
        EXPECT_TRUE(Keyword("LIGHTMAP_ON"));
        EXPECT_FALSE(Keyword("LIGHTMAP_OFF"));
        EXPECT_EQ(c.directional, Keyword("DIRLIGHTMAP_ON")) << c.mode;
        EXPECT_EQ(!c.directional, Keyword("DIRLIGHTMAP_OFF")) << c.mode;
    }
    // These bindings come from the last pass of the loop. Lightmaps() never sets the third map, so
    // its slot must hold black.
    EXPECT_EQ(main.GetTextureID(), BoundTo("kesto_Lightmap"));
    EXPECT_EQ(indirect.GetTextureID(), BoundTo("kesto_LightmapInd"));
    EXPECT_EQ(GetBlackTextureID(), BoundTo("kesto_LightmapThird"));
    EXPECT_EQ(0.75f, Vector("kesto_LightmapST").w);

    // A missing second map binds black; the matrix holds the tiling when asked.
    EXPECT_TRUE(settings.SetupLightmap(1, tiling, true));
    // Entry 0 had bound the indirect texture to this name, so black here proves that the old
    // binding was replaced.
    EXPECT_EQ(GetBlackTextureID(), BoundTo("kesto_LightmapInd"));
    const BuiltinShaderMatrix m = Matrix("kesto_LightmapMatrix");
    // The values are stored column by column: elements 0 and 5 are the scale, 12 and 13 the offset
    // in the fourth column, and 10 is a 1 left from the identity.
    EXPECT_EQ(0.5f, m.m[0]);
    EXPECT_EQ(0.25f, m.m[5]);
    EXPECT_EQ(1.0f, m.m[10]);
    EXPECT_EQ(0.125f, m.m[12]);
    EXPECT_EQ(0.75f, m.m[13]);

    // No main map, an index past the list and 255 (no lightmap): the off keywords, nothing bound.
    for (int index : { 2, 3, 255, -1 })
    {
        // Tiling values of 9 differ from all those used before, so any write to the vector or the
        // matrix would show up below.
        EXPECT_FALSE(settings.SetupLightmap(index, Vector4f(9, 9, 9, 9), true)) << index;
        EXPECT_TRUE(Keyword("LIGHTMAP_OFF"));
        EXPECT_TRUE(Keyword("DIRLIGHTMAP_OFF"));
        EXPECT_FALSE(Keyword("LIGHTMAP_ON"));
        EXPECT_FALSE(Keyword("DIRLIGHTMAP_ON"));
        EXPECT_EQ(0.75f, Vector("kesto_LightmapST").w) << "untouched";
        EXPECT_EQ(0.125f, Matrix("kesto_LightmapMatrix").m[12]) << "untouched";
    }
}

TEST_F(LightmapSettingsTest, ALightProbeGroupIsAnEnabledBehaviourWithNoFieldsOfItsOwn)
{
    LightProbeGroup& group = New<LightProbeGroup>();
    EXPECT_TRUE(group.GetEnabled());
    TypeTree tree;
    GenerateTypeTree(group, tree, 0);
    ASSERT_FALSE(tree.m_Children.empty());
    // m_Enabled comes from the Behaviour base; being last in the tree, it shows that the group
    // adds no field after it.
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_Enabled");
}
