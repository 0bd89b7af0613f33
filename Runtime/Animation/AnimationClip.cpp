/*
 * Edits, measures, copies and checks the content of an animation clip. Edits through SetCurve,
 * ClearCurves, AddEvent, SetEvents and SetMuscleClip end in ClipWasModified, which forgets the
 * cached time range and passes the clip's state list to one callback shared by all clips. GetRange
 * works the range out again on the next request. The muscle clip lives in the clip's own
 * allocator, and GetRuntimeAsset offers it only after AwakeAfterLoad or SetMuscleClip has
 * validated it.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Tarvel/serialize/BlobCopy.h"

#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Tarvel/serialize/BlobCopy.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // One callback for all clips; null means that nobody listens, so it is tested before each
    // call.
    AnimationClip::DidModifyClipCallback* s_DidModifyClip = nullptr;

    // The pair (kInfinity, -kInfinity) marks a cached range as not worked out, and is also the
    // neutral start for the min and max in GetRange.
    const float kInfinity = std::numeric_limits<float>::infinity();

    // Looks at the prefix alone, so "m_LocalRotation" and "m_LocalRotation.x" both match;
    // SetTransformCurve sorts out the component later.
    bool StartsWith(const EngineString& text, const char* prefix)
    {
        return text.compare(0, strlen(prefix), prefix) == 0;
    }

    // The curve record of a path, appended when missing.
    template<class Curves>
    typename Curves::value_type& FindOrAddCurve(Curves& curves, const EngineString& path)
    {
        for (auto& record : curves)
            if (record.path == path)
                return record;
        // Appending may move the records, so a reference returned earlier must not be used after
        // another call.
        curves.emplace_back();
        curves.back().path = path;
        return curves.back();
    }

    // Removes the first record of the path, or nothing when there is none. FindOrAddCurve keeps a
    // path from getting a second record, so one removal is enough for curves built through
    // SetCurve.
    template<class Curves>
    void EraseCurve(Curves& curves, const EngineString& path)
    {
        for (auto i = curves.begin(); i != curves.end(); ++i)
            if (i->path == path)
            {
                // The erase invalidates i, so the loop has to end here.
                curves.erase(i);
                return;
            }
    }

    // x, y, z and w select components 0 to 3 (w only for rotations); -1 otherwise.
    int ComponentOfAttribute(const EngineString& attribute, int components)
    {
        // An empty string has no last character for back() to read.
        if (attribute.empty())
            return -1;
        // Only the last character counts: with 4 components "m_LocalRotation.w" gives 3, with 3
        // components "m_LocalPosition.w" gives -1, and so does a bare "localScale", which ends in
        // e.
        const char* names = "xyzw";
        for (int i = 0; i < components; ++i)
            if (attribute.back() == names[i])
                return i;
        return -1;
    }

    // The three transform curve kinds share one rule: a component merged into the record of
    // the path, or the whole record removed.
    template<class Curves>
    bool SetTransformCurve(Curves& curves, const EngineString& path, const EngineString& attribute, const AnimationCurve* curve,
        int components, const char* exactName, const char* exactScriptName, const char* removalMessage)
    {
        // No curve means removal. All components share one record and its keys, so only the full
        // property name is accepted and a single component such as "m_LocalRotation.x" is refused.
        if (curve == nullptr)
        {
            if (attribute != exactName && attribute != exactScriptName)
            {
                ErrorString(FormatString(removalMessage, attribute.c_str()).c_str());
                return false;
            }
            // Counts as a change even when the path had no record.
            EraseCurve(curves, path);
            return true;
        }
        auto& record = FindOrAddCurve(curves, path);
        const int component = ComponentOfAttribute(attribute, components);
        if (component < 0)
        {
            // Returns true although nothing was merged: FindOrAddCurve may already have appended a
            // record for the path, so the caller still has a change to report.
            ErrorString(("Can't assign curve because " + attribute + " is not a valid Transform property.").c_str());
            return true;
        }
        CombineCurve(*curve, component, record.curve);
        return true;
    }

    // Widens range to take in the keys of the curves. Only the first and last key of each curve
    // are read, which relies on keys being in time order.
    template<class Curves>
    void LowerRange(const Curves& curves, std::pair<float, float>& range)
    {
        for (const auto& record : curves)
        {
            // A curve without keys has no first or last time and must not touch the range.
            if (record.curve.GetKeyCount() == 0)
                continue;
            range.first = std::min(range.first, record.curve.GetKey(0).time);
            range.second = std::max(range.second, record.curve.GetKey(record.curve.GetKeyCount() - 1).time);
        }
    }

    // Appends the part of each source curve between start and end to destination, without looking
    // for a record of the same path there. The two arrays must be different ones, since appending
    // to the array being walked could move its records. Curves for which CopyCurveRange returns
    // false are left out.
    template<class Curves>
    void CopyRange(Curves& source, Curves& destination, float start, float end, bool addLoopFrame, float sampleRate, bool rotation)
    {
        for (auto& record : source)
        {
            typename Curves::value_type copy;
            if (!CopyCurveRange(record.curve, copy.curve, start, end))
                continue;
            copy.path = record.path;
            copy.hash = record.hash;
            // The copy plays once on both sides, whatever wrap the source curve had.
            copy.curve.SetPreInfinity(kScriptingWrapOnce);
            copy.curve.SetPostInfinity(kScriptingWrapOnce);
            if (addLoopFrame)
            {
                // The copy starts at 0, so this time lies one sample after its end: from 1 to 3 at
                // 60 samples a second it is 2 + 1/60, about 2.017.
                copy.curve.AddLoopFrame((end - start) + 1.0f / sampleRate);
                // A plain if, so the call has to compile for the vector curves too; the flag only
                // keeps it from running on them.
                if (rotation)
                    copy.curve.EnsureLoopFrameContinuity();
            }
            destination.push_back(copy);
        }
    }
}

// Starts as an empty legacy clip at 60 samples a second without a muscle clip, its range marked as
// not worked out.
AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SampleRate(60.0f), m_Compressed(false), m_WrapMode(0), m_RotationCurves(kMemAnimation),
      m_PositionCurves(kMemAnimation), m_ScaleCurves(kMemAnimation), m_FloatCurves(kMemAnimation), m_Events(kMemAnimation),
      m_AnimationType(kLegacyClip), m_MuscleClipSize(0), m_MuscleClip(nullptr), m_MuscleClipValid(false), m_CachedRange(kInfinity, -kInfinity),
      m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

AnimationClip::~AnimationClip()
{
    // Must run before the list is cleared: the null clip tells the listener that the states in the
    // list are losing theirs.
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(nullptr, m_States);
    m_States.clear();
    // The muscle clip is memory of m_MuscleAllocator, so the pointer is dropped before the reset
    // frees it.
    m_MuscleClip = nullptr;
    m_MuscleClipValid = false;
    m_MuscleAllocator.Reset();
}

void AnimationClip::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_MuscleClipValid = false;
    if (m_MuscleClip != nullptr)
    {
        // The check returns null for a sound constant, otherwise a text naming the problem. A
        // damaged one stays reachable through GetMuscleClip, but with the flag left false
        // GetRuntimeAsset returns null.
        if (const char* problem = tarvel::ValidateClipMuscleConstant(*m_MuscleClip))
        {
            EngineString message = FormatString("The animation clip '%s' holds a damaged muscle clip and is not used: %s", GetName(), problem);
            ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        }
        else
            m_MuscleClipValid = true;
    }
    // Runs whether or not the check passed, since the curves and events were loaded as well.
    ClipWasModified();
}

const tarvel::ClipMuscleConstant* AnimationClip::GetRuntimeAsset() const
{
    if (m_MuscleClip == nullptr || !m_MuscleClipValid || m_MuscleClip->m_Clip.IsNull())
        return nullptr;
    const tarvel::Clip& clip = *m_MuscleClip->m_Clip;
    // A clip stored without muscle data reads back a default constant that passes the check; the
    // null test above or this curve total of 0 keeps it from being offered.
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount > 0 ? m_MuscleClip : nullptr;
}

bool AnimationClip::SetMuscleClip(tarvel::ClipMuscleConstant& constant)
{
    // The copy is made in a fresh allocator first, so a failure keeps the current one.
    dynamic_array<uint8_t> bytes(kMemAnimation);
    tarvel::WriteBlob(constant, bytes);
    tarvel::memory::ChainedAllocator fresh;
    fresh.SetBlockSize(m_MuscleAllocator.GetBlockSize());
    // Aligning to 16 can skip up to 15 bytes, hence the extra 15: a blob of 100 bytes reserves
    // 115.
    void* block = fresh.Reserve(bytes.size() + 15) != nullptr ? fresh.Allocate(bytes.size(), 16) : nullptr;
    const char* problem = block == nullptr ? "no memory for the copy" : nullptr;
    tarvel::ClipMuscleConstant* copy = static_cast<tarvel::ClipMuscleConstant*>(block);
    if (block != nullptr)
    {
        // The bytes are used as the constant with no pointers patched, so the blob must not hold
        // absolute addresses into bytes, which is gone when this method returns.
        memcpy(block, bytes.data(), bytes.size());
        problem = tarvel::ValidateClipMuscleConstant(*copy);
    }
    if (problem != nullptr)
    {
        EngineString message = FormatString("The animation clip '%s' was not given its muscle clip: %s", GetName(), problem);
        ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
        return false;
    }
    // After the swap the clip owns the new block and fresh holds the old one, which the reset
    // frees. On the failure path above, fresh takes the rejected copy with it instead.
    m_MuscleAllocator.Swap(fresh);
    fresh.Reset();
    m_MuscleClip = copy;
    m_MuscleClipSize = uint32_t(bytes.size());
    m_MuscleClipValid = true;
    ClipWasModified();
    return true;
}

// Transform rotation, position and scale go to their own lists by attribute prefix; everything
// else, including other attributes of class 4, becomes a float curve. States are told only when
// something may have changed.
void AnimationClip::SetCurve(const EngineString& path, int classID, const PPtr<MonoScript>& script, const EngineString& attribute,
    const AnimationCurve* curve)
{
    const int kTransform = 4;
    bool modified = true;
    if (classID == kTransform && (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "localRotation")))
        modified = SetTransformCurve(m_RotationCurves, path, attribute, curve, 4, "m_LocalRotation", "localRotation",
            "Can't remove individual animation rotation curve %s you must remove the entire animation curve with m_LocalRotation.");
    else if (classID == kTransform && (StartsWith(attribute, "m_LocalPosition") || StartsWith(attribute, "localPosition")))
        modified = SetTransformCurve(m_PositionCurves, path, attribute, curve, 3, "m_LocalPosition", "localPosition",
            "Can't remove individual position animation curve %s you must remove the entire animation curve with m_LocalPosition.");
    else if (classID == kTransform && (StartsWith(attribute, "m_LocalScale") || StartsWith(attribute, "localScale")))
        modified = SetTransformCurve(m_ScaleCurves, path, attribute, curve, 3, "m_LocalScale", "localScale",
            "Can't remove individual scale animation curve %s you must remove the entire animation curve with m_LocalScale.");
    else if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    else
    {
        FloatCurve* found = nullptr;
        size_t index = 0;
        for (; index < m_FloatCurves.size(); ++index)
        {
            FloatCurve& record = m_FloatCurves[index];
            // All four fields together identify a float curve; the same attribute on another path,
            // class or script is a separate record.
            if (record.classID == classID && record.path == path && record.attribute == attribute && record.script == script)
            {
                found = &record;
                break;
            }
        }
        if (curve == nullptr)
        {
            // Removing a curve that is not there changes nothing, so no change is reported.
            if (found == nullptr)
                return;
            m_FloatCurves.erase(m_FloatCurves.begin() + index);
        }
        else
        {
            if (found == nullptr)
            {
                // The pointer is taken after the append, because growing the array may move the
                // records.
                m_FloatCurves.emplace_back();
                found = &m_FloatCurves.back();
                found->path = path;
                found->attribute = attribute;
                found->classID = classID;
                found->script = script;
            }
            // Replaces the whole curve, where the transform lists merge one component into an
            // existing record.
            found->curve = *curve;
        }
    }
    if (modified)
        ClipWasModified();
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    ClipWasModified();
}

// Forgets the range and tells the states as ClipWasModified does, but sends no kOnDidModifyMotion
// to object users.
void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        record.curve.EnsureQuaternionContinuityAndRecalculateSlope();
    m_CachedRange = std::make_pair(kInfinity, -kInfinity);
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(this, m_States);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    Events::iterator where = m_Events.begin();
    // The strict comparison stops at the first event of the same or a later time: adding time 1 to
    // events at 0.5, 1 and 2 inserts at index 1.
    while (where != m_Events.end() && where->time < event.time)
        ++where;
    m_Events.insert(where, event);
    ClipWasModified();
}

void AnimationClip::SetEvents(const Events& events)
{
    // Taken over as given, so the events must already be in time order: GetRange reads only the
    // first and the last, and AddEvent searches from the front.
    m_Events = events;
    ClipWasModified();
}

std::pair<float, float> AnimationClip::GetRange()
{
    // Any pair other than the marker is a finished result, valid until the next reported change.
    if (m_CachedRange.first != kInfinity || m_CachedRange.second != -kInfinity)
        return m_CachedRange;
    // Starts inverted so that the first time found sets both ends: keys from 0.5 to 2 give (0.5,
    // 2), and a last event at 3 then makes it (0.5, 3).
    std::pair<float, float> range(kInfinity, -kInfinity);
    LowerRange(m_RotationCurves, range);
    LowerRange(m_PositionCurves, range);
    LowerRange(m_ScaleCurves, range);
    LowerRange(m_FloatCurves, range);
    if (!m_Events.empty())
    {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Nothing widened the range. Without this replacement callers would get infinities, and the
    // cache would still look unset.
    if (range.first == kInfinity && range.second == -kInfinity)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

// Accepts the two times in either order. It reports no change, so the destination's cached range
// and states stay as they were until its ClipWasModified runs.
void AnimationClip::CopyCurvesInRange(AnimationClip& destination, float t0, float t1, bool addLoopFrame)
{
    const float start = std::min(t0, t1), end = std::max(t0, t1);
    CopyRange(m_RotationCurves, destination.m_RotationCurves, start, end, addLoopFrame, m_SampleRate, true);
    CopyRange(m_PositionCurves, destination.m_PositionCurves, start, end, addLoopFrame, m_SampleRate, false);
    CopyRange(m_ScaleCurves, destination.m_ScaleCurves, start, end, addLoopFrame, m_SampleRate, false);
    // Float curves need their own loop because attribute, class and script have to be carried over
    // too, which CopyRange does not do.
    for (FloatCurve& record : m_FloatCurves)
    {
        FloatCurve copy;
        if (!CopyCurveRange(record.curve, copy.curve, start, end))
            continue;
        copy.path = record.path;
        copy.attribute = record.attribute;
        copy.classID = record.classID;
        copy.script = record.script;
        copy.hash = record.hash;
        copy.curve.SetPreInfinity(kScriptingWrapOnce);
        copy.curve.SetPostInfinity(kScriptingWrapOnce);
        if (addLoopFrame)
            copy.curve.AddLoopFrame((end - start) + 1.0f / m_SampleRate);
        destination.m_FloatCurves.push_back(copy);
    }
}

void AnimationClip::ClipWasModified()
{
    NotifyObjectUsers(kOnDidModifyMotion);
    // Must come before the callback: a state that asks for the range while being told would
    // otherwise get the old one.
    m_CachedRange = std::make_pair(kInfinity, -kInfinity);
    if (s_DidModifyClip != nullptr)
        s_DidModifyClip(this, m_States);
}

void AnimationClip::CompressRotationCurves(CompressedRotationCurves& out)
{
    out.clear();
    out.resize_initialized(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size() && i < out.size(); ++i)
    {
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        // Keys are in time order, so the first is enough to find a negative time. The small
        // tolerance lets rounding noise pass: -0.5 is logged, -0.000001 is not.
        if (!reported && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f)
        {
            LogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                                    "negative time keys are not supported in compressed animation clips!",
                           GetName())
                           .c_str(),
                0, "", 0, kLogModeLog, GetInstanceID(), 0);
            reported = true;
        }
        out[i].CompressQuaternionCurve(m_RotationCurves[i]);
    }
}

// Replaces every rotation curve and reports nothing itself; when a clip is read, Transfer resets
// the range afterwards and AwakeAfterLoad reports the change.
void AnimationClip::DecompressRotationCurves(const CompressedRotationCurves& packed)
{
    m_RotationCurves.clear();
    m_RotationCurves.resize_initialized(packed.size());
    for (size_t i = 0; i < packed.size() && i < m_RotationCurves.size(); ++i)
        packed[i].DecompressQuaternionCurve(m_RotationCurves[i]);
}

// Replaces the callback for all clips; null switches the reports to states off.
void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback* callback)
{
    s_DidModifyClip = callback;
}

void AnimationClip::InitializeClass()
{
    // Lets data stored under the field name m_UseCompression load into m_Compressed.
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
}

void AnimationClip::CleanupClass()
{
}

KESTO_IMPLEMENT_OBJECT_CLASS(AnimationClip)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AnimationClip, &AnimationClip::InitializeClass, nullptr, &AnimationClip::CleanupClass)
