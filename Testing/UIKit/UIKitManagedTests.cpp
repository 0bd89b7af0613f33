// The UI kit's managed tests (Scripts/UIKit/*Tests.cs) over the engine's real internal calls: the
// kit's assembly loaded beside the engine's, the UI shaders of the sample data in the script
// mapper, and the real-time clock under the tests' control.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
double s_Now = 100.0;
double ManualClock() { return s_Now; }
void Clock_Advance(double seconds) { s_Now += seconds; }

// Text assets the language tests make: loose, or resources loadable by their name. The resource
// table and the delayed calls are the tests' own, made on first use and dropped after each test.
ResourceManager* s_Resources = nullptr;
Object* s_PreviousResources = nullptr;
DelayedCallManager* s_Calls = nullptr;

MonoObject* TextAssets_Make(MonoString* name, MonoArray* bytes, MonoBoolean asResource)
{
    TextAsset* asset = static_cast<TextAsset*>(Object::CreateByClassID(TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (asset == nullptr || name == nullptr)
        return nullptr;
    asset->Reset();
    char* text = mono_string_to_utf8(name);
    std::string path = text;
    mono_free(text);
    asset->SetName(path.c_str());
    if (bytes != nullptr)
        asset->SetScriptUnchecked(EngineString(mono_array_addr(bytes, char, 0), mono_array_length(bytes)));
    if (asResource)
    {
        if (s_Resources == nullptr)
        {
            s_PreviousResources = GetManagerByIndex(kResourceManager);
            s_Resources = static_cast<ResourceManager*>(Object::CreateByClassID(ResourceManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            SetManagerByIndex(kResourceManager, s_Resources);
        }
        for (char& c : path)
            c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        s_Resources->AddResource(EngineString(path.c_str()), PPtr<Object>(asset));
    }
    return ScriptingObjectOfObject(asset);
}

void Frame_KeepDelayedCalls()
{
    if (s_Calls != nullptr)
        return;
    s_Calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, s_Calls);
}

void Frame_RunDelayedCalls()
{
    if (s_Calls != nullptr)
        s_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
}

MonoBoolean Frame_IsKeptOnLoad(MonoObject* managed)
{
    Object* object = ScriptingObjectToObject<Object>(managed);
    if (object == nullptr)
        return false;
    for (int32_t id : GetLevelLoadState().keptObjects)
        if (id == object->GetInstanceID())
            return true;
    return false;
}

void TextAssets_DropResources()
{
    if (s_Resources == nullptr)
        return;
    SetManagerByIndex(kResourceManager, s_PreviousResources);
    DestroySingleObject(s_Resources);
    s_Resources = nullptr;
}

void DropTestManagers()
{
    TextAssets_DropResources();
    if (s_Calls != nullptr)
    {
        SetManagerByIndex(kDelayedCallManager, nullptr);
        DestroySingleObject(s_Calls);
        s_Calls = nullptr;
    }
}

bool RegisterClock()
{
    return RegisterInternalCall("KestoEngineTests.UIKitClock::Advance", (const void*)&Clock_Advance) &&
        RegisterInternalCall("KestoEngineTests.UIKitTextAssets::Make", (const void*)&TextAssets_Make) &&
        RegisterInternalCall("KestoEngineTests.UIKitTextAssets::DropResources", (const void*)&TextAssets_DropResources) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::KeepDelayedCalls", (const void*)&Frame_KeepDelayedCalls) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::RunDelayedCalls", (const void*)&Frame_RunDelayedCalls) &&
        RegisterInternalCall("KestoEngineTests.UIKitFrame::IsKeptOnLoad", (const void*)&Frame_IsKeptOnLoad);
}

// Every binding the player registers, before the runtime starts.
const bool s_Registered = (AddShellInternalCallRegistrations(), AddInternalCallRegistration(RegisterClock), true);

const char* const kShaders[][2] = {
    { "VertexColor.shader", "Kesto UI/Vertex Color" },
    { "VertexColorAlphaClip.shader", "Kesto UI/Vertex Color (AlphaClip)" },
    { "VertexColorSoftClip.shader", "Kesto UI/Vertex Color (SoftClip)" },
    { "Depth.shader", "Kesto UI/Depth" },
};

std::string ReadText(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, n);
        fclose(file);
    }
    return text;
}

