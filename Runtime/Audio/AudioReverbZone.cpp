/*
 * Gives a scene object a spherical reverb region in the kit, described by a preset or by the
 * zone's own values. Adding the zone to the manager creates the kit reverb on first use and
 * switches it on, while removing it only switches it off. The zone's fields are the source of
 * truth: Update sends position and distances, and UpdateReverb sends those and the reverb
 * properties. Both do nothing while there is no kit reverb, so the fields may change at any time.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;


AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MinDistance(10.0f), m_MaxDistance(15.0f), m_ReverbPreset(1), m_Room(0), m_RoomHF(0), m_RoomLF(0),
      m_DecayTime(1.0f), m_DecayHFRatio(0.5f), m_Reflections(0), m_ReflectionsDelay(0.0f), m_Reverb(0), m_ReverbDelay(0.0f),
      m_HFReference(5000.0f), m_LFReference(250.0f), m_RoomRolloffFactor(0.0f), m_Diffusion(100.0f), m_Density(100.0f), m_Node(this),
      m_KitReverb(nullptr)
{
    // Replaces the starting values above with those of preset 1 if the table has a row for it.
    ApplyPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    m_KitReverb = nullptr;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
    // Repeated outside the manager check so that the node is unlinked even when there is no
    // manager; a linked node would leave the list pointing into freed memory.
    m_Node.RemoveFromList();
}

// A preset found in the table wins outright and the zone's fields are ignored. For any other
// number the result is built from the fields, with constants for the properties that the zone has
// no field for.
ReverbProperties AudioReverbZone::GetReverbProperties(int preset) const
{
    if (const ReverbProperties* row = FindReverbPreset(preset))
        return *row;
    ReverbProperties p = {};
    p.instance = 0;
    p.environment = -1;
    p.envDiffusion = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 831;
    return p;
}

// Copies the preset's values into the fields so that they show what is heard. For a preset without
// a table row the values come from these same fields, so the copies change nothing.
void AudioReverbZone::ApplyPreset()
{
    const ReverbProperties p = GetReverbProperties(m_ReverbPreset);
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_RoomLF = p.roomLF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_LFReference = p.lfReference;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ClampProperties()
{
    m_MinDistance = std::max(0.0f, m_MinDistance);
    // Relies on the minimum having been clamped first. A minimum of 20 with a maximum of 15 raises
    // the maximum to 20, so the range never turns inside out.
    m_MaxDistance = std::max(m_MinDistance, m_MaxDistance);
    ClampToRange(m_Room, -10000, 0);
    ClampToRange(m_RoomHF, -10000, 0);
    ClampToRange(m_RoomLF, -10000, 0);
    ClampToRange(m_DecayTime, 0.1f, 20.0f);
    ClampToRange(m_DecayHFRatio, 0.1f, 2.0f);
    ClampToRange(m_Reflections, -10000, 1000);
    ClampToRange(m_ReflectionsDelay, 0.0f, 0.3f);
    ClampToRange(m_Reverb, -10000, 2000);
    ClampToRange(m_ReverbDelay, 0.0f, 0.1f);
    ClampToRange(m_HFReference, 1000.0f, 20000.0f);
    ClampToRange(m_LFReference, 20.0f, 1000.0f);
    ClampToRange(m_RoomRolloffFactor, 0.0f, 10.0f);
    ClampToRange(m_Diffusion, 0.0f, 100.0f);
    ClampToRange(m_Density, 0.0f, 100.0f);
}

// May be called repeatedly: an existing kit reverb is reused and only switched on and refreshed.
// Without a manager or kit system it returns quietly.
void AudioReverbZone::ActivateReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    if (m_KitReverb == nullptr)
    {
        Reverb* reverb = nullptr;
        const Result result = manager->GetKitSystem()->createReverb(&reverb);
        if (result != kOK)
            ErrorString((AudioKit::ErrorString)(result));
        // Stays null if creation failed; the error has been logged, and the steps below then do
        // nothing.
        m_KitReverb = reverb;
    }
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(true);
    UpdateReverb();
    // No kit update here: the kit applies the reverb at once, and an update of the non-real-time
    // WAV output mixes a block, so a zone enabled during a frame would put one more block into
    // the file than the frames account for.
}

void AudioReverbZone::UpdateReverb()
{
    if (m_KitReverb == nullptr)
        return;
    // Sends the position and distances first, so one call brings the kit reverb fully up to date.
    Update();
    const ReverbProperties properties = GetReverbProperties(m_ReverbPreset);
    m_KitReverb->setProperties(&properties);
}

// Clearing the pointer lets a later ActivateReverb create a new reverb, which a restart needs
// because the old one belonged to the previous kit system.
void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    m_KitReverb = nullptr;
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    Transform* transform = ComponentTransform(*this);
    // A zone without a transform is placed at the origin.
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector kitPosition = { position.x, position.y, position.z };
    m_KitReverb->set3DAttributes(&kitPosition, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::SetMinDistance(float distance)
{
    SetProperty(m_MinDistance, distance);
}

void AudioReverbZone::SetMaxDistance(float distance)
{
    SetProperty(m_MaxDistance, distance);
}

void AudioReverbZone::SetReverbPreset(int preset)
{
    // Choosing the current preset again returns early and leaves the fields as they are.
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    ApplyPreset();
}

void AudioReverbZone::AddToManager()
{
    ActivateReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(m_Node);
}

// The kit reverb is kept but made inactive, so adding the zone again does not have to create
// another.
void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
}

void AudioReverbZone::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // For a preset in the table, the table's values replace the loaded ones before anything
    // reaches the kit.
    ApplyPreset();
    UpdateReverb();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    ClampProperties();
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    // Has to follow the assignment of the preset, since it reads m_ReverbPreset to choose the
    // values.
    ApplyPreset();
}

KESTO_IMPLEMENT_OBJECT_CLASS(AudioReverbZone)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AudioReverbZone, nullptr, nullptr, nullptr)
