// The tweening library's managed tests (Scripts/Tweening/*Tests.cs) over the engine's real
// internal calls: the firstpass assembly loaded beside the engine's with a script asset for
// MotionTween (components are added by class name), and whole frames stepped on the platform's
// manual clock:
// the start-up calls, fixed steps with the physics step, Update, LateUpdate and the delayed calls.
#include <gtest/gtest.h>
#include "Classes/ProcessEntry.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Platform/Shell/PlatformClock.h"

namespace
{
// Runs the managed tween tests as native test cases, one managed class in each. The fixture puts
// physics, audio, time, screen and graphics device in place, then publishes itself through s_Host,
// by which the static internal call Frames_Step reaches it. A managed test asks for a frame of so
// many seconds; Step moves the manual clock by that much and runs the frame's phases in order.
// TearDown destroys the game objects while the managers they use still stand, then puts back or
// drops what SetUp installed.
class Tweening;
// Set as the last act of SetUp and cleared first in TearDown, so a frame can run only while every
// manager that Step uses is in place.
Tweening* s_Host = nullptr;

// Declared ahead because RegisterTestCalls takes its address, while its body needs the complete
// class below.
void Frames_Step(double realSeconds);

bool RegisterTestCalls()
{
    // The string must match the managed class and method exactly. The cast to a plain pointer
    // drops the signature, so the compiler can't check that the managed side passes one double.
    return RegisterInternalCall("KestoEngineTests.TweenFrames::Step", (const void*)&Frames_Step);
}

// Every binding the player registers, before the runtime starts.
const bool s_Registered = (AddShellInternalCallRegistrations(), AddInternalCallRegistration(RegisterTestCalls), true);

class Tweening : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        // Reads the flag whose initializer queued the bindings before main. The initializer ends
        // in a comma and true, so this says that it ran, not that each call was accepted.
        ASSERT_TRUE(s_Registered);
        InstallPhysicsClassImplementations();
        // The colour and sound tweens' targets and the camera fade's GUI texture.
        InstallLightingClassImplementations();
        InstallOverlayClassImplementations();
        InstallAudioClassImplementations();
        // Renderers with materials for the colour tween.
        InstallShaderClassImplementation();
        InstallMaterialClassImplementation();
        InstallMeshClassImplementation();
        InstallRendererClassImplementations();
        ResetGraphicsCaps();
        // The device is a member of the fixture, so TearDown has to clear this global pointer
        // before the fixture object goes away.
        SetGfxDevice(&m_Device);
        ShaderLang::InstallShaderLangServices();
        ShaderLang::InitShaderLang();
        ScriptingTests::ScriptComponentFixture::SetUp();
        InstallComponentRequirementHooks();
        InstallCoroutineServices();
        std::string firstpass = ScriptingTests::GetManagedFolder() + "/Assembly-CSharp-firstpass.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), firstpass.c_str());
        ASSERT_NE(nullptr, assembly) << firstpass;
        // The empty string is the namespace: MotionTween is looked up in the global one.
        MonoClass* klass = mono_class_from_name(mono_assembly_get_image(assembly), "", "MotionTween");
        ASSERT_NE(nullptr, klass);
        // The script asset AddComponent("MotionTween") finds, as the player's data holds one.
        m_Script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        m_Script->Init(klass);
        m_Script->SetName("MotionTween");
        m_Script->AwakeAfterLoad(4);
        // Only the ID goes on the inherited list; this class's own TearDown does not destroy the
        // script.
        m_Made.push_back(m_Script->GetInstanceID());
        RegisterMonoScript(*m_Script);
        m_Physics = CreateTestPhysicsManager();
        ASSERT_NE(nullptr, m_Physics);
        // Clips made by script have their length only with an audio manager.
        m_Audio = CreateTestAudioManager();
        ASSERT_NE(nullptr, m_Audio);
        // From here the order matters: the clock turns manual and becomes the time source before
        // the time manager is created, so whatever the manager reads as its start comes from the
        // manual clock.
        m_PreviousClock = Platform::GetClockKind();
        Platform::SetClockKind(Platform::ClockKind::kManual);
        Platform::AdvanceManualClock(100.0);
        TimeManager::SetRealTimeFunction(&Platform::GetClockSeconds);
        m_PreviousTime = GetManagerByIndex(kTimeManager);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        m_Screen.SetScreenSize(48, 32);
        SetScreenManager(&m_Screen);
        s_Host = this;
    }

    void TearDown() override
    {
        s_Host = nullptr;
        // IDs are gathered before anything is destroyed, because destroying a parent takes its
        // children with it. A pointer kept from the search could then be dangling, while the
        // lookup by ID simply finds nothing and the loop goes on.
        dynamic_array<Object*> left(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &left, true);
        std::vector<int> ids;
        for (Object* go : left)
            ids.push_back(go->GetInstanceID());
        for (int id : ids)
            if (Object* go = Object::FindByInstanceID(id))
                DestroyObjectImmediate(go);
        ScriptingTests::ScriptComponentFixture::TearDown();
        ReleaseQueuedCoroutines();
        // The slot gets its earlier manager back before the test's one is destroyed, so it never
        // points at a destroyed object.
        SetManagerByIndex(kTimeManager, m_PreviousTime);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        Platform::SetClockKind(m_PreviousClock);
        DestroyTestPhysicsManager(m_Physics);
        DestroyTestAudioManager(m_Audio);
        ShaderLang::CleanupShaderLang();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
        SetScreenManager(nullptr);
    }