class UIKit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_Registered);
        // The built-in tags: the game's scripts compare with them.
        RegisterDefaultTagsAndLayers();
        // A device for the shaders to parse against: materials then know their properties.
        SetGfxDevice(&Device());
        ShaderLang::InstallShaderLangServices();
        InstallPhysicsClassImplementations();
        InstallMeshClassImplementation();
        InstallMaterialClassImplementation();
        InstallShaderClassImplementation();
        InstallRendererClassImplementations();
        InstallAudioClassImplementations();
        InstallCameraClassImplementation();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        InstallComponentRequirementHooks();
        // The kit's assembly first: the test assembly refers to it. The scripting manager loaded it
        // from the project folder; the same path gives the same assembly.
        std::string kit = ScriptingTests::GetProjectFolder() + "/Managed/Assembly-CSharp-firstpass.dll";
        ASSERT_NE(nullptr, mono_domain_assembly_open(mono_domain_get(), kit.c_str())) << kit;
        // Script assets for the classes the scripts add by name, as the player's data holds them.
        MonoAssembly* game = mono_domain_assembly_open(mono_domain_get(), (ScriptingTests::GetBuildFolder() + "/ManagedTests/Assembly-CSharp.dll").c_str());
        ASSERT_NE(nullptr, game);
        const std::pair<const char*, MonoAssembly*> named[] = {
            { "MotionTween", mono_domain_assembly_open(mono_domain_get(), kit.c_str()) },
            { "NamedValueHolder", game },
        };
        for (const auto& entry : named)
        {
            MonoClass* klass = mono_class_from_name(mono_assembly_get_image(entry.second), "", entry.first);
            ASSERT_NE(nullptr, klass) << entry.first;
            MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            script->Init(klass);
            script->SetName(entry.first);
            script->AwakeAfterLoad(4);
            RegisterMonoScript(*script);
            m_Scripts.push_back(script->GetInstanceID());
        }
        m_Physics = CreateTestPhysicsManager();
        ASSERT_NE(nullptr, m_Physics);
        // A time manager of its own on the manual clock: real time starts at 0.
        TimeManager::SetRealTimeFunction(&ManualClock);
        m_PreviousTime = GetManagerByIndex(kTimeManager);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        m_PreviousMapper = GetManagerByIndex(kScriptMapper);
        SetManagerByIndex(kScriptMapper, SharedMapper());
        ASSERT_NE(nullptr, GetManagerByIndex(kScriptMapper));
    }

    // The UI shaders of the sample data, parsed once for the whole program.
    static ScriptMapper* SharedMapper()
    {
        static ScriptMapper* mapper = nullptr;
        if (mapper != nullptr)
            return mapper;
        mapper = static_cast<ScriptMapper*>(Object::CreateByClassID(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        if (mapper == nullptr)
            return nullptr;
        mapper->Reset();
        for (const auto& entry : kShaders)
        {
            std::string text = ReadText(std::string(KESTO_UI_SHADER_DIR) + "/" + entry[0]);
            Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
            EXPECT_FALSE(text.empty()) << entry[0];
            if (shader == nullptr || text.empty())
                continue;
            shader->Reset();
            shader->SetName(entry[1]);
            shader->SetScript(EngineString(text.c_str(), text.size()), false);
            mapper->AddShader(shader, EngineString(entry[1]));
        }
        return mapper;
    }

    void TearDown() override
    {
        dynamic_array<Object*> left(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &left, true);
        std::vector<int> ids;
        for (Object* go : left)
            ids.push_back(go->GetInstanceID());
        for (int id : ids)
            if (Object* go = Object::FindByInstanceID(id))
                DestroyObjectImmediate(go);
        for (int id : m_Scripts)
            if (Object* script = Object::FindByInstanceID(id))
                DestroySingleObject(script);
        m_Scripts.clear();
        DropTestManagers();
        SetManagerByIndex(kScriptMapper, m_PreviousMapper);
        SetManagerByIndex(kTimeManager, m_PreviousTime);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        DestroyTestPhysicsManager(m_Physics);
        SetGfxDevice(nullptr);
    }

    static RecordingGfxDevice& Device()
    {
        static RecordingGfxDevice device;
        return device;
    }

    PhysicsManager* m_Physics = nullptr;
    Object* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
    Object* m_PreviousMapper = nullptr;
    std::vector<int> m_Scripts;
};
} // namespace

