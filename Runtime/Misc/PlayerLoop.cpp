/*
 * Runs one tick of the player: time, input, fixed steps, behaviour updates, animation, rendering
 * and present, in a fixed order. PlayerLoop drives the tick and reaches the subsystems through
 * managers, which may be null, and through the player hooks. Each step is announced to an optional
 * recorder just before its work, and timers add the cost of some phases to a shared record that
 * the present clears. A device either presents at the end of the tick or, from the second tick on,
 * at the start of the following one, and file-level flags carry that state between ticks.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    bool s_InPlayerLoop = false;
    // Set by PlayerRenderFrame and cleared by PlayerPresentFrame. The late present tests it, so a
    // tick that rendered nothing is not presented by the next one.
    bool s_FrameRenderedNotPresented = false;
    bool s_PresentedOnce = false;
    // Times add up from one present to the next, while fixedUpdateCount is overwritten in each
    // tick.
    FramePhaseTimes s_FramePhaseTimes = {};
    PlayerLoopStepRecorder* s_Recorder = nullptr;

    // Looked up by step number, so the order must follow the step numbering. A list that is too
    // short still compiles and leaves null names at its end.
    const char* const kStepNames[kPlayerLoopStepCount] = {
        "ProceduralMaterials", "CursorCheck", "LatePresent", "TimeUpdate", "WebStreams", "Preloading", "Visibility",
        "ReleaseRenderBuffers", "TrimTextMeshes", "Input", "DelayedCalls4", "PhysicsWhilePaused",
        "PhysicsBeforeFixedSteps", "AudioFixedUpdate", "FixedUpdate", "AnimatorFixedEvaluate", "AnimationFixed",
        "PhysicsFixedStep", "AnimatorFixedWrite", "DelayedCalls1", "PhysicsAfterFixedSteps", "GUIEvents",
        "MouseEvents", "NavMesh", "Update", "DelayedCalls2", "Animation", "Network", "ParticlesBegin", "LateUpdate",
        "DelayedCalls2Late", "AudioUpdate", "LegacyParticles", "PhysicsBeforeRender", "ParticlesEnd", "Skinning",
        "SendMessages", "UpdateManager", "VideoTextures", "Render", "DelayedCalls32", "EndFrame", "Present",
        "CullingEndFrame", "ScreenManager", "InputEndFrame", "GlyphCounter", "TextFieldReset", "GameCenterCallback",
        "ResetFrameStats",
    };

    // The report does not depend on the work being there: kStepInput, for example, is recorded
    // even when there is no input manager.
    void Step(PlayerLoopStep step)
    {
        if (s_Recorder != nullptr)
            s_Recorder(step);
    }

    // Adds the time from construction to destruction to one accumulator.
    class PhaseTimer
    {
    public:
        // Keeps a reference, so the accumulator must outlive the timer. Timers may overlap, and
        // the shared time then counts in both phases.
        explicit PhaseTimer(uint64_t& accumulator) : m_Accumulator(accumulator), m_Start(GetAbsoluteTime()) {}
        ~PhaseTimer() { m_Accumulator += GetAbsoluteTime() - m_Start; }
        PhaseTimer(const PhaseTimer&) = delete;
        PhaseTimer& operator=(const PhaseTimer&) = delete;

    private:
        uint64_t& m_Accumulator;
        uint64_t m_Start;
    };

    // The class is checked before the cast, so a slot holding some other kind of object reads as
    // empty and callers need only a null test.
    GameManager* ManagerAt(int index)
    {
        Object* manager = GetManagerByIndex(index);
        if (manager == nullptr || !manager->IsDerivedFrom(GameManager::GetClassIDStatic()))
            return nullptr;
        return static_cast<GameManager*>(manager);
    }

    // The mask selects which delayed calls run at this point of the tick; the loop passes 4, 1, 2,
    // 2 and 32 in that order.
    void DelayedCalls(PlayerLoopStep step, int mask)
    {
        Step(step);
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        {
            PhaseTimer timer(s_FramePhaseTimes.delayedCalls);
            calls->Update(mask);
        }
    }

    // Asks for the device again on every call, because its state can change between two steps of
    // one tick. No device counts as invalid.
    bool DeviceIsValid()
    {
        GfxDevice* device = GetCurrentGfxDevice();
        return device != nullptr && device->IsValidState();
    }

    // Runs as many fixed steps as the time manager grants, possibly none. With three steps,
    // PhysicsBeforeFixedSteps runs once and the rest of the body three times; with none, or
    // without a time manager, physics gets no call here and the count becomes 0.
    void FixedSteps(TimeManager* time)
    {
        GameManager* physics = ManagerAt(kPhysicsManager);
        int steps = 0;
        while (time != nullptr && time->StepFixedTime())
        {
            if (steps == 0)
            {
                Step(kStepPhysicsBeforeFixedSteps);
                if (physics != nullptr)
                    physics->PhysicsBeforeFixedSteps();
            }
            ++steps;
            Step(kStepAudioFixedUpdate);
            KESTO_PLAYER_HOOK(audioFixedUpdate);
            Step(kStepFixedUpdate);
            {
                PhaseTimer timer(s_FramePhaseTimes.fixedBehaviourManager);
                GetFixedBehaviourManager().Update();
            }
            // One value serves both animator halves of the step: they evaluate before physics
            // moves and write after it. A zero delta skips both, while the animation update and
            // physics still run.
            const float fixedDelta = time->GetFixedDeltaTime();
            Step(kStepAnimatorFixedEvaluate);
            if (fixedDelta != 0.0f)
                KESTO_PLAYER_HOOK(animatorFixedUpdateEvaluate, fixedDelta);
            Step(kStepAnimationFixed);
            {
                PhaseTimer timer(s_FramePhaseTimes.animationUpdate);
                KESTO_PLAYER_HOOK(animationUpdate);
            }
            Step(kStepPhysicsFixedStep);
            if (physics != nullptr)
            {
                PhaseTimer timer(s_FramePhaseTimes.fixedPhysicsStep);
                physics->PhysicsFixedStep();
            }
            Step(kStepAnimatorFixedWrite);
            if (fixedDelta != 0.0f)
                KESTO_PLAYER_HOOK(animatorFixedUpdateWrite, fixedDelta);
            DelayedCalls(kStepDelayedCallsFixed, 1);
        }
        s_FramePhaseTimes.fixedUpdateCount = steps;
    }
}

// Both returns give true, so the result does not tell a caller that a nested call was refused.
bool PlayerLoop()
{
    // A nested call leaves before touching any state, and the flag stays set for the outer tick
    // that is still running.
    if (s_InPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    s_InPlayerLoop = true;

    Step(kStepProceduralMaterials);
    if (GetPlayerHooks().substanceSystemExists != nullptr && GetPlayerHooks().substanceSystemExists())
        KESTO_PLAYER_HOOK(substanceUpdateMainThread, false);

    Step(kStepCursorCheck);
    UpdateCursorInsideScreen();

    GfxDevice* device = GetCurrentGfxDevice();
    // Without a device this is true, so the branch for the late present can use the device without
    // a null test.
    const bool presentNow = device == nullptr || device->PresentAtFrameEnd();
    if (!presentNow)
    {
        Step(kStepLatePresent);
        // Shows the frame rendered by the previous tick, before time advances and new work starts.
        if (s_FrameRenderedNotPresented)
            PlayerPresentFrame();
        device->ResetFrameStats();
    }

    TimeManager* time = GetTimeManagerPtr();
    Step(kStepTimeUpdate);
    if (time != nullptr)
        time->Update();

    Step(kStepWebStreams);
    KESTO_PLAYER_HOOK(pumpWebStreams);

    Step(kStepPreloading);
    GetPreloadManager().UpdatePreloading();

    Step(kStepVisibility);
    KESTO_PLAYER_HOOK(updateVisibilityStates);
    Step(kStepReleaseRenderBuffers);
    ReleaseUnusedRenderBuffers();
    Step(kStepTrimTextMeshes);
    KESTO_PLAYER_HOOK(trimTextMeshCache);

    InputManager* input = GetInputManagerPtr();
    Step(kStepInput);
    if (input != nullptr)
        input->ProcessInput();

    DelayedCalls(kStepDelayedCallsBeforeFixed, 4);

    GameManager* physics = ManagerAt(kPhysicsManager);
    // A tolerance replaces a test for exact zero: a scale of 0.0000005 counts as paused, 0.00001
    // does not.
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
    {
        Step(kStepPhysicsWhilePaused);
        if (physics != nullptr)
            physics->PhysicsWhilePaused();
    }

    FixedSteps(time);

    Step(kStepPhysicsAfterFixedSteps);
    if (physics != nullptr)
        physics->PhysicsAfterFixedSteps();

    // Taken before GUI events and behaviours run, so that the end of the tick can tell whether a
    // text field took the input during this tick.
    const bool textFieldInputBefore = input != nullptr && input->GetTextFieldInput();

    Step(kStepGUIEvents);
    IGUIManager* gui = GetGUIManagerPtr();
    if (gui != nullptr)
        gui->DispatchQueuedEvents();

    BuildSettings* build = GetBuildSettingsPtr();
    if (build != nullptr && build->usesOnMouseEvents)
    {
        Step(kStepMouseEvents);
        // Must follow the GUI's event dispatch, since the first argument says whether the GUI has
        // used the mouse.
        KESTO_PLAYER_HOOK(doSendMouseEvents, gui != nullptr && gui->GetMouseUsed() ? 1 : 0, 1);
    }

    Step(kStepNavMesh);
    if (INavMeshManager* navigation = GetNavMeshManager())
        navigation->Update();

    Step(kStepUpdate);
    {
        // LateUpdate adds to the same accumulator, so the record holds the sum of both passes.
        PhaseTimer timer(s_FramePhaseTimes.dynamicBehaviourManager);
        GetBehaviourManager().Update();
    }
    DelayedCalls(kStepDelayedCallsAfterUpdate, 2);

    Step(kStepAnimation);
    {
        // Without a time manager the delta is 0: the animator hooks are skipped, but
        // animationUpdate still runs.
        const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
        if (delta != 0.0f)
            KESTO_PLAYER_HOOK(animatorUpdateEvaluate, delta);
        {
            PhaseTimer timer(s_FramePhaseTimes.animationUpdate);
            KESTO_PLAYER_HOOK(animationUpdate);
        }
        if (delta != 0.0f)
            KESTO_PLAYER_HOOK(animatorUpdateWrite, delta);
    }

    Step(kStepNetwork);
    for (int index : { int(kNetworkManager), int(kMasterServerInterface) })
        if (GameManager* network = ManagerAt(index))
            network->NetworkUpdate();

    Step(kStepParticlesBegin);
    // Particle work begun here is ended by particleEndUpdateAll further down, after LateUpdate and
    // the physics call before rendering.
    KESTO_PLAYER_HOOK(particleBeginUpdateAll);

    Step(kStepLateUpdate);
    {
        PhaseTimer timer(s_FramePhaseTimes.dynamicBehaviourManager);
        GetLateBehaviourManager().Update();
    }
    DelayedCalls(kStepDelayedCallsAfterLateUpdate, 2);

    Step(kStepAudioUpdate);
    KESTO_PLAYER_HOOK(audioUpdate);
    Step(kStepLegacyParticles);
    KESTO_PLAYER_HOOK(updateLegacyParticleEmitters);

    if (DeviceIsValid())
    {
        Step(kStepPhysicsBeforeRender);
        if (physics != nullptr)
            physics->PhysicsBeforeRender();
    }

    Step(kStepParticlesEnd);
    KESTO_PLAYER_HOOK(particleEndUpdateAll);
    // The render manager's renderer update: the particle jobs finish, then renderers register.
    KESTO_PLAYER_HOOK(updatePendingRendererRegistrations);

    if (DeviceIsValid())
    {
        Step(kStepSkinning);
        PhaseTimer timer(s_FramePhaseTimes.skinMeshUpdate);
        KESTO_PLAYER_HOOK(updateAllSkinnedMeshes);
    }

    Step(kStepSendMessages);
    KESTO_PLAYER_HOOK(deliverQueuedSendMessages);

    Step(kStepUpdateManager);
    GetUpdateManager().Update();

    if (DeviceIsValid())
    {
        Step(kStepVideoTextures);
        KESTO_PLAYER_HOOK(updateVideoTextures);
    }

    {
        // The present reads this frame's phase record and then clears it: the timer stops first.
        PhaseTimer timer(s_FramePhaseTimes.render);
        Step(kStepRender);
        PlayerRenderFrame();
        // Runs inside the render timer, so the time of these calls counts both as render and as
        // delayedCalls.
        DelayedCalls(kStepDelayedCallsEndOfFrame, 32);
        Step(kStepEndFrame);
        if (device != nullptr)
            device->EndFrame();
    }
    // The first tick presents at its end on every device. With a late-presenting device, tick 1
    // renders and presents, tick 2 finds nothing waiting at its start and renders, and tick 3
    // presents what tick 2 rendered.
    if (presentNow || !s_PresentedOnce)
    {
        Step(kStepPresent);
        PlayerPresentFrame();
    }
    s_PresentedOnce = true;

    Step(kStepCullingEndFrame);
    KESTO_PLAYER_HOOK(cullingSceneEndFrame);
    Step(kStepScreenManager);
    KESTO_PLAYER_HOOK(screenManagerUpdate);
    Step(kStepInputEndFrame);
    if (input != nullptr)
        input->InputEndFrame();
    Step(kStepGlyphCounter);
    ++FontFrameCounter;

    Step(kStepTextFieldReset);
    // Resets the axes only in the tick where text input switches on; a field that already had the
    // input before the GUI events changes nothing.
    if (input != nullptr && !textFieldInputBefore && input->GetTextFieldInput())
        input->ResetInputAxes();

    Step(kStepGameCenterCallback);
    KESTO_PLAYER_HOOK(deliverOneGameCenterCallback);

    // The late-presenting case has already reset its statistics near the start of the tick, so
    // each tick resets them once.
    if (presentNow && device != nullptr)
    {
        Step(kStepResetFrameStats);
        device->ResetFrameStats();
    }

    s_InPlayerLoop = false;
    return true;
}

// Leaves the waiting-frame flag alone when it returns early, so a lost device does not cause a
// late present of a frame that was never drawn.
void PlayerRenderFrame()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    if (!device->IsInsideFrame())
        device->BeginFrame();
    // Tested after BeginFrame, so a device found invalid while the frame is being opened is caught
    // before any drawing.
    if (!device->IsValidState())
    {
        LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
        return;
    }
    KESTO_PLAYER_HOOK(renderOffscreenCameras);
    if (GetPlayerHooks().renderCameras != nullptr)
        GetPlayerHooks().renderCameras();
    else
        PlayerClearWithoutCameras();
    KESTO_PLAYER_HOOK(guiRepaint);
    s_FrameRenderedNotPresented = true;
}

void PlayerClearWithoutCameras()
{
    // A scene without cameras shows the background colour.
    const float background[4] = { 0.19f, 0.30f, 0.47f, 1.0f };
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->Clear(7, background, 1.0f, 0);
}

// The flag and the phase record are cleared even without a device, so anything that wants this
// frame's times must read them before this returns.
void PlayerPresentFrame()
{
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->PresentFrame();
    s_FrameRenderedNotPresented = false;
    s_FramePhaseTimes = FramePhaseTimes {};
}

void UpdateCursorInsideScreen()
{
    InputManager* input = GetInputManagerPtr();
    const PlayerHooks& hooks = GetPlayerHooks();
    if (input == nullptr || hooks.setCursorInside == nullptr)
        return;
    const Vector3f mouse = input->GetMousePosition();
    // A missing size getter gives 0. The edges count as inside: at a width of 640, x = 640 is
    // still in and 640.5 is out.
    const float width = hooks.getScreenWidth != nullptr ? float(hooks.getScreenWidth()) : 0.0f;
    const float height = hooks.getScreenHeight != nullptr ? float(hooks.getScreenHeight()) : 0.0f;
    hooks.setCursorInside(mouse.x >= 0.0f && mouse.x <= width && mouse.y >= 0.0f && mouse.y <= height);
}

// Returns the live record, not a snapshot: copy it to keep values beyond the next present.
const FramePhaseTimes& GetFramePhaseTimes()
{
    return s_FramePhaseTimes;
}

int FontFrameCounter = 0;

// A number out of range gives an empty string, so callers may pass any int.
const char* GetPlayerLoopStepName(int step)
{
    return step >= 0 && step < kPlayerLoopStepCount ? kStepNames[step] : "";
}

// There is one recorder at a time: a new one replaces the last, and null turns recording off.
void SetPlayerLoopStepRecorder(PlayerLoopStepRecorder* recorder)
{
    s_Recorder = recorder;
}
