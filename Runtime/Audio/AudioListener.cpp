/*
 * Feeds the kit the position, velocity and orientation of the listening object, and attaches the
 * filters on that object to the mix. The manager calls both Update and FixedUpdate, and a cached
 * mode decides which of them acts. Both lead to DoUpdate, which compares the transform with the
 * position kept from the last run. ApplyFilters runs when the listener joins the manager, when the
 * audio system restarts and when a component is added to the object.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    // Gives the zero vector for lengths up to 0.00001, so a collapsed axis causes no division by
    // zero.
    Vector3f Normalized(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
    }
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioBehaviour)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioBehaviour, nullptr, nullptr, nullptr)

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LastPosition(0, 0, 0), m_VelocityUpdateMode(0), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
    // Unlinks the node even when the manager is already gone.
    m_Node.RemoveFromList();
}

void AudioListener::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
}

void AudioListener::AddToManager()
{
    // Starts from the current position so that the first DoUpdate measures no false jump. From 0
    // to x = 100 with an inverse delta of 50, that jump would read as 5000 units per second.
    if (Transform* transform = ComponentTransform(*this))
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(m_Node);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
}

// 0 means undecided. The manager then answers 1 for fixed steps or 2 for frames, and the answer is
// kept, so a later change of parent has no effect until the mode is set back to 0.
int AudioListener::ResolveVelocityUpdateMode()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(GetGameObjectPtr());
    return m_VelocityUpdateMode;
}

void AudioListener::Update()
{
    if (ResolveVelocityUpdateMode() == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (ResolveVelocityUpdateMode() == 1)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    Transform* transform = ComponentTransform(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    TimeManager* time = GetTimeManagerPtr();
    // A move of 0.5 units with an inverse delta of 50 gives 25 units per second. Without a time
    // manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const Vector3f up = Normalized(transform->TransformDirection(Vector3f(0, 1, 0)));
    const Vector3f forward = Normalized(transform->TransformDirection(Vector3f(0, 0, 1)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerAttributes(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    Kesto::GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || go == nullptr)
        return;
    ChannelGroup* effects = manager->GetChannelGroup_FX_IgnoreVolume();
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        // A loaded entry that did not resolve holds no filter.
        Kesto::Component* component = go->GetComponentPtrAtIndex(i);
        DSP* dsp = nullptr;
        if (component == nullptr)
            continue;
        if (component->IsDerivedFrom(AudioFilter::GetClassIDStatic()))
            dsp = static_cast<AudioFilter*>(component)->GetDSP();
        else if (component->IsDerivedFrom(MonoBehaviour::GetClassIDStatic()))
            dsp = static_cast<DSP*>(static_cast<MonoBehaviour*>(component)->GetOrCreateAudioCustomFilter());
        if (dsp == nullptr)
            continue;
        // Detached first, because this method runs again after each added component and the unit
        // may already be in the chain.
        Result result = dsp->remove();
        if (result != kOK)
            ErrorString((AudioKit::ErrorString)(result));
        // FX_IgnoreVolume also contains the FX_UseVolume group, so the filter works on both.
        result = effects != nullptr ? effects->addDSP(dsp, nullptr) : kErrUninitialized;
        if (result != kOK)
            ErrorString((AudioKit::ErrorString)(result));
    }
}

void AudioListener::ReleaseFilters()
{
    ReleaseFilterDSPs(GetGameObjectPtr());
}

namespace
{
    void ListenerDidAddComponent(Object* receiver, int, MessageData&)
    {
        static_cast<AudioListener*>(receiver)->ApplyFilters();
    }
}

void AudioListener::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnDidAddComponent, &ListenerDidAddComponent, MessageIdentifier::kComponentParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioListener)
namespace
{
    void CleanupAudioListenerClass() {}
}
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioListener, &AudioListener::InitializeClass, nullptr, &CleanupAudioListenerClass)
