/*
 * Runs a script's audio callback as a unit in the kit's mixing graph. The unit carries a pointer
 * to its filter, and through it the kit's read callback finds the behaviour, hands the script a
 * managed copy of the samples and copies the result to the output. The enabled state is held
 * twice, as an atomic flag the callback tests and as the unit's bypass. The behaviour side gets at
 * all this through a table of plain functions installed at the end.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptCallScope.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ScriptBuffers.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour)
    : m_Domain(nullptr), m_DSP(nullptr), m_Behaviour(behaviour), m_InCallback(false), m_Enabled(false), m_PlayingSource(nullptr)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseDSP();
}

// May be called again: a unit is made only when none exists and the kit system is up. Otherwise
// m_DSP stays null and GetOrCreateDSP tries again on the next request.
void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DSP == nullptr && manager != nullptr && manager->GetKitSystem() != nullptr)
    {
        DSPDescription description = {};
        description.read = &CustomFilterRead;
        // CustomFilterRead gets this pointer back from the unit, so the filter has to outlive its
        // unit; the destructor releases the unit for that reason.
        description.userData = this;
        DSP* dsp = nullptr;
        const Result result = manager->GetKitSystem()->createDSP(&description, &dsp);
        if (result != kOK)
            ErrorString((AudioKit::ErrorString)(result));
        m_DSP = dsp;
        // Picks up a SetEnabled made before the unit existed. A filter that was never enabled
        // starts bypassed.
        if (m_DSP != nullptr)
            m_DSP->setBypass(!IsEnabled());
    }
    m_Domain = mono_domain_get();
}

void AudioCustomFilter::SetEnabled(bool enabled)
{
    m_Enabled.store(enabled, std::memory_order_release);
    if (m_DSP != nullptr)
        m_DSP->setBypass(!enabled);
}

DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    // The source is stopped while the unit still exists, so the release comes after playback
    // through it has ended.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    const Result result = m_DSP->release();
    if (result != kOK)
        ErrorString((AudioKit::ErrorString)(result));
    m_DSP = nullptr;
}

Result CustomFilterRead(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    void* user = nullptr;
    // These early exits report kOK and write nothing to out.
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&user) != kOK || user == nullptr)
        return kOK;
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(user);
    MonoBehaviour* behaviour = filter->GetBehaviour();
    if (behaviour == nullptr || !filter->IsEnabled())
        return kOK;
    // Set around the whole script call. The inner block makes the call scope end before the flag
    // is cleared, so InCallback() stays true until the scope has been left.
    filter->m_InCallback.store(true, std::memory_order_release);
    {
        AudioScriptCallScope scope(filter->m_Domain);
        AudioManager* manager = GetAudioManagerPtr();
        ScriptBuffers* buffers = manager != nullptr ? manager->GetScriptBuffers() : nullptr;
        MonoObject* instance = behaviour->GetInstance();
        ScriptingMethodPtr method = behaviour->GetMethod(kAudioFilterRead);
        // Samples over all input channels, not frames: 1024 frames of 2 channels give 2048.
        const int count = int(length) * inChannels;
        // Scripts see no more than a buffer holds.
        if (scope.Ready() && buffers != nullptr && buffers->IsValid() && instance != nullptr && method != nullptr &&
            count <= buffers->GetFilterCapacity())
        {
            // One array serves as input and output: the script edits the samples in place.
            MonoArray* array = buffers->GetFilterArray(count);
            float* data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
            memcpy(data, in, size_t(count) * sizeof(float));
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
            invocation.Arguments().AddObject(reinterpret_cast<MonoObject*>(array));
            invocation.Arguments().AddInt(inChannels);
            MonoException* exception = nullptr;
            invocation.Invoke(&exception);
            // After an exception the array may be half processed, so it is not copied to out.
            if (exception == nullptr)
                memcpy(out, data, size_t(count) * sizeof(float));
        }
    }
    filter->m_InCallback.store(false, std::memory_order_release);
    return kOK;
}

namespace
{
    // The service table takes plain function pointers, which member functions cannot be, so each
    // call is forwarded through one of these.
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour& behaviour) { return new AudioCustomFilter(&behaviour); }
    void DestroyCustomFilter(AudioCustomFilter* filter) { delete filter; }
    void* GetOrCreateDSP(AudioCustomFilter* filter) { return filter->GetOrCreateDSP(); }
    // Reports only a unit that already exists and may return null, where GetOrCreateDSP tries to
    // make one.
    void* GetDSP(AudioCustomFilter* filter) { return filter->GetDSP(); }
    void SetEnabled(AudioCustomFilter* filter, bool enabled) { filter->SetEnabled(enabled); }
}

void InstallScriptAudioServices()
{
    ScriptAudioServices services;
    services.createCustomFilter = &CreateCustomFilter;
    services.destroyCustomFilter = &DestroyCustomFilter;
    services.getOrCreateDSP = &GetOrCreateDSP;
    services.getDSP = &GetDSP;
    services.setEnabled = &SetEnabled;
    SetScriptAudioServices(services);
}
