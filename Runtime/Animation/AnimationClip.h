#pragma once

// One animation: keyed curves for transforms addressed by path and for any other animated
// float, events, a sample rate, a wrap mode and bounds. States that play the clip link
// themselves into its state list and hear about every change.
#include <limits>
#include <utility>
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Math/QuaternionCurve.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Tarvel/clip/ClipMuscle.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Utilities/LinkedList.h"

class MonoScript;
class AnimationState;

struct Vector3Curve
{
    EngineString path;
    AnimationCurveVec3 curve;
    int32_t hash = 0;

    Vector3Curve() { curve.SetPreInfinity(kScriptingWrapOnce); curve.SetPostInfinity(kScriptingWrapOnce); }
    static const char* GetTypeString() { return "Vector3Curve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    EngineString path;
    EngineString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    int32_t hash = 0;

    FloatCurve() { curve.SetPreInfinity(kScriptingWrapOnce); curve.SetPostInfinity(kScriptingWrapOnce); }
    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

typedef ListNode<AnimationState> AnimationStateLink;
typedef List<AnimationState> AnimationStateList;

class AnimationClip : public Motion
{
    KESTO_DECLARE_OBJECT_CLASS(AnimationClip, Motion, 74, false)
public:
    typedef dynamic_array<QuaternionCurve> QuaternionCurves;
    typedef dynamic_array<CompressedAnimationCurve> CompressedRotationCurves;
    typedef dynamic_array<Vector3Curve> Vector3Curves;
    typedef dynamic_array<FloatCurve> FloatCurves;
    typedef dynamic_array<AnimationEvent> Events;
    // Told with (clip, its states) after every change, and with (null, states) when it dies.
    typedef void DidModifyClipCallback(AnimationClip* clip, AnimationStateList& states);

    enum { kLegacyClip = 1, kHumanClip = 3 };

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    // Sets (curve given) or removes one curve; classID -1 is a type that is not a component.
    void SetCurve(const EngineString& path, int classID, const PPtr<MonoScript>& script, const EngineString& attribute,
        const AnimationCurve* curve);
    void ClearCurves();
    // The rotation curves into their compressed records (logging negative key times once), and
    // the records back into the rotation curves.
    void CompressRotationCurves(CompressedRotationCurves& out);
    void DecompressRotationCurves(const CompressedRotationCurves& packed);
    void EnsureQuaternionContinuity();
    // Keeps the time order; goes before events of the same time.
    void AddEvent(const AnimationEvent& event);
    void SetEvents(const Events& events);
    // (start, stop); (0, 1) for a clip with no keys and no events.
    std::pair<float, float> GetRange();
    // Curves copied between two times into another clip, moved to start at 0.
    void CopyCurvesInRange(AnimationClip& destination, float start, float end, bool addLoopFrame);
    // The change report: dependents told, range forgotten, states told.
    void ClipWasModified();

    static void SetDidModifyClipCallback(DidModifyClipCallback* callback);

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    const Events& GetEvents() const { return m_Events; }
    Events& GetEventsForEditing() { return m_Events; }
    AnimationStateList& GetStateList() { return m_States; }

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool IsHumanClip() const { return m_AnimationType == kHumanClip; }
    uint32_t GetRuntimeAssetSize() const { return m_MuscleClipSize; }
    // The muscle clip when it passed its load check and its curves hold any curve, else null.
    const tarvel::ClipMuscleConstant* GetRuntimeAsset() const;
    // The muscle clip as loaded or set, checked or not (null before either).
    const tarvel::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClip; }
    bool IsMuscleClipValid() const { return m_MuscleClipValid; }
    // Replaces the muscle clip with a blob copy of constant; on failure (logged) the old one stays.
    bool SetMuscleClip(tarvel::ClipMuscleConstant& constant);
    // A stored muscle clip is reserved as one block only up to this size.
    enum { kMaximumReservedMuscleClipSize = 64 * 1024 * 1024 };
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    static void InitializeClass();
    static void CleanupClass();

private:
    template<class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    AnimationStateList m_States;
    float m_SampleRate;
    bool m_Compressed;
    int32_t m_WrapMode;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    int32_t m_AnimationType;
    uint32_t m_MuscleClipSize;
    tarvel::memory::ChainedAllocator m_MuscleAllocator;
    tarvel::ClipMuscleConstant* m_MuscleClip;
    bool m_MuscleClipValid;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

template<class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    using tarvel::ClipMuscleConstant;
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return; // the muscle clip holds no object references
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        ClipMuscleConstant standIn;
        transfer.Transfer(standIn, "m_MuscleClip");
    }
    else
    {
        if constexpr (TransferFunction::IsReading())
            m_MuscleClipValid = false;
        if (m_MuscleClip == nullptr)
        {
            if (m_MuscleClipSize <= kMaximumReservedMuscleClipSize)
                m_MuscleAllocator.Reserve(m_MuscleClipSize);
            m_MuscleClip = tarvel::memory::ConstructObject<ClipMuscleConstant>(m_MuscleAllocator, 16);
        }
        if (m_MuscleClip == nullptr)
        {
            if constexpr (TransferFunction::IsReading())
                tarvel::FailRead(transfer);
            return;
        }
        transfer.SetUserAllocator(&m_MuscleAllocator);
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        transfer.SetUserAllocator(nullptr);
    }
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed");
    transfer.Align();
    // A compressed clip stores its rotation curves only in the compressed list; the other list
    // goes out empty and is dropped when read.
    {
        const bool compressed = m_Compressed;
        QuaternionCurves noCurves(kMemTempAlloc);
        CompressedRotationCurves packed(kMemTempAlloc);
        if constexpr (TransferFunction::IsWriting())
            if (compressed)
                CompressRotationCurves(packed);
        transfer.Transfer(compressed ? noCurves : m_RotationCurves, "m_RotationCurves");
        transfer.Transfer(packed, "m_CompressedRotationCurves");
        if constexpr (TransferFunction::IsReading())
            if (compressed)
                DecompressRotationCurves(packed);
    }
    transfer.Transfer(m_PositionCurves, "m_PositionCurves");
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves");
    transfer.Transfer(m_FloatCurves, "m_FloatCurves");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_Events, "m_Events");
    if constexpr (TransferFunction::IsReading())
        m_CachedRange = std::make_pair(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
}

void RegisterClass_AnimationClip();
