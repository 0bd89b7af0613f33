/*
 * Carries the managed AudioSource's calls to the native source and brings the answers back. A
 * typical call turns the managed object into a native pointer through Self, tests it for null,
 * then makes one call on the source; with no source a getter returns zero, false or null and a
 * setter does nothing. Playback calls first convert their time argument to the signed form that
 * the source's Play takes. RegisterAudioSourceBindings binds managed names to these functions
 * through two tables, ordinary and raw, and AddAudioSourceBindingsRegistration hands that function
 * to the internal call registry once.
 */
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"

#include <cstdint>
#include <cstring>
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The deprecated argument of Play counts samples at this rate.
const double kLegacyPlayDelayRate = 44100.0;

// The checked lookup of the object a call was made on. Its result can still be null, so callers
// must test it before use; the code after a failed lookup does run.
AudioSource* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<AudioSource>(self);
}

// Infinity and NaN told apart by their bits: exponent all ones, mantissa zero or not.
bool IsInfiniteBits(float value)
{
    uint32_t bits = 0;
    // Copying the bytes is the defined way to see a float's bits; reading it through a uint32_t
    // pointer would break the aliasing rules.
    memcpy(&bits, &value, sizeof(bits));
    // The masks leave out the sign bit, so both infinities match: 0x7f800000 and 0xff800000 have a
    // full exponent and an empty mantissa. 1.0f is 0x3f800000 and fails the exponent test.
    return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) == 0;
}

bool IsNaNBits(float value)
{
    uint32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    // For 0x7fc00000 the exponent is full and the mantissa part is 0x00400000, so it counts as
    // NaN. Infinity fails here on its zero mantissa, which means no value passes both tests.
    return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0;
}

// Gives the address of the array's first float and stores the element count. The address points
// into the managed array, not at a copy, so whatever a caller writes there is what the script
// sees.
float* FloatElements(MonoArray* array, int* count)
{
    // The length is held in a pointer-sized integer and limited to what an int can carry:
    // 3000000000 elements would be reported as 2147483647, not as a negative count.
    const uintptr_t length = GetScriptingArrayLength(array);
    *count = length > uintptr_t(INT32_MAX) ? INT32_MAX : int(length);
    // An empty array has no element 0 to point at. It yields null with a count of 0, and the data
    // helpers take that null as the sign to do nothing.
    return length == 0 ? nullptr : mono_array_addr(array, float, 0);
}

// The 0 returned without a source looks the same as a real volume of 0. The other numeric getters
// share this fallback.
float AudioSource_get_volume(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetVolume() : 0.0f;
}

// The full volume call, for which INTERNAL_TrySetVolume is the quick first attempt. It reports
// nothing back, and the value goes on without a range check here.
void AudioSource_set_volume(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetVolume(value);
}

// Raw call: a bound source whose channels take the volume without waiting for the mixer;
// false sends the caller to the full call, which waits, or raises for a dead source.
MonoBoolean AudioSource_INTERNAL_TrySetVolume(MonoObject* self, float value)
{
    // Self is not used here: a missing source has to come out as a plain false. The caller then
    // goes to the full setter, where Self does the checked lookup. This function is registered as
    // a raw call, which skips the runtime's GC-safe transition, so nothing added here may block or
    // call back into managed code.
    AudioSource* source = BoundObjectOfScriptingObject<AudioSource>(self);
    return source != nullptr && source->TrySetVolume(value) ? 1 : 0;
}

float AudioSource_get_pitch(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetPitch() : 0.0f;
}

// Lets finite values through and drops infinity and NaN with a warning, so the pitch set earlier
// stays in force. set_volume and set_spread have no such filter and pass their value on as it
// comes.
void AudioSource_set_pitch(MonoObject* self, float value)
{
    AudioSource* source = Self(self);
    // The source has to be known before the value is judged, because both warnings carry its
    // instance ID.
    if (source == nullptr)
        return;
    // Both signs of infinity end here. Zero and negative pitches are finite, so they reach
    // SetPitch.
    if (IsInfiniteBits(value))
        WarningStringWithInstanceID("Attempt to set pitch to infinite value from script ignored!", source->GetInstanceID());
    else if (IsNaNBits(value))
        WarningStringWithInstanceID("Attempt to set pitch to NaN value from script ignored!", source->GetInstanceID());
    else
        source->SetPitch(value);
}

// The playback position in seconds; get_timeSamples asks the source for the position in samples
// instead.
float AudioSource_get_time(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetSecPosition() : 0.0f;
}

void AudioSource_set_time(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetSecPosition(value);
}

