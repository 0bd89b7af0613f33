#include "Runtime/ExportGenerated/Audio/AudioBindings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The software format a script's output rate asks for: 16-bit samples, the kit's own output
// channel count, at most 8 input channels, linear resampling.
const int kOutputMaxInputChannels = 8;
const int kLinearResampling = 1;
const unsigned kMinDSPBufferLength = 64;
const unsigned kMaxDSPBufferLength = 4096;

float* FloatElements(MonoArray* array, uintptr_t* count)
{
    *count = GetScriptingArrayLength(array);
    return *count == 0 ? nullptr : mono_array_addr(array, float, 0);
}

int ElementCount(uintptr_t count)
{
    return count > uintptr_t(INT32_MAX) ? INT32_MAX : int(count);
}

AudioKit::System* KitSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetKitSystem() : nullptr;
}

// AudioSettings.

int AudioSettings_get_driverCaps()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDriverSpeakerMode() : 0;
}

int AudioSettings_get_speakerMode()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSpeakerMode() : 0;
}

void AudioSettings_set_speakerMode(int mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetSpeakerMode(mode);
}

double AudioSettings_get_dspTime()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDSPTime() : 0.0;
}

int AudioSettings_get_outputSampleRate()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetOutputSampleRate() : 0;
}

// A new rate closes the system, sets the format and restarts it; a refused rate is reported
// and the system restarts on the rate it had.
void AudioSettings_set_outputSampleRate(int rate)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    if (system == nullptr || manager->GetOutputSampleRate() == rate)
        return;
    manager->ShutdownAudioSystem();
    if (system->setSoftwareFormat(rate, AudioKit::kFormatPCM16, 0, kOutputMaxInputChannels, kLinearResampling) != AudioKit::kOK)
    {
        char message[128];
        snprintf(message, sizeof(message), "%dHz is an invalid output samplerate for this platform", rate);
        ErrorString(message);
    }
    manager->RestartAudioSystem();
}

void AudioSettings_SetDSPBufferSize(int bufferLength, int numBuffers)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
    if (system == nullptr)
        return;
    const unsigned length = bufferLength < int(kMinDSPBufferLength) ? kMinDSPBufferLength :
        std::min(unsigned(bufferLength), kMaxDSPBufferLength);
    manager->ShutdownAudioSystem();
    if (system->setDSPBufferSize(length, numBuffers) != AudioKit::kOK)
    {
        char message[128];
        snprintf(message, sizeof(message), "DSP ringbuffer of %d samples (x %d) is invalid for this platform", int(length), numBuffers);
        ErrorString(message);
    }
    manager->RestartAudioSystem();
}

void AudioSettings_GetDSPBufferSize(int* bufferLength, int* numBuffers)
{
    AudioKit::System* system = KitSystem();
    if (system == nullptr || bufferLength == nullptr || numBuffers == nullptr)
        return;
    unsigned length = unsigned(*bufferLength);
    const AudioKit::Result result = system->getDSPBufferSize(&length, numBuffers);
    *bufferLength = int(length);
    if (result != AudioKit::kOK)
        ErrorString((AudioKit::ErrorString)(result));
}

// AudioClip.

AudioClip* Clip(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<AudioClip>(self);
}

float AudioClip_get_length(MonoObject* self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr ? clip->GetLengthSeconds() : 0.0f;
}

int AudioClip_get_samples(MonoObject* self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr ? int(clip->GetSampleCount()) : 0;
}

