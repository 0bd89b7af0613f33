#pragma once

// The engine's keyed curve: keys sorted by time, each with a value and two slopes, evaluated as
// a cubic Hermite spline between neighbouring keys, with a wrap rule before the first key and
// after the last. One template over the key value type: float (clip properties, particle
// values, audio and scripts), Vector3f (positions and scales) and Quaternionf (rotations).
#include <cstdint>
#include <utility>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// Component access of the key value types; quaternions are four independent numbers here.
template<class T>
struct CurveValueTraits;

template<>
struct CurveValueTraits<float>
{
    enum { kComponents = 1 };
    static float Zero() { return 0.0f; }
    static float& At(float& v, int) { return v; }
    static float At(const float& v, int) { return v; }
};

template<>
struct CurveValueTraits<Vector3f>
{
    enum { kComponents = 3 };
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static float& At(Vector3f& v, int i) { return v[i]; }
    static float At(const Vector3f& v, int i) { return v[i]; }
};

template<>
struct CurveValueTraits<Quaternionf>
{
    enum { kComponents = 4 };
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
    static float& At(Quaternionf& v, int i) { return v[i]; }
    static float At(const Quaternionf& v, int i) { return v[i]; }
};

// One key. A +infinity slope on the leaving side of a key or the arriving side of the next one
// makes the segment between them hold the first key's value.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0f), value(CurveValueTraits<T>::Zero()), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero()) {}
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue), inSlope(CurveValueTraits<T>::Zero()), outSlope(CurveValueTraits<T>::Zero()) {}

    static const char* GetTypeString() { return "Keyframe"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

// Internal wrap modes; any other stored value is evaluated without the cache and repeats.
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

// Scripting wrap-mode values as curves take and give them.
enum ScriptingWrapMode
{
    kScriptingWrapDefault = 0,
    kScriptingWrapOnce = 1,
    kScriptingWrapLoop = 2,
    kScriptingWrapPingPong = 4,
    kScriptingWrapClampForever = 8,
};

template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;
    typedef dynamic_array<Keyframe> KeyframeContainer;

    // One cached segment: value = d + u * (c + u * (b + u * a)) with u = t - time.
    struct Cache
    {
        int32_t index;
        float time;
        float timeEnd;
        T coeff[4];

        Cache();
        void Invalidate();
    };

    AnimationCurveTpl();

    // Wrapped, cached evaluation (float curves).
    float Evaluate(float t);
    // Clamped evaluation through the clamp cache; zero for a curve without keys.
    T EvaluateClamp(float t);
    // Wrapped evaluation that uses the evaluation cache only as a search hint (float curves).
    float EvaluateWithoutCache(float t) const;
    float WrapTime(float t) const;
    // The keys around t, with the cache's index as a hint.
    void FindSegment(const Cache& cache, float t, int& lhs, int& rhs) const;
    void ComputeSegmentCache(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void InvalidateCache();
    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // -1 when empty or t is at or outside the key range; else the segment index of t.
    int FindIndex(float t) const;
    // A segment containing t, in [0, count - 2]; the caller stores it back into the hint.
    int FindIndexWithHint(int& hint, float t) const;

    // Inserts in time order; -1 (nothing inserted) when a key has exactly that time.
    int AddKey(const Keyframe& key);
    // Erases the keys [first, last).
    void RemoveKeys(int first, int last);
    // Replaces a key, possibly at a new time; the resulting index (float curves).
    int MoveKey(int index, const Keyframe& key);
    // Adds a key with zero slopes and smooths it and its neighbours; -1 when the time is taken.
    int AddKeyWithSmoothTangents(float time, float value);
    void SmoothTangents(int index, float weight) { RecalculateSplineSlope(index, weight); }
    void RecalculateSplineSlope(int index, float bias);
    void RecalculateSplineSlopeLoop(int index, float bias);
    // With at least two keys: a key at the time with the first key's value, then looping slopes
    // at both ends.
    void AddLoopFrame(float time);
    // Quaternion curves: keys flipped to stay on one hemisphere, slopes recomputed.
    void EnsureQuaternionContinuityAndRecalculateSlope();
    void EnsureLoopFrameContinuity();
    void ScaleTime(float factor);
    // Replaces all keys, copied unchanged, then sorts them by time.
    void SetKeys(const Keyframe* keys, size_t count);
    void Sort();

    void SetPreInfinity(int scriptingWrapMode);
    void SetPostInfinity(int scriptingWrapMode);
    int GetPreInfinity() const { return InternalToScriptingWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InternalToScriptingWrapMode(m_PostInfinity); }
    int GetInternalPreInfinity() const { return m_PreInfinity; }
    int GetInternalPostInfinity() const { return m_PostInfinity; }
    // The internal modes as stored (compressed curves keep them so); the caches are emptied.
    void SetInternalPreInfinity(int mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetInternalPostInfinity(int mode) { m_PostInfinity = mode; InvalidateCache(); }

    int GetKeyCount() const { return int(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[size_t(index)]; }
    // A key to change in place; the caller empties the caches afterwards.
    Keyframe& GetKeyForEditing(int index) { return m_Curve[size_t(index)]; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }
    // Replaces the keys as given (no sort) and empties the caches.
    void AssignKeys(const KeyframeContainer& keys);
    const Cache& GetEvaluationCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

    static int ScriptingToInternalWrapMode(int mode);
    static int InternalToScriptingWrapMode(int mode);

    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", 1);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", 1);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", 1);
        if (transfer.IsReading())
            InvalidateCache();
    }

private:
    T Hermite(float t, const Keyframe& lhs, const Keyframe& rhs) const;
    static T CachedValue(const Cache& cache, float t);
    void SetConstantCache(Cache& cache, float from, float to, const T& value) const;

    Cache m_Cache;
    Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};

// Index of the key nearest t (the earlier one on a tie); the last key when all are before t;
// -1 for a curve without keys.
template<class T>
int FindClosestKeyIndex(const AnimationCurveTpl<T>& curve, float t);

// A key at t on the segment between lhs and rhs, with the segment's value and slope there;
// outside the segment a copy of the nearer key's value with flat slopes.
template<class T>
KeyframeTpl<T> InterpolateKeyframe(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float t);

// The keys of source between start and end, moved to begin at 0, into destination; false (and
// destination unchanged) for a source with fewer than two keys or a range under 0.001.
template<class T>
bool CopyCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end);

// Merges a float curve into one component (0-2 of a vector, 0-3 of a quaternion) of target.
template<class T>
void CombineCurve(const AnimationCurveTpl<float>& curve, int component, AnimationCurveTpl<T>& target);

typedef KeyframeTpl<float> Keyframe;
typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