int AudioSource_get_timeSamples(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? int(source->GetSamplePosition()) : 0;
}

// The cast to unsigned wraps negative input: -1 reaches SetSamplePosition as 4294967295, so that
// method never sees a negative position.
void AudioSource_set_timeSamples(MonoObject* self, int value)
{
    if (AudioSource* source = Self(self))
        source->SetSamplePosition(uint32_t(value));
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? ScriptingObjectOfObject(source->GetAudioClip()) : nullptr;
}

// The source gets the checked lookup, the clip the unchecked one. A clip that converts to null is
// therefore passed on to SetAudioClip, whereas PlayOneShot stops at such a clip.
void AudioSource_set_clip(MonoObject* self, MonoObject* clip)
{
    if (AudioSource* source = Self(self))
        source->SetAudioClip(ScriptingObjectToObject<AudioClip>(clip));
}

// The source's Play takes one signed number: 0 starts at once, a negative value is a delay in
// seconds, and a positive value is a scheduled time. This call, PlayDelayed and PlayScheduled each
// map their argument onto that convention.
void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    AudioSource* source = Self(self);
    if (source == nullptr)
        return;
    // The warning does not cancel the request: a delayed start still happens, with the delay
    // converted below.
    if (delay != 0)
        WarningStringWithInstanceID("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
            source->GetInstanceID());
    // Samples become seconds and the sign marks them as a delay: 22050 / 44100 is 0.5, so Play
    // receives -0.5. Zero takes its own branch, as negating the quotient would give -0.0.
    source->Play(delay != 0 ? -(double(delay) / kLegacyPlayDelayRate) : 0.0);
}

// The delay is already in seconds, so only its sign changes: 1.5 is passed to Play as -1.5.
void AudioSource_PlayDelayed(MonoObject* self, float delay)
{
    AudioSource* source = Self(self);
    if (source == nullptr)
        return;
    // A negative delay (and NaN) starts at once.
    source->Play(delay > 0.0f ? -double(delay) : 0.0);
}

// Only a positive time may go through unchanged. A negative one would be read by the source as a
// delay, so -2.0 would start two seconds from now; it is turned into 0 instead, and the sound
// starts at once. NaN fails the comparison and ends up as 0 too.
void AudioSource_PlayScheduled(MonoObject* self, double time)
{
    if (AudioSource* source = Self(self))
        source->Play(time > 0.0 ? time : 0.0);
}

// Unlike PlayScheduled, this passes the time on as given, negative values included. The same holds
// for SetScheduledEndTime.
void AudioSource_SetScheduledStartTime(MonoObject* self, double time)
{
    if (AudioSource* source = Self(self))
        source->SetScheduledStartTime(time);
}

void AudioSource_SetScheduledEndTime(MonoObject* self, double time)
{
    if (AudioSource* source = Self(self))
        source->SetScheduledEndTime(time);
}

void AudioSource_Stop(MonoObject* self)
{
    if (AudioSource* source = Self(self))
        source->Stop(true);
}

void AudioSource_INTERNAL_CALL_Pause(MonoObject* self)
{
    if (AudioSource* source = Self(self))
        source->Pause();
}

// The null test comes first and cuts the expression short, so a missing source reads as not
// playing. The other flag getters are built the same way.
MonoBoolean AudioSource_get_isPlaying(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->IsPlaying();
}

// The clip is looked up before the source, so with a null clip the call returns quietly and the
// source is not checked at all.
void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clipObject, float volumeScale)
{
    AudioClip* clip = ScriptingObjectToObject<AudioClip>(clipObject);
    // PlayOneShot takes the clip by reference, so null has to be ruled out before the dereference
    // below.
    if (clip == nullptr)
        return;
    if (AudioSource* source = Self(self))
        source->PlayOneShot(*clip, volumeScale);
}

MonoBoolean AudioSource_get_loop(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetLoop();
}

// The script's flag arrives as a ScriptingBool and is converted to a C++ bool before the source
// sees it. Each flag setter here does this, so a new one should as well.
void AudioSource_set_loop(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetLoop(ScriptingBoolToBool(value));
}

MonoBoolean AudioSource_get_ignoreListenerVolume(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetIgnoreListenerVolume();
}

void AudioSource_set_ignoreListenerVolume(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetIgnoreListenerVolume(ScriptingBoolToBool(value));
}

MonoBoolean AudioSource_get_playOnAwake(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetPlayOnAwake();
}

void AudioSource_set_playOnAwake(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetPlayOnAwake(ScriptingBoolToBool(value));
}