public:
    // One frame as the player loop runs it, after the real clock moved on.
    void Step(double realSeconds)
    {
        Platform::AdvanceManualClock(realSeconds);
        // Must follow the clock's move, since the manager takes its time from that clock.
        m_Time->Update();
        // Start-up calls come before the fixed steps and Update, so an object made since the last
        // frame has been started when those reach it.
        m_Calls->Update(DelayedCallManager::kRunStartupFrame);
        while (m_Time->StepFixedTime())
        {
            // Behaviours go before physics, so what they set on a body counts in this same step.
            // The loop may run no times, once or several times in a frame, depending on how much
            // time has passed.
            GetFixedBehaviourManager().Update();
            m_Physics->PhysicsFixedStep();
            m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
        }
        m_Physics->PhysicsAfterFixedSteps();
        GetBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        // The same mode runs a second time so that calls queued during LateUpdate needn't wait for
        // the next frame.
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        m_Calls->Update(DelayedCallManager::kEndOfFrame);
    }

private:
    MonoScript* m_Script = nullptr;
    // The kind of clock found by SetUp, put back by TearDown so that later tests in the process
    // get it again.
    Platform::ClockKind m_PreviousClock = Platform::ClockKind::kReal;
    PhysicsManager* m_Physics = nullptr;
    AudioManager* m_Audio = nullptr;
    RecordingGfxDevice m_Device;
    Object* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
    ScreenManager m_Screen;
};

void Frames_Step(double realSeconds)
{
    // With no fixture set up the request is dropped without an error.
    if (s_Host != nullptr)
        s_Host->Step(realSeconds);
}
} // namespace

// Each case gets a new fixture, and so new managers. The string picks the managed class and need
// not resemble the case's name: LookShakePunchTests runs TweenLookShakeTests.
TEST_F(Tweening, ArgumentTests) { ScriptingTests::RunManagedTestClass("TweenArgumentTests"); }
TEST_F(Tweening, EaseCurveTests) { ScriptingTests::RunManagedTestClass("TweenEaseCurveTests"); }
TEST_F(Tweening, LifecycleTests) { ScriptingTests::RunManagedTestClass("TweenLifecycleTests"); }
TEST_F(Tweening, TransformTweenTests) { ScriptingTests::RunManagedTestClass("TweenTransformTests"); }
// The filter Tweening.PathTests runs this case alone; Tweening.Path* also takes in PathTweenTests
// at the end.
TEST_F(Tweening, PathTests) { ScriptingTests::RunManagedTestClass("TweenPathTests"); }
TEST_F(Tweening, LauncherTests) { ScriptingTests::RunManagedTestClass("TweenLauncherTests"); }
TEST_F(Tweening, FromLauncherTests) { ScriptingTests::RunManagedTestClass("TweenFromLauncherTests"); }
TEST_F(Tweening, DampingTests) { ScriptingTests::RunManagedTestClass("TweenDampingTests"); }
TEST_F(Tweening, CameraFadeTests) { ScriptingTests::RunManagedTestClass("TweenCameraFadeTests"); }
TEST_F(Tweening, ControlTests) { ScriptingTests::RunManagedTestClass("TweenControlTests"); }
TEST_F(Tweening, ValueSoundTweenTests) { ScriptingTests::RunManagedTestClass("TweenValueSoundTests"); }
TEST_F(Tweening, LookShakePunchTests) { ScriptingTests::RunManagedTestClass("TweenLookShakeTests"); }
TEST_F(Tweening, PathTweenTests) { ScriptingTests::RunManagedTestClass("TweenPathTargetTests"); }
