#pragma once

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
    bool InCallback() const { return m_InCallback; }

    MonoDomain* m_Domain;
    AudioKit::DSP* m_DSP;
    MonoBehaviour* m_Behaviour;
    bool m_InCallback;
    AudioSource* m_PlayingSource;
};

AudioKit::Result CustomFilterRead(AudioKit::DSPState* state, float* in, float* out, unsigned int length, int inChannels,
    int outChannels);
// The script services of the behaviour side.
void InstallScriptAudioServices();
