/*
 * Checks that a material's saved properties, its built property sheet, its shader and its keywords
 * stay in step. The tests build shaders from source text and materials from those shaders, then
 * compare the saved maps with the sheet after setters, reloads, shader changes, copies and blends.
 * The fixture supplies a recording device and the class registrations, and destroys the objects a
 * test has put on its list. Global state such as the colour space and the keyword mask is put
 * back, and the test that fills the keyword table runs in a child process.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

using Kesto::Material;

namespace
{
    // _Color and _Vec both hold four numbers but are declared as Color and Vector, which lets a
    // test tell colour conversion from plain copying. The Queue tag is what the render queue test
    // sees as 3000.
    const char kColorShader[] =
        "Shader \"Test/Colored\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Vec (\"Vec\", Vector) = (0.5,0.5,0.5,0.5)"
        " _Shininess (\"Shininess\", Float) = 0.3 _MainTex (\"Base\", 2D) = \"white\" {} }"
        " SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { SetTexture[_MainTex] { constantColor [_Color] combine texture * constant } } } }";
    // Shares only _Color with the shader above. _Gloss has the default 0.9, so a saved 0.25 can be
    // told from it, and the missing Queue tag gives the ordinary queue 2000.
    const char kMoreShader[] =
        "Shader \"Test/More\" { Properties { _Color (\"Color\", Color) = (0,0,1,1) _Gloss (\"Gloss\", Float) = 0.9 }"
        " SubShader { Pass { SetTexture[_Dummy] { constantColor [_Color] combine constant } } } }";

    class MaterialTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The device is in place before a test creates its objects, and TearDown removes it
            // last, after the objects and shaders are gone.
            SetGfxDevice(&m_Device);
            ShaderLang::InstallShaderLangServices();
            // Class registration outlives a single test, so it runs only when the material class
            // is not found yet.
            if (Object::FindClassInfo(Material::GetClassIDStatic()) == nullptr)
            {
                RegisterClass_Object();
                Shader::RegisterClassStatic();
                Material::RegisterClassStatic();
                Texture2D::RegisterClassStatic();
                Object::InitializeAllClasses();
            }
            InstallMaterialClassImplementation();
            // The active colour space is global and several tests change it; TearDown puts this
            // value back.
            m_ColorSpace = GetActiveColorSpace();
        }
        void TearDown() override
        {
            // Objects go in reverse order of the list, so materials go before the shaders listed
            // ahead of them. The lookup by instance ID skips an object that is already gone. With
            // three entries the loop visits 2, 1 and 0; with none it does not run.
            for (size_t i = m_Objects.size(); i-- > 0;)
                if (Object* object = Object::FindByInstanceID(m_Objects[i]))
                    DestroySingleObject(object);
            SetActiveColorSpace(m_ColorSpace);
            CleanupShaders();
            SetGfxDevice(nullptr);
        }

        Shader& NewShader(const char* text)
        {
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            shader->Reset();
            shader->SetScriptText(EngineString(text));
            m_Objects.push_back(shader->GetInstanceID());
            return *shader;
        }
        // With a shader, CreateMaterial does the whole set-up. Without one the object is created
        // bare, so Reset and AwakeAfterLoad are called here by hand. Either way TearDown destroys
        // the material.
        Material& NewMaterial(Shader* shader)
        {
            Material* material = shader != nullptr ? Material::CreateMaterial(*shader, 0)
                : static_cast<Material*>(Object::CreateByClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            if (shader == nullptr)
            {
                material->Reset();
                material->AwakeAfterLoad(4);
            }
            m_Objects.push_back(material->GetInstanceID());
            return *material;
        }
        // For materials a test gets straight from one of Material's own factories: listing the ID
        // here hands their destruction to TearDown.
        Material& Keep(Material* material)
        {
            m_Objects.push_back(material->GetInstanceID());
            return *material;
        }
        static FastPropertyName Name(const char* name) { return ShaderPropertyID(name); }
        static Vector4f SheetVector(Material& material, const char* name)
        {
            // Reads the sheet and not the saved map. A vector the sheet lacks comes back as -1 in
            // each component, a value no test here expects, so a missing property fails the
            // comparison.
            const Vector4f* v = material.GetProperties().FindVector(Name(name));
            return v != nullptr ? *v : Vector4f(-1, -1, -1, -1);
        }

        RecordingGfxDevice m_Device;
        std::vector<int32_t> m_Objects;
        int m_ColorSpace = 0;
    };

    // Runs the object's own write transfer into a byte array. CompleteWriting comes before the
    // return because the cached writer may still hold data that has not reached the array.
    dynamic_array<uint8_t> Write(Object& object)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object.VirtualTransferWrite(transfer);
        EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
        return bytes;
    }

    // Fills the object's fields from the bytes but does not wake it. A caller that goes on to use
    // the sheet calls AwakeAfterLoad itself.
    void Read(Object& object, const dynamic_array<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        object.VirtualTransferRead(transfer);
    }

    // Looks at direct children only and returns the first with that name, or null; deeper nodes
    // are reached by chaining calls.
    const TypeTree* Child(const TypeTree& node, const char* name)
    {
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == name)
                return &child;
        return nullptr;
    }
}

TEST(MaterialColorSpace, GammaAndLinearConversions)
{
    // 0.04045 is where the sRGB curve leaves its straight part: 0.04045 / 12.92 = 0.0031308. For
    // 0.5 the curve gives ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214. Input above 1 is not clamped: 2 ^
    // 2.4 is about 5.278.
    const struct { float gamma, linear; } cases[] = { { 0.0f, 0.0f }, { 0.04045f, 0.0031308f }, { 0.5f, 0.214041f }, { 1.0f, 1.0f },
        { 2.0f, 5.278032f } };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(c.linear, Kesto::GammaToLinearSpace(c.gamma), 1e-4f) << c.gamma;
        EXPECT_NEAR(c.gamma, Kesto::LinearToGammaSpace(c.linear), 2e-3f) << c.linear;
    }
    // Negative input comes back as exactly 0, with no tolerance.
    EXPECT_EQ(0.0f, Kesto::LinearToGammaSpace(-1.0f));
}

// Saved colours of colour properties are converted into the sheet in linear space only; every
// other colour-space value counts as gamma; vectors that are not colours never are.
TEST_F(MaterialTest, SavedColoursReachTheSheetInTheActiveColourSpace)
{
    Shader& shader = NewShader(kColorShader);
    const struct { int space; float expected; } cases[] = { { kLinearColorSpace, 0.214041f }, { kGammaColorSpace, 0.5f },
        { kColorSpaceUninitialized, 0.5f } };
    for (const auto& c : cases)
    {
        // The space must be active before the material is woken, because conversion happens while
        // the sheet is filled.
        SetActiveColorSpace(c.space);
        Material& material = NewMaterial(&shader);
        // Written straight into the saved map, past the setters, so the values have to reach the
        // sheet through AwakeAfterLoad.
        material.GetSavedProperties().m_Colors[Name("_Color")] = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
        material.GetSavedProperties().m_Colors[Name("_Vec")] = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
        material.AwakeAfterLoad(1);
        const Vector4f color = SheetVector(material, "_Color");
        EXPECT_NEAR(c.expected, color.x, 1e-4f) << c.space;
        EXPECT_NEAR(c.expected, color.z, 1e-4f) << c.space;
        EXPECT_EQ(0.5f, color.w) << "alpha is never converted";
        EXPECT_EQ(0.5f, SheetVector(material, "_Vec").x) << c.space;
        EXPECT_EQ(0.5f, material.GetSavedProperties().m_Colors[Name("_Color")].r) << "saved colours stay as given";
    }
}

TEST_F(MaterialTest, SetColorRoundTripsInLinearSpace)
{
    SetActiveColorSpace(kLinearColorSpace);
    Material& material = NewMaterial(&NewShader(kColorShader));
    // The setter has two targets: the saved map takes the colour as given, the sheet takes it in
    // linear space. Green 0.5 is therefore 0.5 in one and about 0.214 in the other, while alpha is
    // 0.5 in both.
    material.SetColor(Name("_Color"), ColorRGBA(1.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(ColorRGBA(1.0f, 0.5f, 0.0f, 0.5f), material.GetSavedProperties().m_Colors[Name("_Color")]);
    const Vector4f sheet = SheetVector(material, "_Color");
    EXPECT_NEAR(1.0f, sheet.x, 1e-5f);
    EXPECT_NEAR(0.214f, sheet.y, 1e-3f);
    EXPECT_NEAR(0.0f, sheet.z, 1e-6f);
    EXPECT_EQ(0.5f, sheet.w);
    // The getter has to undo the conversion: green must read as about 0.5, not as the sheet's
    // 0.214.
    const ColorRGBA back = material.GetColor(Name("_Color"));
    EXPECT_NEAR(0.5f, back.g, 1e-3f);
    EXPECT_NEAR(1.0f, back.r, 1e-3f);
    EXPECT_EQ(0.5f, back.a);

    // Components count from red at 0, so 3 is alpha and 1, used below, is green. Only the green
    // write is converted on its way to the sheet.
    material.SetColorComponent(Name("_Color"), 3, 0.25f);
    EXPECT_EQ(0.25f, material.GetSavedProperties().m_Colors[Name("_Color")].a);
    EXPECT_EQ(0.25f, SheetVector(material, "_Color").w) << "alpha is stored unconverted in both places";
    material.SetColorComponent(Name("_Color"), 1, 0.5f);
    EXPECT_NEAR(0.214f, SheetVector(material, "_Color").y, 1e-3f);
    material.SetColorComponent(Name("_Color"), 4, 9.0f);
    EXPECT_EQ(0.25f, material.GetSavedProperties().m_Colors[Name("_Color")].a) << "no fifth component";
}

// Setters change saved entries that exist and never add one: a value only the sheet holds goes
// with the next rebuild.
TEST_F(MaterialTest, SheetOnlyValuesAreLostAtTheNextRebuild)
{
    Material& material = NewMaterial(&NewShader(kColorShader));
    material.SetFloat(Name("_Undeclared"), 4.0f);
    EXPECT_EQ(4.0f, material.GetFloat(Name("_Undeclared")));
    EXPECT_EQ(0u, material.GetSavedProperties().m_Floats.count(Name("_Undeclared")));
    // This name already has a saved entry, as the shader declares it, so the value reaches the map
    // as well as the sheet and outlives the rebuild below.
    material.SetFloat(Name("_Shininess"), 0.7f);
    EXPECT_EQ(0.7f, material.GetSavedProperties().m_Floats[Name("_Shininess")]);
    // Waking the material again rebuilds the sheet from the shader's declarations and the saved
    // values. _Undeclared is in neither, so it reads as 0 afterwards.
    material.AwakeAfterLoad(4);
    EXPECT_EQ(0.0f, material.GetFloat(Name("_Undeclared")));
    EXPECT_EQ(0.7f, material.GetFloat(Name("_Shininess")));

    // Getters of properties the sheet lacks.
    EXPECT_EQ(Vector2f(1.0f, 1.0f), material.GetTextureScale(Name("_NoTexture")));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), material.GetTextureOffset(Name("_NoTexture")));
    EXPECT_TRUE(material.GetMatrix(Name("_NoMatrix")).IsIdentity());
    EXPECT_EQ(ColorRGBA(0, 0, 0, 0), material.GetColor(Name("_NoColor")));
    EXPECT_EQ(nullptr, material.GetTexture(Name("_MainTex")));
    // A declared texture property exists even while no texture is assigned, so HasProperty is true
    // although GetTexture has just returned null.
    EXPECT_TRUE(material.HasProperty(Name("_MainTex")));
    EXPECT_FALSE(material.HasProperty(Name("_NoTexture")));

    Matrix4x4f matrix;
    matrix.SetIdentity();
    // In column-major order element 12 is the first of the fourth column, the x translation, so a
    // transposed copy would show up here.
    matrix.GetPtr()[12] = 3.0f;
    material.SetMatrix(Name("_Mat"), matrix);
    EXPECT_EQ(3.0f, material.GetMatrix(Name("_Mat")).GetPtr()[12]);
    material.SetTextureScale(Name("_MainTex"), Vector2f(2.0f, 3.0f));
    // Component 2 is the x offset. The scale set just before must stay at (2, 3), in the sheet and
    // in the saved entry.
    material.SetTextureScaleOffsetComponent(Name("_MainTex"), 2, 0.5f);
    EXPECT_EQ(Vector2f(2.0f, 3.0f), material.GetTextureScale(Name("_MainTex")));
    EXPECT_EQ(Vector2f(2.0f, 3.0f), material.GetSavedProperties().m_TexEnvs[Name("_MainTex")].m_Scale);
    EXPECT_EQ(0.5f, material.GetSavedProperties().m_TexEnvs[Name("_MainTex")].m_Offset.x);
}

TEST_F(MaterialTest, UndeclaredSavedValuesSurviveAndWakeWithAShaderThatDeclaresThem)
{
    Shader& first = NewShader(kColorShader);
    Shader& more = NewShader(kMoreShader);
    Material& material = NewMaterial(&first);
    // The first shader does not declare _Gloss and a setter would not add a saved entry, so the
    // test puts it into the map directly.
    material.GetSavedProperties().m_Floats[Name("_Gloss")] = 0.25f;
    material.SetColor(Name("_Color"), ColorRGBA(0.1f, 0.2f, 0.3f, 1.0f));

    Material& loaded = NewMaterial(&first);
    Read(loaded, Write(material));
    // Reading changed only the saved data. Waking builds the sheet from it, and _Gloss stays out
    // of that sheet because the current shader does not declare it.
    loaded.AwakeAfterLoad(1);
    EXPECT_EQ(0.25f, loaded.GetSavedProperties().m_Floats[Name("_Gloss")]);
    EXPECT_FALSE(loaded.HasProperty(Name("_Gloss")));

    // The new shader declares _Gloss with default 0.9, yet the saved 0.25 goes over it when the
    // sheet is built. _Shininess, which this shader lacks, must keep its saved entry.
    loaded.SetShader(&more);
    EXPECT_EQ(0.25f, loaded.GetFloat(Name("_Gloss"))) << "the saved value, not the new shader's default";
    EXPECT_NEAR(0.2f, loaded.GetSavedProperties().m_Colors[Name("_Color")].g, 1e-6f) << "shared names keep their values";
    EXPECT_EQ(1u, loaded.GetSavedProperties().m_Floats.count(Name("_Shininess")));
    EXPECT_EQ(Name("_Gloss"), loaded.GetSavedProperties().m_Floats.find(Name("_Gloss"))->first);
}

TEST_F(MaterialTest, ANameReadTwiceKeepsItsFirstValue)
{
    Material& material = NewMaterial(&NewShader(kColorShader));
    // Emptying the map first leaves exactly two floats in the stream, so one entry after reading
    // proves that the second was dropped.
    material.GetSavedProperties().m_Floats.clear();
    material.GetSavedProperties().m_Floats[Name("_Twice")] = 1.0f;
    material.GetSavedProperties().m_Floats[Name("_Other")] = 2.0f;
    dynamic_array<uint8_t> bytes = Write(material);
    // Rename "_Other" in the stream to "_Twice" (same length).
    const char other[] = "_Other", twice[] = "_Twice";
    // Both names have six characters, so the overwrite leaves stored lengths and later positions
    // valid. The bound i + 6 <= size keeps the comparison inside the array, and the terminating
    // zeros are left out of it.
    for (size_t i = 0; i + 6 <= bytes.size(); ++i)
        if (memcmp(bytes.data() + i, other, 6) == 0)
            memcpy(bytes.data() + i, twice, 6);
    Material& loaded = NewMaterial(nullptr);
    Read(loaded, bytes);
    ASSERT_EQ(1u, loaded.GetSavedProperties().m_Floats.count(Name("_Twice")));
    EXPECT_EQ(loaded.GetSavedProperties().m_Floats.size(), 1u);
    const float first = loaded.GetSavedProperties().m_Floats[Name("_Twice")];
    EXPECT_TRUE(first == 1.0f || first == 2.0f);
    // The map is written in id order: whichever came first in the stream wins.
    const bool twiceFirst = Name("_Twice").index < Name("_Other").index;
    // Ids depend on which name was registered first in the process, so the test compares them and
    // does not assume an order. If _Twice has the lower id, its 1.0 is written and read first;
    // otherwise the renamed entry's 2.0 is.
    EXPECT_EQ(twiceFirst ? 1.0f : 2.0f, first);
}

// The type tree describes the serialized layout, so renaming a field, a type or a version in the
// Transfer methods shows up here.
TEST_F(MaterialTest, TheTypeTreeNamesVersionsAndVectorFlags)
{
    Material& material = NewMaterial(nullptr);
    TypeTree tree;
    GenerateTypeTree(material, tree, 0);
    EXPECT_EQ("Material", tree.m_Type);
    EXPECT_EQ(3, tree.m_Version);
    const TypeTree* saved = Child(tree, "m_SavedProperties");
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ("KestoPropertySheet", saved->m_Type);
    EXPECT_EQ(2, saved->m_Version);
    ASSERT_NE(nullptr, Child(tree, "m_Shader"));
    EXPECT_EQ("PPtr<Shader>", Child(tree, "m_Shader")->m_Type);
    const TypeTree* texEnvs = Child(*saved, "m_TexEnvs");
    ASSERT_NE(nullptr, texEnvs);
    // A map appears as an Array node whose data child is the pair, with the key under first and
    // the value under second.
    const TypeTree* pair = Child(*Child(*texEnvs, "Array"), "data");
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ("FastPropertyName", Child(*pair, "first")->m_Type);
    const TypeTree* texEnv = Child(*pair, "second");
    EXPECT_EQ("KestoTexEnv", texEnv->m_Type);
    // Masking tests the kVector2MetaFlag bit alone, so other flags on the node do not matter.
    EXPECT_EQ(0x200000, Child(*texEnv, "m_Scale")->m_MetaFlag & 0x200000);
    EXPECT_EQ(0x200000, Child(*texEnv, "m_Offset")->m_MetaFlag & 0x200000);
    // The value is the second half of the pair and so its last child.
    EXPECT_EQ("ColorRGBA", Child(*Child(*Child(*saved, "m_Colors"), "Array"), "data")->m_Children.back().m_Type);
}

TEST_F(MaterialTest, QueuesFollowTheShaderUnlessAScriptChoseOne)
{
    // With no shader assigned, both the shader and the queue come from the default shader.
    Material& plain = NewMaterial(nullptr);
    EXPECT_EQ(Shader::GetDefault(), plain.GetShader());
    EXPECT_EQ(Shader::GetDefault()->GetRenderQueue(), plain.GetActualRenderQueue());

    Shader& transparent = NewShader(kColorShader);
    Shader& geometry = NewShader(kMoreShader);
    Material& material = NewMaterial(&transparent);
    EXPECT_EQ(3000, material.GetActualRenderQueue());
    // No script has chosen a queue yet, so the material takes the new shader's, from 3000 to 2000.
    material.SetShader(&geometry);
    EXPECT_EQ(2000, material.GetActualRenderQueue());
    material.SetCustomRenderQueue(3100);
    // The word is signed, so with kScriptQueueBit set it reads as negative, while
    // GetActualRenderQueue must still give the plain 3100.
    EXPECT_LT(material.GetRenderQueueWord(), 0) << "the top bit marks a script's queue";
    material.SetShader(&transparent);
    EXPECT_EQ(3100, material.GetActualRenderQueue());
    // Dropping the shader brings back the default one but must not drop the script's queue.
    material.SetShader(nullptr);
    EXPECT_EQ(3100, material.GetActualRenderQueue());
    EXPECT_EQ(Shader::GetDefault(), material.GetShader());
}

TEST_F(MaterialTest, SetPassAddsTheMaterialsKeywordsForThePassOnly)
{
    Material& material = NewMaterial(&NewShader(kColorShader));
    material.SetShaderKeywords({ EngineString("MATERIAL_TEST_ON") });
    const int index = GetShaderKeywordIndex("MATERIAL_TEST_ON");
    EXPECT_TRUE(material.GetShaderKeywordSet().IsEnabled(index));
    // The global keyword set is shared by the whole process, so the test starts from an empty one
    // and empties it again at the end.
    GlobalShaderKeywords().Reset();
    // With SPOT enabled the mask is not zero beforehand. A SetPass that cleared the mask and did
    // not restore it would therefore fail the check.
    GlobalShaderKeywords().Enable(GetShaderKeywordIndex("SPOT"));
    const uint64_t before = GlobalShaderKeywords().GetMask();
    material.SetPass(0, 0);
    EXPECT_EQ(before, GlobalShaderKeywords().GetMask()) << "restored after the pass";
    EXPECT_EQ(1, material.GetPassCount());
    EXPECT_EQ(nullptr, material.SetPass(5, 0)) << "a pass the subshader does not have";
    EXPECT_EQ(nullptr, material.SetPass(0, 3));
    // The two refused passes must leave the global mask alone too, early return or not.
    EXPECT_EQ(before, GlobalShaderKeywords().GetMask());
    GlobalShaderKeywords().Reset();
}

TEST_F(MaterialTest, InstancesCopiesAndCopiedProperties)
{
    Shader& shader = NewShader(kColorShader);
    Material& shared = NewMaterial(&shader);
    shared.SetName("Wood");
    shared.SetShaderKeywords({ EngineString("MATERIAL_TEST_ON") });
    shared.SetFloat(Name("_Shininess"), 0.6f);
    Material& owner = NewMaterial(nullptr);
    Material& otherOwner = NewMaterial(nullptr);

    // Instancing copies the material for one owner: shader, values and keywords come along, and
    // the owner's instance ID is recorded.
    Material& instance = Keep(Material::GetInstantiatedMaterial(&shared, &owner));
    EXPECT_NE(&shared, &instance);
    EXPECT_STREQ("Wood (Instance)", instance.GetName());
    EXPECT_EQ(owner.GetInstanceID(), instance.GetOwner());
    EXPECT_EQ(&shader, instance.GetShader());
    EXPECT_EQ(0.6f, instance.GetFloat(Name("_Shininess")));
    EXPECT_EQ(shared.GetShaderKeywords(), instance.GetShaderKeywords());
    EXPECT_TRUE(instance.IsShaderUserLinked());
    EXPECT_EQ(&instance, Material::GetInstantiatedMaterial(&instance, &owner)) << "the owner's instance already";
    // The instance belongs to another owner, so it is copied again, and the suffix is added to a
    // name that already has one.
    Material& again = Keep(Material::GetInstantiatedMaterial(&instance, &otherOwner));
    EXPECT_STREQ("Wood (Instance) (Instance)", again.GetName());

    // A null material is not an error: the default diffuse material is instanced in its place.
    Material& fallback = Keep(Material::GetInstantiatedMaterial(nullptr, &owner));
    EXPECT_STREQ((EngineString(Material::GetDefaultDiffuse()->GetName()) + " (Instance)").c_str(), fallback.GetName());
    // Repeated calls must return the same shared object, not a new one each time.
    EXPECT_EQ(Material::GetDefaultDiffuse(), Material::GetDefaultDiffuse());
    EXPECT_EQ(13, Material::GetDefaultDiffuse()->GetHideFlags());

    // Unlike an instance, a plain copy starts without keywords, though the property values still
    // come along.
    Material& copy = Keep(Material::CreateMaterialCopy(shared, 0));
    EXPECT_TRUE(copy.GetShaderKeywords().empty()) << "copies drop the keywords";
    EXPECT_EQ(0.6f, copy.GetFloat(Name("_Shininess")));

    Material& target = NewMaterial(&NewShader(kMoreShader));
    target.SetShaderKeywords({ EngineString("TARGET_ON") });
    Shader* targetShader = target.GetShader();
    // Only properties move: the target keeps its own shader and keywords. Its shader does not
    // declare _Shininess, yet 0.6 must arrive in both the sheet and the saved map.
    target.CopyPropertiesFromMaterial(shared);
    EXPECT_EQ(targetShader, target.GetShader());
    ASSERT_EQ(1u, target.GetShaderKeywords().size());
    EXPECT_EQ("TARGET_ON", target.GetShaderKeywords()[0]);
    EXPECT_EQ(0.6f, target.GetFloat(Name("_Shininess")));
    EXPECT_EQ(0.6f, target.GetSavedProperties().m_Floats[Name("_Shininess")]);
    // The sheet must still name the target as its owner after taking over the other material's
    // values.
    EXPECT_EQ(&target, target.GetProperties().GetOwner());
}

TEST_F(MaterialTest, ATextureOfAnotherDimensionIsReportedAndTheSavedReferenceKept)
{
    const char text[] = "Shader \"Test/Cube\" { Properties { _Cube (\"Cube\", Cube) = \"\" {} _MainTex (\"Base\", 2D) = \"white\" {} }"
        " SubShader { Pass { SetTexture[_MainTex] { combine texture } } } }";
    Material& material = NewMaterial(&NewShader(text));
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    ASSERT_NE(nullptr, texture);
    texture->Reset();
    // TearDown walks the list backwards, so an entry at the front is destroyed last, after the
    // material that refers to the texture.
    m_Objects.insert(m_Objects.begin(), texture->GetInstanceID());
    LogCapture log;
    material.SetTexture(Name("_Cube"), texture);
    EXPECT_EQ(1, log.Count("texture property '_Cube': Dimensions must match"));
    // Taken as a baseline, so the next check sees only whether the fitting assignment adds a
    // report.
    const int reports = log.Count("Dimensions must match");
    material.SetTexture(Name("_MainTex"), texture);
    EXPECT_EQ(reports, log.Count("Dimensions must match")) << "a 2D texture fits a 2D property";
    EXPECT_EQ(texture, material.GetTexture(Name("_MainTex")));
    // The mismatch is reported but the assignment is not undone: GetTexture still returns the 2D
    // texture for the cube property.
    EXPECT_EQ(texture, material.GetTexture(Name("_Cube"))) << "the saved reference is the caller's";
}

TEST_F(MaterialTest, LerpClampsItsFactor)
{
    Shader& shader = NewShader(kColorShader);
    Material& start = NewMaterial(&shader);
    Material& end = NewMaterial(&shader);
    Material& blend = NewMaterial(&shader);
    start.SetFloat(Name("_Shininess"), 0.0f);
    end.SetFloat(Name("_Shininess"), 1.0f);
    // Between 0 and 1 the factor is also the expected result. -3 is clamped to 0 and gives the
    // start value, 7 is clamped to 1 and gives the end value.
    const struct { float t, expected; } cases[] = { { 0.25f, 0.25f }, { -3.0f, 0.0f }, { 7.0f, 1.0f } };
    for (const auto& c : cases)
    {
        blend.Lerp(start, end, c.t);
        EXPECT_FLOAT_EQ(c.expected, blend.GetFloat(Name("_Shininess"))) << c.t;
    }
    // Lerp writes to the sheet alone; the saved entry still has the shader's default of 0.3.
    EXPECT_EQ(0.3f, blend.GetSavedProperties().m_Floats[Name("_Shininess")]) << "the saved maps are not touched";
}

TEST_F(MaterialTest, TheFinalCleanUpDropsEverySheet)
{
    Material& a = NewMaterial(&NewShader(kColorShader));
    Material& b = NewMaterial(nullptr);
    // Both sheets are requested first, so that the clean-up has something to drop.
    a.GetProperties();
    b.GetProperties();
    ReleaseMaterialsForCleanup();
    EXPECT_EQ(nullptr, a.GetPropertiesIfBuilt());
    EXPECT_EQ(nullptr, b.GetPropertiesIfBuilt());
    // Letting the sheet go also takes the material off its shader's user list and marks its pass
    // caches as changed.
    EXPECT_FALSE(a.IsShaderUserLinked());
    EXPECT_TRUE(a.ArePassCachesChanged());
    EXPECT_EQ(Material::GetDefaultDiffuse(), GetDefaultMaterialForPrimitives());
}

namespace
{
    // In its own process: keyword indices are handed out once per run.
    void KeywordsPastTheTableSetNoBit()
    {
        // The condition does the work: each round registers a new FILL_ name, until an index of 64
        // or more comes back and the 64-bit mask has no bit left.
        for (int i = 0; GetShaderKeywordIndex(("FILL_" + std::to_string(i)).c_str()) < 64; ++i)
        {
        }
        Material* material = static_cast<Material*>(Object::CreateByClassID(Material::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // ONE_TOO_MANY is new and finds the table full, while SPOT still has a bit. The mask must
        // hold SPOT's bit and nothing else, so the extra keyword may not wrap round onto another's
        // bit.
        material->SetShaderKeywords({ EngineString("ONE_TOO_MANY"), EngineString("SPOT") });
        const bool spot = material->GetShaderKeywordSet().IsEnabled(GetShaderKeywordIndex("SPOT"));
        const uint64_t mask = material->GetShaderKeywordSet().GetMask();
        fprintf(stderr, "keywords: spot %d mask %llx\n", spot ? 1 : 0, (unsigned long long)mask);
        // Leaves at once, without TearDown or static destructors. Exit code 0 reports success to
        // the parent; stderr is unbuffered, so the line above has already been written.
        _exit(spot && mask == (uint64_t(1) << GetShaderKeywordIndex("SPOT")) ? 0 : 1);
    }
}

TEST_F(MaterialTest, KeywordsPastTheSixtyFourthSetNoBit)
{
    // The threadsafe style starts the test program afresh for the child, so the keyword table is
    // not shared with the parent and filling it does not affect later tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(KeywordsPastTheTableSetNoBit(), ::testing::ExitedWithCode(0), "keywords: spot 1");
}
