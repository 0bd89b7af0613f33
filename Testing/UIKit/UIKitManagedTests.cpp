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
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
double s_Now = 100.0;
double ManualClock() { return s_Now; }
void Clock_Advance(double seconds) { s_Now += seconds; }

bool RegisterClock()
{
    return RegisterInternalCall("KestoEngineTests.UIKitClock::Advance", (const void*)&Clock_Advance);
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
        InstallPhysicsClassImplementations();
        InstallMeshClassImplementation();
        InstallMaterialClassImplementation();
        InstallShaderClassImplementation();
        InstallRendererClassImplementations();
        InstallAudioClassImplementations();
        InstallCameraClassImplementation();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        InstallComponentRequirementHooks();
        // The kit's assembly first: the test assembly refers to it.
        std::string kit = ScriptingTests::GetManagedFolder() + "/Assembly-CSharp-firstpass.dll";
        ASSERT_NE(nullptr, mono_domain_assembly_open(mono_domain_get(), kit.c_str())) << kit;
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
        SetManagerByIndex(kScriptMapper, m_PreviousMapper);
        SetManagerByIndex(kTimeManager, m_PreviousTime);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        DestroyTestPhysicsManager(m_Physics);
    }

    PhysicsManager* m_Physics = nullptr;
    Object* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
    Object* m_PreviousMapper = nullptr;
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
TEST_F(UIKit, GlyphTests) { ScriptingTests::RunManagedTestClass("BMGlyphTests"); }
TEST_F(UIKit, TextReaderTests) { ScriptingTests::RunManagedTestClass("UITextReaderTests"); }
