/*
 * Keeps a source's settings in step with its playing channels. A typical setter narrows the value,
 * stores it in a member and writes it to the main channel and the one-shots, while the bypass
 * flags take effect through SetupGroups. AssignProps sends the stored values through the same
 * setters again, which brings new channels in line. What depends on movement, such as position,
 * pan level and spread, is worked out by UpdateChannel3D from the transform and the listener.
 * Rolloff is pulled instead: RolloffCallback finds the source of a channel and GetRolloffGain
 * computes from the members as they are at that moment.
 */
#include "Runtime/Audio/AudioSource.h"

#include <cmath>
#include <cstring>
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace AudioKit;

namespace
{
    // NaN fails both comparisons and is returned unchanged.
    float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

    // A curve's value at t held inside its key range; one key is read directly.
    float EvaluateInKeyRange(AnimationCurve& curve, float t)
    {
        const int count = curve.GetKeyCount();
        // Evaluating needs a first and a last key for the range, so an empty curve has to be
        // answered before the key lookups below.
        if (count == 0)
            return 0.0f;
        if (count == 1)
            return curve.GetKey(0).value;
        return curve.Evaluate(Clamp(t, curve.GetKey(0).time, curve.GetKey(count - 1).time));
    }

    // Replaces the whole curve. The other key fields are zero, so the key sits at time 0.
    void SetSingleKey(AnimationCurve& curve, float value)
    {
        AnimationCurve::Keyframe key = {};
        key.value = value;
        curve.SetKeys(&key, 1);
    }

    // An empty curve gets the default and a single key is clamped to 0..1. Curves with two or more
    // keys are left as authored.
    void ApplyCurveDefault(AnimationCurve& curve, float value)
    {
        if (curve.GetKeyCount() == 0)
            SetSingleKey(curve, value);
        else if (curve.GetKeyCount() == 1)
            SetSingleKey(curve, Clamp(curve.GetKey(0).value, 0.0f, 1.0f));
    }

    Vector ToKit(const Vector3f& v) { return { v.x, v.y, v.z }; }

    // Tests the bits: an exponent of all ones with a zero mantissa is infinity of either sign, as
    // the sign bit is masked out. NaN has the same exponent but a nonzero mantissa, so it returns
    // false and SetPitch needs its separate NaN test.
    bool IsInfinite(float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, sizeof(bits));
        return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) == 0;
    }
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = Clamp(volume, 0.0f, 1.0f);
    if (m_Channel != nullptr)
        m_Channel->setVolume(m_Volume);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setVolume(m_Volume * oneShot->volumeScale);
}

// m_Volume is written last, so after a false return GetVolume still gives the old value. Results
// other than kErrNotReady don't stop the loop, in line with SetVolume, which ignores them too.
bool AudioSource::TrySetVolume(float volume)
{
    const float clamped = Clamp(volume, 0.0f, 1.0f);
    if (m_Channel != nullptr && m_Channel->trySetVolume(clamped) == kErrNotReady)
        return false;
    for (OneShot* oneShot : m_OneShots)
    {
        if (oneShot->channel->trySetVolume(clamped * oneShot->volumeScale) == kErrNotReady)
            return false;
    }
    m_Volume = clamped;
    return true;
}

// Starts from the sound's default frequency and not the channel's current one, so repeated calls
// don't compound: a 44100 Hz sound at pitch 1.5 gets 66150 however often this runs. A channel
// without a sound keeps its frequency.
void AudioSource::ApplyPitch(Channel* channel)
{
    Sound* sound = nullptr;
    float frequency = 0.0f, volume = 0.0f, pan = 0.0f;
    int priority = 0;
    if (channel->getCurrentSound(&sound) != kOK || sound == nullptr || sound->getDefaults(&frequency, &volume, &pan, &priority) != kOK)
        return;
    channel->setFrequency(m_Pitch * frequency);
}