MonoBoolean AudioSource_get_ignoreListenerPause(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetIgnoreListenerPause();
}

void AudioSource_set_ignoreListenerPause(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetIgnoreListenerPause(ScriptingBoolToBool(value));
}

// The mode crosses the boundary as a plain int. Without a source the result is 0, which a script
// cannot tell from a stored mode of 0.
int AudioSource_get_velocityUpdateMode(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetVelocityUpdateMode() : 0;
}

// No range check happens here: any int a script casts to the mode is handed to
// SetVelocityUpdateMode. set_rolloffMode treats its value the same way.
void AudioSource_set_velocityUpdateMode(MonoObject* self, int value)
{
    if (AudioSource* source = Self(self))
        source->SetVelocityUpdateMode(value);
}

// A separate property from pan, which has its own pair of calls further down.
float AudioSource_get_panLevel(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetPanLevel() : 0.0f;
}

void AudioSource_set_panLevel(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetPanLevel(value);
}

MonoBoolean AudioSource_get_bypassEffects(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetBypassEffects();
}

void AudioSource_set_bypassEffects(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetBypassEffects(ScriptingBoolToBool(value));
}

MonoBoolean AudioSource_get_bypassListenerEffects(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetBypassListenerEffects();
}

void AudioSource_set_bypassListenerEffects(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetBypassListenerEffects(ScriptingBoolToBool(value));
}

MonoBoolean AudioSource_get_bypassReverbZones(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetBypassReverbZones();
}

void AudioSource_set_bypassReverbZones(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetBypassReverbZones(ScriptingBoolToBool(value));
}

float AudioSource_get_dopplerLevel(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetDopplerLevel() : 0.0f;
}

void AudioSource_set_dopplerLevel(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetDopplerLevel(value);
}

float AudioSource_get_spread(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetSpread() : 0.0f;
}

void AudioSource_set_spread(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetSpread(value);
}

int AudioSource_get_priority(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetPriority() : 0;
}

// The number is forwarded unclamped; any limit on it has to come from SetPriority.
void AudioSource_set_priority(MonoObject* self, int value)
{
    if (AudioSource* source = Self(self))
        source->SetPriority(value);
}

MonoBoolean AudioSource_get_mute(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr && source->GetMute();
}

void AudioSource_set_mute(MonoObject* self, ScriptingBool value)
{
    if (AudioSource* source = Self(self))
        source->SetMute(ScriptingBoolToBool(value));
}

float AudioSource_get_minDistance(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetMinDistance() : 0.0f;
}

// The two distances are set independently and not compared here. A minimum above the current
// maximum is forwarded as it is, and so is a maximum below the minimum.
void AudioSource_set_minDistance(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetMinDistance(value);
}

float AudioSource_get_maxDistance(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetMaxDistance() : 0.0f;
}

void AudioSource_set_maxDistance(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetMaxDistance(value);
}

float AudioSource_get_pan(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetPan() : 0.0f;
}

void AudioSource_set_pan(MonoObject* self, float value)
{
    if (AudioSource* source = Self(self))
        source->SetPan(value);
}

int AudioSource_get_rolloffMode(MonoObject* self)
{
    AudioSource* source = Self(self);
    return source != nullptr ? source->GetRolloffMode() : 0;
}

void AudioSource_set_rolloffMode(MonoObject* self, int value)
{
    if (AudioSource* source = Self(self))
        source->SetRolloffMode(value);
}

// Fills the script's own array with output samples. The array decides how many are asked for: one
// of 256 floats gives a count of 256.
void AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int channel)
{
    AudioSource* source = Self(self);
    int count = 0;
    float* elements = FloatElements(samples, &count);
    // Both pointers are needed: source is null when the lookup fails, elements when the array is
    // empty. In either case the array is left untouched.
    if (source != nullptr && elements != nullptr)
        source->GetOutputData(elements, count, channel);
}

// Works like GetOutputDataHelper, writing spectrum values in place of output samples. The channel
// and window numbers go to the source unchecked.
void AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int channel, int window)
{
    AudioSource* source = Self(self);
    int count = 0;
    float* elements = FloatElements(samples, &count);
    if (source != nullptr && elements != nullptr)
        source->GetSpectrumData(elements, count, channel, window);
}

// The withdrawn members log and never look at the source.
const char kMinVolumeWithdrawn[] = "minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
// One text serves both the getter and the setter of its property, so the two log the same message.
const char kMaxVolumeWithdrawn[] = "maxVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead.";
const char kRolloffFactorWithdrawn[] = "rolloffFactor is not supported anymore. Use min-, maxDistance and rolloffMode instead.";

