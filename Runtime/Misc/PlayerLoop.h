#pragma once

#include <cstdint>

// One frame of the engine, in a fixed order: time, loading, input, the fixed steps, the script
// passes, animation, particles, audio, rendering, present and the end-of-frame bookkeeping.

// Time spent in the timed phases of the frame, in absolute-time units; cleared after each
// present.
struct FramePhaseTimes
{
    uint64_t fixedBehaviourManager;
    uint64_t fixedPhysicsStep;
    uint64_t dynamicBehaviourManager; // Update and LateUpdate
    uint64_t delayedCalls;
    uint64_t skinMeshUpdate;
    uint64_t animationUpdate;
    uint64_t render;
    int fixedUpdateCount;
};

// Always true: the loop always renders and presents.
bool PlayerLoop();
void PlayerRenderFrame();
void PlayerPresentFrame();
// The whole back buffer in the background colour: the frame of a scene without on-screen cameras.
void PlayerClearWithoutCameras();
void UpdateCursorInsideScreen();
const FramePhaseTimes& GetFramePhaseTimes();
// Incremented once per loop; fonts stamp the glyphs they use with it.
extern int FontFrameCounter;

// The steps of the loop, in their order, as the step recorder reports them.
enum PlayerLoopStep
{
    kStepProceduralMaterials,
    kStepCursorCheck,
    kStepLatePresent,
    kStepTimeUpdate,
    kStepWebStreams,
    kStepPreloading,
    kStepVisibility,
    kStepReleaseRenderBuffers,
    kStepTrimTextMeshes,
    kStepInput,
    kStepDelayedCallsBeforeFixed, // mask 4
    kStepPhysicsWhilePaused,
    kStepPhysicsBeforeFixedSteps,
    kStepAudioFixedUpdate,
    kStepFixedUpdate,
    kStepAnimatorFixedEvaluate,
    kStepAnimationFixed,
    kStepPhysicsFixedStep,
    kStepAnimatorFixedWrite,
    kStepDelayedCallsFixed, // mask 1
    kStepPhysicsAfterFixedSteps,
    kStepGUIEvents,
    kStepMouseEvents,
    kStepNavMesh,
    kStepUpdate,
    kStepDelayedCallsAfterUpdate, // mask 2
    kStepAnimation,
    kStepNetwork,
    kStepParticlesBegin,
    kStepLateUpdate,
    kStepDelayedCallsAfterLateUpdate, // mask 2
    kStepAudioUpdate,
    kStepLegacyParticles,
    kStepPhysicsBeforeRender,
    kStepParticlesEnd,
    kStepSkinning,
    kStepSendMessages,
    kStepUpdateManager,
    kStepVideoTextures,
    kStepRender,
    kStepDelayedCallsEndOfFrame, // mask 32
    kStepEndFrame,
    kStepPresent,
    kStepCullingEndFrame,
    kStepScreenManager,
    kStepInputEndFrame,
    kStepGlyphCounter,
    kStepTextFieldReset,
    kStepGameCenterCallback,
    kStepResetFrameStats,
    kPlayerLoopStepCount
};
const char* GetPlayerLoopStepName(int step);
// Called at the start of each step that runs (tests record the order); null: nothing.
typedef void PlayerLoopStepRecorder(int step);
void SetPlayerLoopStepRecorder(PlayerLoopStepRecorder* recorder);
