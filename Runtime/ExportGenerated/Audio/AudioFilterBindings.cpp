/*
 * Connects the managed properties of the reverb zone and the audio filters to their native
 * components. A call arrives with the managed object, which is converted to its component; a
 * getter then reads a member, while a setter passes the change on through SetProperty for zones,
 * Update for filters or SetReverbPreset for presets. Templates taking a member pointer serve most
 * properties, and separate functions cover those whose type or behaviour differs. One table pairs
 * the managed names with these functions, and its registration function has to be added before
 * managed code can use the properties.
 */
#include "Runtime/ExportGenerated/Audio/AudioFilterBindings.h"

#include <cmath>
#include <cstdint>
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"

namespace
{
// Getters read the member as stored.
template<class T, class V, V T::*Member>
V GetMember(MonoObject* self)
{
    // The member pointer is a template argument and not a run-time one, so each property gets a
    // plain function of its own that takes just the managed object. That gives every table entry a
    // separate address to bind.
    T* component = ScriptingObjectToObjectChecked<T>(self);
    // With no component the result is a value-initialised V: 0 for the int properties, 0.0f for
    // the float ones.
    return component != nullptr ? component->*Member : V();
}

// A zone property: stored, every property clamped, the reverb pushed.
template<class V, V AudioReverbZone::*Member>
void SetZoneMember(MonoObject* self, V value)
{
    // The member itself is handed over, so that SetProperty can do the storing together with the
    // clamping and the push. Assigning to it here would skip both. Because of the clamp, the
    // matching GetMember can return another value than the one just set, and a set of one property
    // can also pull a different one back into range. With no component the value is dropped.
    if (AudioReverbZone* zone = ScriptingObjectToObjectChecked<AudioReverbZone>(self))
        zone->SetProperty(zone->*Member, value);
}

// A filter property: stored unchecked, then all the filter's parameters sent to its unit.
template<class T, float T::*Member>
void SetFilterMember(MonoObject* self, float value)
{
    // Member is fixed to float, so a property of another type can't be bound through this template
    // by mistake; the echo delay, an unsigned integer, has its own setter below for that reason.
    // As in the zone setter, a null component makes the call do nothing.
    if (T* filter = ScriptingObjectToObjectChecked<T>(self))
    {
        // The store has to come before Update, which sends the members as they stand; the other
        // way round the unit would run one change behind. Out-of-range values and NaN are not
        // filtered at this point and reach Update as given. Setting three properties in a row
        // means three full updates, each sending all the parameters.
        filter->*Member = value;
        filter->Update();
    }
}

int AudioReverbZone_get_reverbPreset(MonoObject* self)
{
    AudioReverbZone* zone = ScriptingObjectToObjectChecked<AudioReverbZone>(self);
    // The member is converted to a plain int for the managed side. A missing component gives 0,
    // the same as a stored 0.
    return zone != nullptr ? zone->m_ReverbPreset : 0;
}

// A new preset copies its values into the members; nothing goes to the kit reverb.
void AudioReverbZone_set_reverbPreset(MonoObject* self, int preset)
{
    // This skips SetProperty, so the sound of the zone does not change with this call alone. A
    // later set of any zone property through SetZoneMember pushes the reverb, and the preset's
    // values go with it. Code that reads the properties straight after this call already sees the
    // preset's values.
    if (AudioReverbZone* zone = ScriptingObjectToObjectChecked<AudioReverbZone>(self))
        zone->SetReverbPreset(preset);
}

// The echo delay is kept in whole units.
float AudioEchoFilter_get_delay(MonoObject* self)
{
    AudioEchoFilter* filter = ScriptingObjectToObjectChecked<AudioEchoFilter>(self);
    // A delay set to 10.7 is kept as 10 and reads back as 10.0. A float holds whole numbers
    // exactly only up to 16777216, so a larger delay may be rounded here: the largest unsigned
    // value, 4294967295, reads back as 4294967296.
    return filter != nullptr ? float(filter->m_Delay) : 0.0f;
}

// Truncated toward zero; negative values and NaN become 0, values past the unsigned range its
// largest value.
void AudioEchoFilter_set_delay(MonoObject* self, float value)
{
    AudioEchoFilter* filter = ScriptingObjectToObjectChecked<AudioEchoFilter>(self);
    if (filter == nullptr)
        return;
    // The order of the tests matters, since converting a NaN, a value of -1 or less, or one past
    // the range to an unsigned integer is undefined in C++; the cast must be reached only by
    // values that fit. Writing the test as a negated greater-than catches NaN, for which every
    // ordered comparison is false; a less-or-equal test would let it through. The upper bound is 2
    // to the 32nd, which a float holds exactly, and the next float below it, 4294967040, still
    // fits. So -5 gives 0, 0.9 gives 0, 10.7 gives 10, and 5e9 or infinity gives 4294967295.
    if (!(value > 0.0f))
        filter->m_Delay = 0;
    else if (value >= 4294967296.0f)
        filter->m_Delay = UINT32_MAX;
    else
        filter->m_Delay = uint32_t(value);
    // Shared by all three branches, so the unit gets the parameters even when the whole-number
    // delay has not changed, as when 10.2 is followed by 10.7.
    filter->Update();
}

// The chorus has no feedback: neither call looks at the filter.
float AudioChorusFilter_get_feedback(MonoObject*)
{
    // As the object is never converted, the result is 0 even for a null or destroyed one, with no
    // check made.
    return 0.0f;
}

// The value is dropped: setting 0.5 and reading the property back gives 0. The empty function
// still needs its table entry, so that the managed setter has something to bind to.
void AudioChorusFilter_set_feedback(MonoObject*, float)
{
}

int AudioReverbFilter_get_reverbPreset(MonoObject* self)
{
    AudioReverbFilter* filter = ScriptingObjectToObjectChecked<AudioReverbFilter>(self);
    // Follows the zone's getter: converted to int, and 0 when there is no component.
    return filter != nullptr ? filter->m_ReverbPreset : 0;
}

void AudioReverbFilter_set_reverbPreset(MonoObject* self, int preset)
{
    // Unlike SetFilterMember, nothing here calls Update; whether and when the unit hears of the
    // new preset is left to SetReverbPreset.
    if (AudioReverbFilter* filter = ScriptingObjectToObjectChecked<AudioReverbFilter>(self))
        filter->SetReverbPreset(preset);
}

// Takes no arguments and returns the result of the registration, the form in which
// AddAudioFilterBindingsRegistration hands it on as a callback.
bool RegisterAudioFilterBindings()
{
    // Calls are bound by exact string, so spelling and case must equal the managed declaration and
    // not the native member: get_lowpassResonaceQ reads m_LowpassResonanceQ, and the reverb filter
    // has get_hfReference where the zone has get_HFReference. Changing a string on this side alone
    // breaks its binding. The templates make the compiler check the native member's type, but the
    // cast to a void pointer hides the signature from any check against the managed side. Room,
    // for instance, is an int on the zone and a float on the filter, and the managed declarations
    // must agree. Every property has both a get_ and a set_ entry.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.AudioReverbZone::get_minDistance", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_MinDistance> },
        { "KestoEngine.AudioReverbZone::set_minDistance", (const void*)&SetZoneMember<float, &AudioReverbZone::m_MinDistance> },
        { "KestoEngine.AudioReverbZone::get_maxDistance", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_MaxDistance> },
        { "KestoEngine.AudioReverbZone::set_maxDistance", (const void*)&SetZoneMember<float, &AudioReverbZone::m_MaxDistance> },
        { "KestoEngine.AudioReverbZone::get_reverbPreset", (const void*)&AudioReverbZone_get_reverbPreset },
        { "KestoEngine.AudioReverbZone::set_reverbPreset", (const void*)&AudioReverbZone_set_reverbPreset },
        { "KestoEngine.AudioReverbZone::get_room", (const void*)&GetMember<AudioReverbZone, int, &AudioReverbZone::m_Room> },
        { "KestoEngine.AudioReverbZone::set_room", (const void*)&SetZoneMember<int, &AudioReverbZone::m_Room> },
        { "KestoEngine.AudioReverbZone::get_roomHF", (const void*)&GetMember<AudioReverbZone, int, &AudioReverbZone::m_RoomHF> },
        { "KestoEngine.AudioReverbZone::set_roomHF", (const void*)&SetZoneMember<int, &AudioReverbZone::m_RoomHF> },
        { "KestoEngine.AudioReverbZone::get_roomLF", (const void*)&GetMember<AudioReverbZone, int, &AudioReverbZone::m_RoomLF> },
        { "KestoEngine.AudioReverbZone::set_roomLF", (const void*)&SetZoneMember<int, &AudioReverbZone::m_RoomLF> },
        { "KestoEngine.AudioReverbZone::get_decayTime", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_DecayTime> },
        { "KestoEngine.AudioReverbZone::set_decayTime", (const void*)&SetZoneMember<float, &AudioReverbZone::m_DecayTime> },
        { "KestoEngine.AudioReverbZone::get_decayHFRatio", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_DecayHFRatio> },
        { "KestoEngine.AudioReverbZone::set_decayHFRatio", (const void*)&SetZoneMember<float, &AudioReverbZone::m_DecayHFRatio> },
        { "KestoEngine.AudioReverbZone::get_reflections", (const void*)&GetMember<AudioReverbZone, int, &AudioReverbZone::m_Reflections> },
        { "KestoEngine.AudioReverbZone::set_reflections", (const void*)&SetZoneMember<int, &AudioReverbZone::m_Reflections> },
        { "KestoEngine.AudioReverbZone::get_reflectionsDelay", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_ReflectionsDelay> },
        { "KestoEngine.AudioReverbZone::set_reflectionsDelay", (const void*)&SetZoneMember<float, &AudioReverbZone::m_ReflectionsDelay> },
        { "KestoEngine.AudioReverbZone::get_reverb", (const void*)&GetMember<AudioReverbZone, int, &AudioReverbZone::m_Reverb> },
        { "KestoEngine.AudioReverbZone::set_reverb", (const void*)&SetZoneMember<int, &AudioReverbZone::m_Reverb> },
        { "KestoEngine.AudioReverbZone::get_reverbDelay", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_ReverbDelay> },
        { "KestoEngine.AudioReverbZone::set_reverbDelay", (const void*)&SetZoneMember<float, &AudioReverbZone::m_ReverbDelay> },
        { "KestoEngine.AudioReverbZone::get_HFReference", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_HFReference> },
        { "KestoEngine.AudioReverbZone::set_HFReference", (const void*)&SetZoneMember<float, &AudioReverbZone::m_HFReference> },
        { "KestoEngine.AudioReverbZone::get_LFReference", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_LFReference> },
        { "KestoEngine.AudioReverbZone::set_LFReference", (const void*)&SetZoneMember<float, &AudioReverbZone::m_LFReference> },
        { "KestoEngine.AudioReverbZone::get_roomRolloffFactor", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_RoomRolloffFactor> },
        { "KestoEngine.AudioReverbZone::set_roomRolloffFactor", (const void*)&SetZoneMember<float, &AudioReverbZone::m_RoomRolloffFactor> },
        { "KestoEngine.AudioReverbZone::get_diffusion", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_Diffusion> },
        { "KestoEngine.AudioReverbZone::set_diffusion", (const void*)&SetZoneMember<float, &AudioReverbZone::m_Diffusion> },
        { "KestoEngine.AudioReverbZone::get_density", (const void*)&GetMember<AudioReverbZone, float, &AudioReverbZone::m_Density> },
        { "KestoEngine.AudioReverbZone::set_density", (const void*)&SetZoneMember<float, &AudioReverbZone::m_Density> },
        { "KestoEngine.AudioLowPassFilter::get_cutoffFrequency", (const void*)&GetMember<AudioLowPassFilter, float, &AudioLowPassFilter::m_CutoffFrequency> },
        { "KestoEngine.AudioLowPassFilter::set_cutoffFrequency", (const void*)&SetFilterMember<AudioLowPassFilter, &AudioLowPassFilter::m_CutoffFrequency> },
        { "KestoEngine.AudioLowPassFilter::get_lowpassResonaceQ", (const void*)&GetMember<AudioLowPassFilter, float, &AudioLowPassFilter::m_LowpassResonanceQ> },
        { "KestoEngine.AudioLowPassFilter::set_lowpassResonaceQ", (const void*)&SetFilterMember<AudioLowPassFilter, &AudioLowPassFilter::m_LowpassResonanceQ> },
        { "KestoEngine.AudioHighPassFilter::get_cutoffFrequency", (const void*)&GetMember<AudioHighPassFilter, float, &AudioHighPassFilter::m_CutoffFrequency> },
        { "KestoEngine.AudioHighPassFilter::set_cutoffFrequency", (const void*)&SetFilterMember<AudioHighPassFilter, &AudioHighPassFilter::m_CutoffFrequency> },
        { "KestoEngine.AudioHighPassFilter::get_highpassResonaceQ", (const void*)&GetMember<AudioHighPassFilter, float, &AudioHighPassFilter::m_HighpassResonanceQ> },
        { "KestoEngine.AudioHighPassFilter::set_highpassResonaceQ", (const void*)&SetFilterMember<AudioHighPassFilter, &AudioHighPassFilter::m_HighpassResonanceQ> },
        { "KestoEngine.AudioDistortionFilter::get_distortionLevel", (const void*)&GetMember<AudioDistortionFilter, float, &AudioDistortionFilter::m_DistortionLevel> },
        { "KestoEngine.AudioDistortionFilter::set_distortionLevel", (const void*)&SetFilterMember<AudioDistortionFilter, &AudioDistortionFilter::m_DistortionLevel> },
        { "KestoEngine.AudioEchoFilter::get_delay", (const void*)&AudioEchoFilter_get_delay },
        { "KestoEngine.AudioEchoFilter::set_delay", (const void*)&AudioEchoFilter_set_delay },
        { "KestoEngine.AudioEchoFilter::get_decayRatio", (const void*)&GetMember<AudioEchoFilter, float, &AudioEchoFilter::m_DecayRatio> },
        { "KestoEngine.AudioEchoFilter::set_decayRatio", (const void*)&SetFilterMember<AudioEchoFilter, &AudioEchoFilter::m_DecayRatio> },
        { "KestoEngine.AudioEchoFilter::get_dryMix", (const void*)&GetMember<AudioEchoFilter, float, &AudioEchoFilter::m_DryMix> },
        { "KestoEngine.AudioEchoFilter::set_dryMix", (const void*)&SetFilterMember<AudioEchoFilter, &AudioEchoFilter::m_DryMix> },
        { "KestoEngine.AudioEchoFilter::get_wetMix", (const void*)&GetMember<AudioEchoFilter, float, &AudioEchoFilter::m_WetMix> },
        { "KestoEngine.AudioEchoFilter::set_wetMix", (const void*)&SetFilterMember<AudioEchoFilter, &AudioEchoFilter::m_WetMix> },
        { "KestoEngine.AudioChorusFilter::get_dryMix", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_DryMix> },
        { "KestoEngine.AudioChorusFilter::set_dryMix", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_DryMix> },
        { "KestoEngine.AudioChorusFilter::get_wetMix1", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_WetMix1> },
        { "KestoEngine.AudioChorusFilter::set_wetMix1", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_WetMix1> },
        { "KestoEngine.AudioChorusFilter::get_wetMix2", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_WetMix2> },
        { "KestoEngine.AudioChorusFilter::set_wetMix2", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_WetMix2> },
        { "KestoEngine.AudioChorusFilter::get_wetMix3", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_WetMix3> },
        { "KestoEngine.AudioChorusFilter::set_wetMix3", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_WetMix3> },
        { "KestoEngine.AudioChorusFilter::get_delay", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_Delay> },
        { "KestoEngine.AudioChorusFilter::set_delay", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_Delay> },
        { "KestoEngine.AudioChorusFilter::get_rate", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_Rate> },
        { "KestoEngine.AudioChorusFilter::set_rate", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_Rate> },
        { "KestoEngine.AudioChorusFilter::get_depth", (const void*)&GetMember<AudioChorusFilter, float, &AudioChorusFilter::m_Depth> },
        { "KestoEngine.AudioChorusFilter::set_depth", (const void*)&SetFilterMember<AudioChorusFilter, &AudioChorusFilter::m_Depth> },
        { "KestoEngine.AudioChorusFilter::get_feedback", (const void*)&AudioChorusFilter_get_feedback },
        { "KestoEngine.AudioChorusFilter::set_feedback", (const void*)&AudioChorusFilter_set_feedback },
        { "KestoEngine.AudioReverbFilter::get_reverbPreset", (const void*)&AudioReverbFilter_get_reverbPreset },
        { "KestoEngine.AudioReverbFilter::set_reverbPreset", (const void*)&AudioReverbFilter_set_reverbPreset },
        { "KestoEngine.AudioReverbFilter::get_dryLevel", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_DryLevel> },
        { "KestoEngine.AudioReverbFilter::set_dryLevel", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_DryLevel> },
        { "KestoEngine.AudioReverbFilter::get_room", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_Room> },
        { "KestoEngine.AudioReverbFilter::set_room", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_Room> },
        { "KestoEngine.AudioReverbFilter::get_roomHF", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_RoomHF> },
        { "KestoEngine.AudioReverbFilter::set_roomHF", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_RoomHF> },
        { "KestoEngine.AudioReverbFilter::get_roomRolloff", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_RoomRolloff> },
        { "KestoEngine.AudioReverbFilter::set_roomRolloff", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_RoomRolloff> },
        { "KestoEngine.AudioReverbFilter::get_decayTime", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_DecayTime> },
        { "KestoEngine.AudioReverbFilter::set_decayTime", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_DecayTime> },
        { "KestoEngine.AudioReverbFilter::get_decayHFRatio", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_DecayHFRatio> },
        { "KestoEngine.AudioReverbFilter::set_decayHFRatio", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_DecayHFRatio> },
        { "KestoEngine.AudioReverbFilter::get_reflectionsLevel", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_ReflectionsLevel> },
        { "KestoEngine.AudioReverbFilter::set_reflectionsLevel", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_ReflectionsLevel> },
        { "KestoEngine.AudioReverbFilter::get_reflectionsDelay", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_ReflectionsDelay> },
        { "KestoEngine.AudioReverbFilter::set_reflectionsDelay", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_ReflectionsDelay> },
        { "KestoEngine.AudioReverbFilter::get_reverbLevel", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_ReverbLevel> },
        { "KestoEngine.AudioReverbFilter::set_reverbLevel", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_ReverbLevel> },
        { "KestoEngine.AudioReverbFilter::get_reverbDelay", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_ReverbDelay> },
        { "KestoEngine.AudioReverbFilter::set_reverbDelay", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_ReverbDelay> },
        { "KestoEngine.AudioReverbFilter::get_diffusion", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_Diffusion> },
        { "KestoEngine.AudioReverbFilter::set_diffusion", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_Diffusion> },
        { "KestoEngine.AudioReverbFilter::get_density", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_Density> },
        { "KestoEngine.AudioReverbFilter::set_density", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_Density> },
        { "KestoEngine.AudioReverbFilter::get_hfReference", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_HFReference> },
        { "KestoEngine.AudioReverbFilter::set_hfReference", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_HFReference> },
        { "KestoEngine.AudioReverbFilter::get_roomLF", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_RoomLF> },
        { "KestoEngine.AudioReverbFilter::set_roomLF", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_RoomLF> },
        { "KestoEngine.AudioReverbFilter::get_lFReference", (const void*)&GetMember<AudioReverbFilter, float, &AudioReverbFilter::m_LFReference> },
        { "KestoEngine.AudioReverbFilter::set_lFReference", (const void*)&SetFilterMember<AudioReverbFilter, &AudioReverbFilter::m_LFReference> },
    };
    // The count comes from the array itself, so a new entry needs no other edit. The table is
    // static and stays valid after this function returns.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// The one function here visible outside the file; the rest sits in the unnamed namespace and is
// reached through the table's pointers.
void AddAudioFilterBindingsRegistration()
{
    // Initialised with a constant, so the flag is already false before any global constructor
    // runs. That lets another file call this function from the initialiser of its own globals, as
    // the audio tests do, whatever the order in which files are initialised. Later calls find the
    // flag set and do nothing, so the callback is added once however many callers there are.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        // Passes the function and not its result: the table is not registered by this line itself
        // but when the callback is run.
        AddInternalCallRegistration(RegisterAudioFilterBindings);
    }
}
