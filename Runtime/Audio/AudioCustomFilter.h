#pragma once

#include <atomic>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AudioSource;
class MonoBehaviour;

// A script component's OnAudioFilterRead as a kit DSP unit, run on the kit's mixer thread.
struct AudioCustomFilter
{
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();

    void Init();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    void ReleaseDSP();
    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    bool InCallback() const { return m_InCallback.load(std::memory_order_acquire); }
    // The behaviour's enabled state as the mixer thread sees it: set on the main thread (never
    // read from the behaviour there), with the unit bypassed while it is off.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled.load(std::memory_order_acquire); }

    MonoDomain* m_Domain;
    AudioKit::DSP* m_DSP;
    MonoBehaviour* m_Behaviour;
    std::atomic<bool> m_InCallback;
    std::atomic<bool> m_Enabled;
    AudioSource* m_PlayingSource;
};

AudioKit::Result CustomFilterRead(AudioKit::DSPState* state, float* in, float* out, unsigned int length, int inChannels,
    int outChannels);
// The script services of the behaviour side.
void InstallScriptAudioServices();