TEST_F(UIKit, ListTests) { ScriptingTests::RunManagedTestClass("UIListTests"); }
TEST_F(UIKit, WidgetGeometryTests) { ScriptingTests::RunManagedTestClass("UIWidgetGeometryTests"); }
TEST_F(UIKit, WidgetTests) { ScriptingTests::RunManagedTestClass("UIWidgetTests"); }
TEST_F(UIKit, MathTests) { ScriptingTests::RunManagedTestClass("UIMathTests"); }
TEST_F(UIKit, ToolsTests) { ScriptingTests::RunManagedTestClass("UIToolsTests"); }
TEST_F(UIKit, DrawBatchTests) { ScriptingTests::RunManagedTestClass("UIDrawBatchTests"); }
TEST_F(UIKit, DebugLogTests) { ScriptingTests::RunManagedTestClass("UIDebugLogTests"); }
TEST_F(UIKit, RealTimeBehaviourTests) { ScriptingTests::RunManagedTestClass("RealTimeBehaviourTests"); }
TEST_F(UIKit, SpriteAtlasTests) { ScriptingTests::RunManagedTestClass("UISpriteAtlasTests"); }
TEST_F(UIKit, ScreenRootTests) { ScriptingTests::RunManagedTestClass("UIScreenRootTests"); }
TEST_F(UIKit, SpriteWidgetTests) { ScriptingTests::RunManagedTestClass("UISpriteWidgetTests"); }
TEST_F(UIKit, TextureWidgetTests) { ScriptingTests::RunManagedTestClass("UITextureWidgetTests"); }
TEST_F(UIKit, WidgetPanelTests) { ScriptingTests::RunManagedTestClass("UIWidgetPanelTests"); }
TEST_F(UIKit, GlyphTests) { ScriptingTests::RunManagedTestClass("BMGlyphTests"); }
TEST_F(UIKit, TextReaderTests) { ScriptingTests::RunManagedTestClass("UITextReaderTests"); }
TEST_F(UIKit, InlineSymbolTests) { ScriptingTests::RunManagedTestClass("BMInlineSymbolTests"); }
TEST_F(UIKit, TextCatalogTests) { ScriptingTests::RunManagedTestClass("UITextCatalogTests"); }
// The game's scripts: utilities, data tables and their records.
TEST_F(UIKit, GameScriptUtilitiesTests) { ScriptingTests::RunManagedTestClass("ScriptUtilitiesTests"); }
TEST_F(UIKit, GameDataTableLoaderTests) { ScriptingTests::RunManagedTestClass("DataTableLoaderTests"); }
TEST_F(UIKit, GameDataTableRecordsTests) { ScriptingTests::RunManagedTestClass("DataTableRecordsTests"); }
// The game's shared screen machinery.
TEST_F(UIKit, GameLayoutUtilTests) { ScriptingTests::RunManagedTestClass("LayoutUtilTests"); }
TEST_F(UIKit, GameMenuDialTests) { ScriptingTests::RunManagedTestClass("MenuDialTests"); }
TEST_F(UIKit, GameSceneBehavioursTests) { ScriptingTests::RunManagedTestClass("SceneBehavioursTests"); }
