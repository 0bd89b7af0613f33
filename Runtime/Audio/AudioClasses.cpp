/*
 * Connects the audio module to the engine. Each audio class is installed with its own
 * registration, then come the script and movie sound services, and last the player hooks. From
 * then on the player drives the audio manager through three small functions, which look the
 * manager up at each call and do nothing while there is none.
 */
#include "Runtime/Audio/AudioClasses.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/MovieSoundOutput.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    template<class T>
    void InstallClass(void (*stub)())
    {
        // Ties the stub to T's own registration under T's class id, so the stub passed in must
        // belong to the same class as T.
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }

    void AudioFixedUpdate()
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }

    void AudioUpdate()
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->Update();
    }

    void AudioSetPause(bool pause)
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(pause);
    }
}

void InstallAudioClassImplementations()
{
    InstallClass<AudioManager>(&RegisterClass_AudioManager);
    InstallClass<AudioClip>(&RegisterClass_AudioClip);
    InstallClass<AudioBehaviour>(&RegisterClass_AudioBehaviour);
    InstallClass<AudioListener>(&RegisterClass_AudioListener);
    InstallClass<AudioSource>(&RegisterClass_AudioSource);
    InstallClass<AudioFilter>(&RegisterClass_AudioFilter);
    InstallClass<AudioLowPassFilter>(&RegisterClass_AudioLowPassFilter);
    InstallClass<AudioHighPassFilter>(&RegisterClass_AudioHighPassFilter);
    InstallClass<AudioEchoFilter>(&RegisterClass_AudioEchoFilter);
    InstallClass<AudioChorusFilter>(&RegisterClass_AudioChorusFilter);
    InstallClass<AudioDistortionFilter>(&RegisterClass_AudioDistortionFilter);
    InstallClass<AudioReverbFilter>(&RegisterClass_AudioReverbFilter);
    InstallClass<AudioReverbZone>(&RegisterClass_AudioReverbZone);
    InstallScriptAudioServices();
    InstallMovieSoundOutput();
    // The hooks are copied, changed and set back as a whole, so entries filled in elsewhere keep
    // their values and just the three audio ones are replaced.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.audioFixedUpdate = &AudioFixedUpdate;
    hooks.audioUpdate = &AudioUpdate;
    hooks.audioSetPause = &AudioSetPause;
    SetPlayerHooks(&hooks);
}