void AudioSource::SetPitch(float pitch)
{
    if (IsInfinite(pitch))
    {
        ErrorStringWithInstanceID("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorStringWithInstanceID("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    // Without a clip the main channel has no clip frequency to scale, so it is left alone;
    // one-shots are scaled regardless, as they carry their own clips.
    if (m_Channel != nullptr && GetAudioClip() != nullptr)
        ApplyPitch(m_Channel);
    for (OneShot* oneShot : m_OneShots)
        ApplyPitch(oneShot->channel);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = priority < 0 ? 0 : (priority > 255 ? 255 : priority);
    if (m_Channel != nullptr)
        m_Channel->setPriority(m_Priority);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setPriority(m_Priority);
}

// Minimum and maximum go to the kit in one call, so changing either resends both.
void AudioSource::PushDistances()
{
    if (m_Channel != nullptr)
        m_Channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(0.0f, distance);
    PushDistances();
}

// Clamps against the stored minimum, so a caller that changes both should set the minimum first.
// With minimum 4, asking for 2 stores 4.
void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = distance < m_MinDistance ? m_MinDistance : distance;
    PushDistances();
}

void AudioSource::SetPan(float pan)
{
    m_Pan = Clamp(pan, -1.0f, 1.0f);
    if (m_Channel != nullptr)
        m_Channel->setPan(m_Pan);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setPan(m_Pan);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = Clamp(level, 0.0f, 5.0f);
    if (m_Channel != nullptr)
        m_Channel->set3DDopplerLevel(m_DopplerLevel);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::SetLoop(bool loop)
{
    if (m_Channel != nullptr)
        m_Channel->setMode(loop ? kModeLoopNormal : kModeLoopOff);
    // One-shots are kept at loop off whatever the flag says; a looping one would never end by
    // itself.
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setMode(kModeLoopOff);
    m_Loop = loop;
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    if (m_Channel != nullptr)
        m_Channel->setMute(mute);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->setMute(mute);
}

// The kit takes the three cone values together, so each cone setter stores its own and resends the
// full set.
void AudioSource::PushCone()
{
    if (m_Channel != nullptr)
        m_Channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    for (OneShot* oneShot : m_OneShots)
        oneShot->channel->set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
}

void AudioSource::SetConeInsideAngle(float angle)
{
    m_ConeInsideAngle = angle;
    PushCone();
}

void AudioSource::SetConeOutsideAngle(float angle)
{
    m_ConeOutsideAngle = angle;
    PushCone();
}

void AudioSource::SetConeOutsideVolume(float volume)
{
    m_ConeOutsideVolume = Clamp(volume, 0.0f, 1.0f);
    PushCone();
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

// Like the other bypass setters, this changes routing and not a channel property, so the groups
// have to be set up again for it to take effect.
void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    // Skips the group setup when nothing changes.
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

// Flattens the curve to one key, so the level no longer varies with distance. Channels pick it up
// at the next UpdateChannel3D that finds a listener.
void AudioSource::SetPanLevel(float level)
{
    SetSingleKey(m_PanLevelCustomCurve, Clamp(level, 0.0f, 1.0f));
}

// Reads the first key, which for a curve with several keys is the level nearest the source.
float AudioSource::GetPanLevel() const
{
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 0.0f;
}

void AudioSource::SetSpread(float degrees)
{
    // Stored as a fraction to match the curve's 0..1 range: 90 degrees becomes 0.25, and
    // UpdateChannel3D multiplies by 360 again.
    SetSingleKey(m_SpreadCustomCurve, Clamp(degrees, 0.0f, 360.0f) / 360.0f);
}

float AudioSource::GetSpread() const
{
    return m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value * 360.0f : 0.0f;
}

// Goes through the setters and not straight to the channels, so stored values are clamped on the
// way. The minimum distance precedes the maximum, which is clamped against it.
void AudioSource::AssignProps()
{
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetupGroups();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = GetAudioClip();
    // 2D or 3D is a property of the clip, so without one the main channel's mode stays as it is.
    if (clip != nullptr && m_Channel != nullptr)
        m_Channel->setMode(clip->Is3D() ? kMode3D : kMode2D);
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_Priority = 128;
    m_Loop = false;
    m_Pan = 0.0f;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_ConeInsideAngle = 360.0f;
    m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_IgnoreListenerPause = false;
    m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    m_RolloffCustomCurve.SetKeys(nullptr, 0);
    m_PanLevelCustomCurve.SetKeys(nullptr, 0);
    m_SpreadCustomCurve.SetKeys(nullptr, 0);
    // Must come last: it refills the three curves just emptied, with a falling rolloff, a pan
    // level of 1 and a spread of 0.
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = m_Priority < 0 ? 0 : (m_Priority > 255 ? 255 : m_Priority);
    // Tighter than SetPitch, which lets any finite pitch through: 10 set by a script becomes 3
    // here.
    m_Pitch = Clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(0.0f, m_MinDistance);
    // Keeps the maximum just above the minimum, so that the linear rolloff has a range to divide
    // by.
    if (m_MaxDistance < m_MinDistance + 0.000001f)
        m_MaxDistance = m_MinDistance + 0.000001f;
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        // Zeroed keys with two fields filled in: full gain at time 0, silence at time 1, the
        // maximum distance.
        AnimationCurve::Keyframe keys[2] = {};
        keys[0].value = 1.0f;
        keys[1].time = 1.0f;
        m_RolloffCustomCurve.SetKeys(keys, 2);
    }
    else if (m_RolloffCustomCurve.GetKeyCount() == 1)
        SetSingleKey(m_RolloffCustomCurve, Clamp(m_RolloffCustomCurve.GetKey(0).value, 0.0f, 1.0f));
    ApplyCurveDefault(m_PanLevelCustomCurve, 1.0f);
    ApplyCurveDefault(m_SpreadCustomCurve, 0.0f);
}

// Resolves the automatic mode once and stores the answer, so later calls skip the lookup and a
// rigidbody added afterwards doesn't change the choice. An object with a rigidbody resolves to 1,
// a plain one to 2.
int AudioSource::ResolveVelocityUpdateMode()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticVelocityUpdateMode(GetGameObjectPtr());
    return m_VelocityUpdateMode;
}

void AudioSource::Update()
{
    if (ResolveVelocityUpdateMode() == 2)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (ResolveVelocityUpdateMode() == 1)
        UpdateChannels();
}

bool AudioSource::UpdateChannel3D(Channel* channel)
{
    bool playing = false;
    // The call serves to test the handle; the playing flag is not used, so a channel that is valid
    // but silent is still updated.
    if (channel == nullptr || channel->isPlaying(&playing) == kErrInvalidHandle)
        return false;
    Transform* transform = ComponentTransform(*this);
    if (transform == nullptr)
        return false;
    const Vector3f position = transform->GetPosition();
    Vector3f velocity(0, 0, 0);
    Kesto::GameObject* go = GetGameObjectPtr();
    Kesto::Component* body = go != nullptr ? go->QueryComponentDerivedFrom(Rigidbody::GetClassIDStatic()) : nullptr;
    if (body != nullptr)
        velocity = static_cast<Rigidbody*>(body)->GetVelocity();
    else if (TimeManager* time = GetTimeManagerPtr())
        velocity = (position - m_LastPosition) * time->GetInvDeltaTime();
    Vector3f euler = QuaternionToEuler(transform->GetRotation());
    const float length = Magnitude(euler);
    euler = length > 0.00001f ? euler / length : Vector3f(0, 0, 0);
    const Vector orientation = ToKit(euler);
    channel->set3DConeOrientation(&orientation);
    const Vector kitPosition = ToKit(position), kitVelocity = ToKit(velocity);
    channel->set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager != nullptr ? manager->GetListener() : nullptr;
    if (listener != nullptr)
    {
        // Distance as a fraction of the maximum: 25 units of 100 give 0.25. A maximum of 0 counts
        // as the near end of the curves and avoids the division.
        const float t = m_MaxDistance != 0.0f ? Magnitude(position - listener->GetPosition()) / m_MaxDistance : 0.0f;
        channel->set3DPanLevel(EvaluateInKeyRange(m_PanLevelCustomCurve, t));
        if (GetAudioClip() != nullptr)
            channel->set3DSpread(EvaluateInKeyRange(m_SpreadCustomCurve, t) * 360.0f);
        Kesto::Component* found = go != nullptr ? go->QueryComponentDerivedFrom(AudioLowPassFilter::GetClassIDStatic()) : nullptr;
        if (found != nullptr)
        {
            AudioLowPassFilter& lowPass = *static_cast<AudioLowPassFilter*>(found);
            // It takes two keys for the curve to vary with distance. With fewer, the filter keeps
            // the cutoff set on it.
            if (lowPass.lowpassLevelCustomCurve.GetKeyCount() >= 2)
            {
                // Maps curve value 0 to 22000, 0.5 to 11005 and 1 to 10, overwriting the filter's
                // own cutoff at each refresh. Update follows so that it runs with the new value.
                lowPass.m_CutoffFrequency = 22000.0f - 21990.0f * EvaluateInKeyRange(lowPass.lowpassLevelCustomCurve, t);
                lowPass.Update();
            }
        }
    }
    // Stored after the velocity has been derived, which needs the previous position.
    m_LastPosition = position;
    return true;
}

float AudioSource::RolloffCallback(Channel* channel, float distance)
{
    AudioSource* source = GetFromChannel(channel);
    // A channel that leads to no source is silenced.
    return source != nullptr ? source->GetRolloffGain(distance) : 0.0f;
}

float AudioSource::GetRolloffGain(float d)
{
    const float min = m_MinDistance, max = m_MaxDistance;
    AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->GetRolloffScale() : 1.0f;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            // The scale stretches just the part beyond the minimum, so full gain still reaches up
            // to the minimum. Minimum 1, distance 4 and scale 2 give 1 + 3 * 2 = 7, hence a gain
            // of 1/7 instead of 1/4.
            const float scaled = (d > min && scale != 1.0f) ? min + (d - min) * scale : d;
            // The floor keeps a distance of 0 from dividing by zero.
            gain = min / std::max(scaled, 0.000001f);
            break;
        }
        case kRolloffLinear:
            // With 1 and 11 as limits, distance 6 gives 5 / 10 = 0.5. SetMaxDistance allows equal
            // limits, and those give full gain.
            gain = max - min > 0.0f ? (max - d) / (max - min) : 1.0f;
            break;
        case kRolloffCustom:
            gain = max > 0.0f ? m_RolloffCustomCurve.Evaluate(d / max) : 1.0f;
            break;
        default:
            break;
    }
    // Inside the minimum distance the formulas exceed 1, and past the maximum the linear one goes
    // negative; both are cut back here.
    return std::min(1.0f, std::max(0.0f, gain));
}