int AudioClip_get_channels(MonoObject* self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

int AudioClip_get_frequency(MonoObject* self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

MonoBoolean AudioClip_get_isReadyToPlay(MonoObject* self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr && clip->ReadyToPlay();
}

// Whole sample frames of the array: its length over the channel count; none for no channels.
int FramesOf(const AudioClip& clip, uintptr_t floats)
{
    const int channels = clip.GetChannelCount();
    return channels > 0 ? ElementCount(floats / uintptr_t(channels)) : 0;
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    uintptr_t count = 0;
    float* elements = FloatElements(data, &count);
    const int frames = FramesOf(*clip, count);
    if (frames > 0)
        clip->GetData(elements, frames, offsetSamples);
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    uintptr_t count = 0;
    float* elements = FloatElements(data, &count);
    const int frames = FramesOf(*clip, count);
    if (frames > 0)
        clip->SetData(elements, frames, offsetSamples);
}

MonoObject* AudioClip_Construct_Internal()
{
    Object* created = Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemAudio, kRegisterNow);
    if (created == nullptr)
        return nullptr;
    if (!created->IsDerivedFrom(AudioClip::GetClassIDStatic()))
    {
        DestroySingleObject(created);
        return nullptr;
    }
    AudioClip* clip = static_cast<AudioClip*>(created);
    clip->Reset();
    return ScriptingObjectOfObject(clip);
}

void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
    ScriptingBool threeD, ScriptingBool stream)
{
    AudioClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    // The channel count is a 16-bit value: 65537 channels make one.
    const int16_t narrowed = int16_t(uint16_t(uint32_t(channels) & 0xffffu));
    clip->CreateUserSound(ScriptingStringToStdString(name), lengthSamples, narrowed, frequency, ScriptingBoolToBool(threeD),
        ScriptingBoolToBool(stream));
}

// AudioListener.

float AudioListener_get_volume()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetVolume() : 0.0f;
}

void AudioListener_set_volume(float volume)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(volume);
}

MonoBoolean AudioListener_get_pause()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetPause();
}

void AudioListener_set_pause(ScriptingBool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(ScriptingBoolToBool(pause));
}

int AudioListener_get_velocityUpdateMode(MonoObject* self)
{
    AudioListener* listener = ScriptingObjectToObjectChecked<AudioListener>(self);
    return listener != nullptr ? listener->GetVelocityUpdateMode() : 0;
}

void AudioListener_set_velocityUpdateMode(MonoObject* self, int mode)
{
    if (AudioListener* listener = ScriptingObjectToObjectChecked<AudioListener>(self))
        listener->SetVelocityUpdateMode(mode);
}

AudioKit::ChannelGroup* MasterGroup()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetKitSystem() != nullptr ? manager->GetMasterGroup() : nullptr;
}

void AudioListener_GetOutputDataHelper(MonoArray* samples, int channel)
{
    uintptr_t count = 0;
    float* elements = FloatElements(samples, &count);
    AudioKit::ChannelGroup* master = MasterGroup();
    if (master != nullptr && elements != nullptr)
        master->getWaveData(elements, ElementCount(count), channel);
}

void AudioListener_GetSpectrumDataHelper(MonoArray* samples, int channel, int window)
{
    uintptr_t count = 0;
    float* elements = FloatElements(samples, &count);
    AudioKit::ChannelGroup* master = MasterGroup();
    if (master != nullptr && elements != nullptr)
        master->getSpectrum(elements, ElementCount(count), channel, AudioKit::FFTWindow(window));
}

// Microphone: devices by name, an unknown name (null too) meaning the first.

int DeviceIndex(AudioManager& manager, MonoString* device)
{
    return manager.GetRecordDeviceIndex(ScriptingStringToStdString(device));
}

MonoObject* Microphone_Start(MonoString* device, ScriptingBool loop, int lengthSec, int frequency)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const int instanceID = manager->StartRecord(DeviceIndex(*manager, device), ScriptingBoolToBool(loop), lengthSec, frequency);
    return instanceID != 0 ? ScriptingObjectOfObject(Object::FindByInstanceID(instanceID)) : nullptr;
}

void Microphone_End(MonoString* device)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->EndRecord(DeviceIndex(*manager, device));
}

MonoArray* Microphone_get_devices()
{
    AudioManager* manager = GetAudioManagerPtr();
    dynamic_array<EngineString> names(kMemTempAlloc);
    if (manager != nullptr)
        names = manager->GetRecordDevices();
    return StringVectorToScriptingArray(names);
}

MonoBoolean Microphone_IsRecording(MonoString* device)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsRecording(DeviceIndex(*manager, device));
}

