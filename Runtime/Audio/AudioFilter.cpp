/*
 * Manages the kit unit behind a built-in filter component: it is made on demand, bypassed while
 * the component is off and released with it. Subclasses choose the unit type and push their fields
 * through SetParameter from Update.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

void AudioFilter::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Update();
}

DSP* AudioFilter::GetDSP()
{
    CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    // Keeps an existing unit, so repeated calls are harmless; a filter whose type is still kNoDSP
    // gets none.
    if (m_DSP != nullptr || m_Type == kNoDSP)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    DSP* dsp = nullptr;
    if (manager->GetKitSystem()->createDSPByType(DSPType(m_Type), &dsp) != kOK)
        return;
    m_DSP = dsp;
    m_DSP->setBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::AddToManager()
{
    // The unit has to exist before Update, because SetParameter drops values when there is none.
    CreateDSP();
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    // Bypassing instead of releasing keeps the unit's place in the chain and its pointer valid.
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

void AudioFilter::SetParameter(int index, float value)
{
    if (m_DSP != nullptr)
        m_DSP->setParameter(index, value);
}

// A null object ends the loop at once. Built-in and script filters are separate types, so each is
// tested for; a behaviour without a custom filter is passed over.
void ReleaseFilterDSPs(Kesto::GameObject* go)
{
    for (int i = 0; go != nullptr && i < go->GetComponentCount(); ++i)
    {
        // A loaded entry that did not resolve holds no filter.
        Kesto::Component* component = go->GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        if (component->IsDerivedFrom(AudioFilter::GetClassIDStatic()))
            static_cast<AudioFilter*>(component)->ReleaseDSP();
        else if (component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
            if (AudioCustomFilter* filter = static_cast<MonoBehaviour*>(component)->GetAudioCustomFilter())
                filter->ReleaseDSP();
    }
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioFilter, nullptr, nullptr, nullptr)