// The 0 is a constant, not a reading: a value given to set_minVolume is dropped and does not come
// back here. The maxVolume and rolloffFactor pairs behave alike.
float AudioSource_get_minVolume(MonoObject*)
{
    ErrorString(kMinVolumeWithdrawn);
    return 0.0f;
}

void AudioSource_set_minVolume(MonoObject*, float)
{
    ErrorString(kMinVolumeWithdrawn);
}

float AudioSource_get_maxVolume(MonoObject*)
{
    ErrorString(kMaxVolumeWithdrawn);
    return 0.0f;
}

void AudioSource_set_maxVolume(MonoObject*, float)
{
    ErrorString(kMaxVolumeWithdrawn);
}

float AudioSource_get_rolloffFactor(MonoObject*)
{
    ErrorString(kRolloffFactorWithdrawn);
    return 0.0f;
}

void AudioSource_set_rolloffFactor(MonoObject*, float)
{
    ErrorString(kRolloffFactorWithdrawn);
}

// Binds both tables and returns true only if both registrations succeed.
bool RegisterAudioSourceBindings()
{
    // Each name must match the managed type and method exactly. The cast to const void* hides the
    // signature from the compiler, so a changed parameter list still builds and only goes wrong
    // when a script makes the call; change both sides together.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.AudioSource::INTERNAL_get_volume", (const void*)&AudioSource_get_volume },
        { "KestoEngine.AudioSource::INTERNAL_set_volume", (const void*)&AudioSource_set_volume },
        { "KestoEngine.AudioSource::get_pitch", (const void*)&AudioSource_get_pitch },
        { "KestoEngine.AudioSource::set_pitch", (const void*)&AudioSource_set_pitch },
        { "KestoEngine.AudioSource::get_time", (const void*)&AudioSource_get_time },
        { "KestoEngine.AudioSource::set_time", (const void*)&AudioSource_set_time },
        { "KestoEngine.AudioSource::get_timeSamples", (const void*)&AudioSource_get_timeSamples },
        { "KestoEngine.AudioSource::set_timeSamples", (const void*)&AudioSource_set_timeSamples },
        { "KestoEngine.AudioSource::get_clip", (const void*)&AudioSource_get_clip },
        { "KestoEngine.AudioSource::set_clip", (const void*)&AudioSource_set_clip },
        { "KestoEngine.AudioSource::Play", (const void*)&AudioSource_Play },
        { "KestoEngine.AudioSource::PlayDelayed", (const void*)&AudioSource_PlayDelayed },
        { "KestoEngine.AudioSource::PlayScheduled", (const void*)&AudioSource_PlayScheduled },
        { "KestoEngine.AudioSource::SetScheduledStartTime", (const void*)&AudioSource_SetScheduledStartTime },
        { "KestoEngine.AudioSource::SetScheduledEndTime", (const void*)&AudioSource_SetScheduledEndTime },
        { "KestoEngine.AudioSource::Stop", (const void*)&AudioSource_Stop },
        { "KestoEngine.AudioSource::INTERNAL_CALL_Pause", (const void*)&AudioSource_INTERNAL_CALL_Pause },
        { "KestoEngine.AudioSource::get_isPlaying", (const void*)&AudioSource_get_isPlaying },
        { "KestoEngine.AudioSource::PlayOneShot", (const void*)&AudioSource_PlayOneShot },
        { "KestoEngine.AudioSource::get_loop", (const void*)&AudioSource_get_loop },
        { "KestoEngine.AudioSource::set_loop", (const void*)&AudioSource_set_loop },
        { "KestoEngine.AudioSource::get_ignoreListenerVolume", (const void*)&AudioSource_get_ignoreListenerVolume },
        { "KestoEngine.AudioSource::set_ignoreListenerVolume", (const void*)&AudioSource_set_ignoreListenerVolume },
        { "KestoEngine.AudioSource::get_playOnAwake", (const void*)&AudioSource_get_playOnAwake },
        { "KestoEngine.AudioSource::set_playOnAwake", (const void*)&AudioSource_set_playOnAwake },
        { "KestoEngine.AudioSource::get_ignoreListenerPause", (const void*)&AudioSource_get_ignoreListenerPause },
        { "KestoEngine.AudioSource::set_ignoreListenerPause", (const void*)&AudioSource_set_ignoreListenerPause },
        { "KestoEngine.AudioSource::get_velocityUpdateMode", (const void*)&AudioSource_get_velocityUpdateMode },
        { "KestoEngine.AudioSource::set_velocityUpdateMode", (const void*)&AudioSource_set_velocityUpdateMode },
        { "KestoEngine.AudioSource::get_panLevel", (const void*)&AudioSource_get_panLevel },
        { "KestoEngine.AudioSource::set_panLevel", (const void*)&AudioSource_set_panLevel },
        { "KestoEngine.AudioSource::get_bypassEffects", (const void*)&AudioSource_get_bypassEffects },
        { "KestoEngine.AudioSource::set_bypassEffects", (const void*)&AudioSource_set_bypassEffects },
        { "KestoEngine.AudioSource::get_bypassListenerEffects", (const void*)&AudioSource_get_bypassListenerEffects },
        { "KestoEngine.AudioSource::set_bypassListenerEffects", (const void*)&AudioSource_set_bypassListenerEffects },
        { "KestoEngine.AudioSource::get_bypassReverbZones", (const void*)&AudioSource_get_bypassReverbZones },
        { "KestoEngine.AudioSource::set_bypassReverbZones", (const void*)&AudioSource_set_bypassReverbZones },
        { "KestoEngine.AudioSource::get_dopplerLevel", (const void*)&AudioSource_get_dopplerLevel },
        { "KestoEngine.AudioSource::set_dopplerLevel", (const void*)&AudioSource_set_dopplerLevel },
        { "KestoEngine.AudioSource::get_spread", (const void*)&AudioSource_get_spread },
        { "KestoEngine.AudioSource::set_spread", (const void*)&AudioSource_set_spread },
        { "KestoEngine.AudioSource::get_priority", (const void*)&AudioSource_get_priority },
        { "KestoEngine.AudioSource::set_priority", (const void*)&AudioSource_set_priority },
        { "KestoEngine.AudioSource::get_mute", (const void*)&AudioSource_get_mute },
        { "KestoEngine.AudioSource::set_mute", (const void*)&AudioSource_set_mute },
        { "KestoEngine.AudioSource::get_minDistance", (const void*)&AudioSource_get_minDistance },
        { "KestoEngine.AudioSource::set_minDistance", (const void*)&AudioSource_set_minDistance },
        { "KestoEngine.AudioSource::get_maxDistance", (const void*)&AudioSource_get_maxDistance },
        { "KestoEngine.AudioSource::set_maxDistance", (const void*)&AudioSource_set_maxDistance },
        { "KestoEngine.AudioSource::get_pan", (const void*)&AudioSource_get_pan },
        { "KestoEngine.AudioSource::set_pan", (const void*)&AudioSource_set_pan },
        { "KestoEngine.AudioSource::get_rolloffMode", (const void*)&AudioSource_get_rolloffMode },
        { "KestoEngine.AudioSource::set_rolloffMode", (const void*)&AudioSource_set_rolloffMode },
        { "KestoEngine.AudioSource::GetOutputDataHelper", (const void*)&AudioSource_GetOutputDataHelper },
        { "KestoEngine.AudioSource::GetSpectrumDataHelper", (const void*)&AudioSource_GetSpectrumDataHelper },
        { "KestoEngine.AudioSource::get_minVolume", (const void*)&AudioSource_get_minVolume },
        { "KestoEngine.AudioSource::set_minVolume", (const void*)&AudioSource_set_minVolume },
        { "KestoEngine.AudioSource::get_maxVolume", (const void*)&AudioSource_get_maxVolume },
        { "KestoEngine.AudioSource::set_maxVolume", (const void*)&AudioSource_set_maxVolume },
        { "KestoEngine.AudioSource::get_rolloffFactor", (const void*)&AudioSource_get_rolloffFactor },
        { "KestoEngine.AudioSource::set_rolloffFactor", (const void*)&AudioSource_set_rolloffFactor },
    };
    // Adding or removing a row stops the build until this number is changed too. It covers
    // kEntries only, not the raw table.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 61, "the source's 61 calls");
    // Functions listed here run without the GC-safe transition, so a call that may wait, such as
    // the full volume setter, belongs in the table above.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.AudioSource::INTERNAL_TrySetVolume", (const void*)&AudioSource_INTERNAL_TrySetVolume },
    };
    // The raw table is registered first and its result kept, then tested last. Written as raw &&
    // Register..., a failure here would skip the 61 ordinary calls.
    const bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
} // namespace

void AddAudioSourceBindingsRegistration()
{
    // The flag lives as long as the program, so calling this from several places still adds the
    // registration once.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterAudioSourceBindings);
    }
}