int Microphone_GetPosition(MonoString* device)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? int(manager->GetRecordPosition(DeviceIndex(*manager, device))) : 0;
}

void Microphone_GetDeviceCaps(MonoString* device, int* minFreq, int* maxFreq)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || minFreq == nullptr || maxFreq == nullptr)
        return;
    // A refusal leaves the caller's values as they were.
    int low = *minFreq, high = *maxFreq;
    manager->GetRecordDeviceCaps(DeviceIndex(*manager, device), &low, &high);
    *minFreq = low;
    *maxFreq = high;
}

bool RegisterAudioBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.AudioSettings::get_driverCaps", (const void*)&AudioSettings_get_driverCaps },
        { "KestoEngine.AudioSettings::get_speakerMode", (const void*)&AudioSettings_get_speakerMode },
        { "KestoEngine.AudioSettings::set_speakerMode", (const void*)&AudioSettings_set_speakerMode },
        { "KestoEngine.AudioSettings::get_dspTime", (const void*)&AudioSettings_get_dspTime },
        { "KestoEngine.AudioSettings::get_outputSampleRate", (const void*)&AudioSettings_get_outputSampleRate },
        { "KestoEngine.AudioSettings::set_outputSampleRate", (const void*)&AudioSettings_set_outputSampleRate },
        { "KestoEngine.AudioSettings::SetDSPBufferSize", (const void*)&AudioSettings_SetDSPBufferSize },
        { "KestoEngine.AudioSettings::GetDSPBufferSize", (const void*)&AudioSettings_GetDSPBufferSize },
        { "KestoEngine.AudioClip::get_length", (const void*)&AudioClip_get_length },
        { "KestoEngine.AudioClip::get_samples", (const void*)&AudioClip_get_samples },
        { "KestoEngine.AudioClip::get_channels", (const void*)&AudioClip_get_channels },
        { "KestoEngine.AudioClip::get_frequency", (const void*)&AudioClip_get_frequency },
        { "KestoEngine.AudioClip::get_isReadyToPlay", (const void*)&AudioClip_get_isReadyToPlay },
        { "KestoEngine.AudioClip::GetData", (const void*)&AudioClip_GetData },
        { "KestoEngine.AudioClip::SetData", (const void*)&AudioClip_SetData },
        { "KestoEngine.AudioClip::Construct_Internal", (const void*)&AudioClip_Construct_Internal },
        { "KestoEngine.AudioClip::Init_Internal", (const void*)&AudioClip_Init_Internal },
        { "KestoEngine.AudioListener::get_volume", (const void*)&AudioListener_get_volume },
        { "KestoEngine.AudioListener::set_volume", (const void*)&AudioListener_set_volume },
        { "KestoEngine.AudioListener::get_pause", (const void*)&AudioListener_get_pause },
        { "KestoEngine.AudioListener::set_pause", (const void*)&AudioListener_set_pause },
        { "KestoEngine.AudioListener::get_velocityUpdateMode", (const void*)&AudioListener_get_velocityUpdateMode },
        { "KestoEngine.AudioListener::set_velocityUpdateMode", (const void*)&AudioListener_set_velocityUpdateMode },
        { "KestoEngine.AudioListener::GetOutputDataHelper", (const void*)&AudioListener_GetOutputDataHelper },
        { "KestoEngine.AudioListener::GetSpectrumDataHelper", (const void*)&AudioListener_GetSpectrumDataHelper },
        { "KestoEngine.Microphone::Start", (const void*)&Microphone_Start },
        { "KestoEngine.Microphone::End", (const void*)&Microphone_End },
        { "KestoEngine.Microphone::get_devices", (const void*)&Microphone_get_devices },
        { "KestoEngine.Microphone::IsRecording", (const void*)&Microphone_IsRecording },
        { "KestoEngine.Microphone::GetPosition", (const void*)&Microphone_GetPosition },
        { "KestoEngine.Microphone::GetDeviceCaps", (const void*)&Microphone_GetDeviceCaps },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddAudioBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterAudioBindings);
    }
}
