/*
 * Evaluates keyframed curves of floats, vectors and quaternions as cubic Hermite segments and
 * edits their keys. A cached evaluation finds the segment around a time, stores it as a cubic with
 * the time window it covers, and answers later times in that window straight from the cubic.
 * Segment lookups are binary searches helped by a remembered index, so the keys have to stay
 * sorted by time. Whatever changes keys or wrap modes has to drop both caches, or old values would
 * keep coming back. Free functions after the class members resample, cut out and merge curves.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

static_assert(sizeof(Keyframe) == 16, "float keys cross to scripts as four floats");

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// Positive infinity alone marks a step; negative infinity is treated as an ordinary slope.
inline bool IsStepSlope(float slope) { return slope == kInfinity; }

// Orders by time; not-a-number times go last so the sort always has a strict order.
template<class Key>
bool KeyTimeLess(const Key& a, const Key& b)
{
    const bool nanA = std::isnan(a.time);
    const bool nanB = std::isnan(b.time);
    if (nanA || nanB)
        return !nanA && nanB;
    return a.time < b.time;
}

// Stepped segments. Floats: constant. Vectors: per component. Quaternions: all four
// components as soon as one of them is stepped.
template<class T>
bool SegmentComponentIsStepped(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, int component)
{
    typedef CurveValueTraits<T> Traits;
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        (void)component;
        for (int i = 0; i < Traits::kComponents; ++i)
        {
            if (IsStepSlope(Traits::At(lhs.outSlope, i)) || IsStepSlope(Traits::At(rhs.inSlope, i)))
                return true;
        }
        return false;
    }
    else
    {
        return IsStepSlope(Traits::At(lhs.outSlope, component)) || IsStepSlope(Traits::At(rhs.inSlope, component));
    }
}
}

template<class T>
AnimationCurveTpl<T>::Cache::Cache()
{
    Invalidate();
    for (int i = 0; i < 4; ++i)
        coeff[i] = CurveValueTraits<T>::Zero();
}

// An infinite start time makes the window test fail, so the next evaluation rebuilds the cache.
// Index 0 remains usable as a starting hint for the segment search.
template<class T>
void AnimationCurveTpl<T>::Cache::Invalidate()
{
    index = 0;
    time = kInfinity;
    timeEnd = kInfinity;
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_Curve(kMemDynamicArray), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp)
{
}

template<class T>
int AnimationCurveTpl<T>::ScriptingToInternalWrapMode(int mode)
{
    if (mode == kScriptingWrapLoop)
        return kCurveWrapRepeat;
    if (mode == kScriptingWrapPingPong)
        return kCurveWrapPingPong;
    // Modes other than loop and ping-pong become clamp, so a round trip through the two
    // conversions turns them into clamp forever.
    return kCurveWrapClamp;
}

template<class T>
int AnimationCurveTpl<T>::InternalToScriptingWrapMode(int mode)
{
    if (mode == kCurveWrapRepeat)
        return kScriptingWrapLoop;
    if (mode == kCurveWrapPingPong)
        return kScriptingWrapPingPong;
    return kScriptingWrapClampForever;
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(int scriptingWrapMode)
{
    m_PreInfinity = ScriptingToInternalWrapMode(scriptingWrapMode);
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(int scriptingWrapMode)
{
    m_PostInfinity = ScriptingToInternalWrapMode(scriptingWrapMode);
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

// Evaluates the cubic in nested form, with u measured from the window's start; the coefficients
// run from the cubic term down to the constant.
template<class T>
T AnimationCurveTpl<T>::CachedValue(const Cache& cache, float t)
{
    typedef CurveValueTraits<T> Traits;
    const float u = t - cache.time;
    T result = Traits::Zero();
    for (int i = 0; i < Traits::kComponents; ++i)
    {
        const float a = Traits::At(cache.coeff[0], i);
        const float b = Traits::At(cache.coeff[1], i);
        const float c = Traits::At(cache.coeff[2], i);
        const float d = Traits::At(cache.coeff[3], i);
        Traits::At(result, i) = d + u * (c + u * (b + u * a));
    }
    return result;
}

// Fills the window [from, to) with a flat cubic. The index is left alone, so it still serves as a
// search hint.
template<class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float from, float to, const T& value) const
{
    cache.time = from;
    cache.timeEnd = to;
    cache.coeff[0] = CurveValueTraits<T>::Zero();
    cache.coeff[1] = CurveValueTraits<T>::Zero();
    cache.coeff[2] = CurveValueTraits<T>::Zero();
    cache.coeff[3] = value;
}

// Finds the keys around t, lhs at or before it and rhs after it, trying up to three segments near
// the cached index before the binary search. At or past the last key both come out as that key.
// With keys at 0, 1, 2 and 3 and index 0, t = 2.5 is found on the third try as keys 2 and 3.
template<class T>
void AnimationCurveTpl<T>::FindSegment(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int count = int(m_Curve.size());
    int i = cache.index;
    if (i != -1 && i >= 0 && i < count)
    {
        if (t > m_Curve[size_t(i)].time)
        {
            for (int j = 0; j < 3; ++j)
            {
                const int k = i + j + 1;
                if (k < count && t < m_Curve[size_t(k)].time)
                {
                    lhs = i + j;
                    rhs = std::min(k, count - 1);
                    return;
                }
            }
        }
        else
        {
            // The first pass catches a time exactly on key i, which the branch above leaves out.
            for (int j = 0; j < 3; ++j)
            {
                if (i >= 0 && t >= m_Curve[size_t(i)].time)
                {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
                --i;
            }
        }
    }
    // Binary search: the first key whose time is greater than t.
    int first = 0;
    int length = count;
    while (length > 0)
    {
        const int half = length / 2;
        const int middle = first + half;
        if (t < m_Curve[size_t(middle)].time)
        {
            length = half;
        }
        else
        {
            first = middle + 1;
            length -= half + 1;
        }
    }
    // A time before every key (never asked by the evaluations, which wrap first) takes key 0.
    lhs = std::max(first - 1, 0);
    rhs = std::min(first, count - 1);
}

// Turns a segment into cubic coefficients in time since its left key. timeOffset shifts the
// window, so a segment met in a later repeat is stored at the time it was asked for. Keys (0, 0)
// and (2, 4) with zero slopes give -1, 3, 0, 0, and so 2 at t = 1.
template<class T>
void AnimationCurveTpl<T>::ComputeSegmentCache(Cache& cache, int lhsIndex, int rhsIndex, float timeOffset) const
{
    typedef CurveValueTraits<T> Traits;
    const Keyframe& lhs = m_Curve[size_t(lhsIndex)];
    const Keyframe& rhs = m_Curve[size_t(rhsIndex)];
    cache.index = lhsIndex;
    cache.time = lhs.time + timeOffset;
    cache.timeEnd = rhs.time + timeOffset;

    // Keeps the divisions finite when both keys share a time or are one and the same; the window
    // is then empty, and the value read at its start is the left key's.
    const float dx = std::max(rhs.time - lhs.time, 0.0001f);
    for (int i = 0; i < Traits::kComponents; ++i)
    {
        const float value = Traits::At(lhs.value, i);
        // An infinite slope must not reach the arithmetic below; a step holds the left value over
        // the whole window.
        if (SegmentComponentIsStepped(lhs, rhs, i))
        {
            Traits::At(cache.coeff[0], i) = 0.0f;
            Traits::At(cache.coeff[1], i) = 0.0f;
            Traits::At(cache.coeff[2], i) = 0.0f;
            Traits::At(cache.coeff[3], i) = value;
            continue;
        }
        const float dy = Traits::At(rhs.value, i) - value;
        const float m1 = Traits::At(lhs.outSlope, i) * dx;
        const float m2 = Traits::At(rhs.inSlope, i) * dx;
        Traits::At(cache.coeff[0], i) = (m1 + m2 - 2.0f * dy) / (dx * dx * dx);
        Traits::At(cache.coeff[1], i) = (3.0f * dy - 2.0f * m1 - m2) / (dx * dx);
        Traits::At(cache.coeff[2], i) = Traits::At(lhs.outSlope, i);
        Traits::At(cache.coeff[3], i) = value;
    }
}

// Maps a time into the key range with the wrap mode of the side it lies on. Times from the first
// to the last key, both included, come back unchanged.
template<class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    if (m_Curve.empty())
        return t;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (t < first)
        mode = m_PreInfinity;
    else if (t > last)
        mode = m_PostInfinity;
    else
        return t;

    if (mode == kCurveWrapClamp)
        return t < first ? first : last;
    const float length = last - first;
    // A range of no length (or of unordered stored keys) has nothing to repeat over.
    if (!(length > 0.0f))
        return first;
    const float x = t - first;
    if (mode == kCurveWrapPingPong)
    {
        // Folds x over two lengths, then mirrors it: over keys from 0 to 2, t = 5 gives r = -1 and
        // t = 3 gives r = 1, and both end at time 1.
        const float r = x - 2.0f * length * std::floor(x / (2.0f * length)) - length;
        return first + length - std::fabs(r);
    }
    // floor rounds towards negative infinity, so times before the first key land in range too:
    // over 0 to 2, -0.5 becomes 1.5.
    return first + x - length * std::floor(x / length);
}

// Blends two keys directly, without stored coefficients. Keys at one time, or one key passed
// twice, give the left value, since u and the tangent scale stay 0.
template<class T>
T AnimationCurveTpl<T>::Hermite(float t, const Keyframe& lhs, const Keyframe& rhs) const
{
    typedef CurveValueTraits<T> Traits;
    const float dx = rhs.time - lhs.time;
    float u = 0.0f;
    float scale = 0.0f;
    if (dx != 0.0f)
    {
        u = (t - lhs.time) / dx;
        scale = dx;
    }
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    // Here h01 belongs to the right tangent and h11 to the right value.
    const float h01 = u3 - u2;
    const float h11 = -2.0f * u3 + 3.0f * u2;
    T result = Traits::Zero();
    for (int i = 0; i < Traits::kComponents; ++i)
    {
        // Comes before the tangents, as an infinite slope times a zero scale would be
        // not-a-number.
        if (SegmentComponentIsStepped(lhs, rhs, i))
        {
            Traits::At(result, i) = Traits::At(lhs.value, i);
            continue;
        }
        const float m1 = Traits::At(lhs.outSlope, i) * scale;
        const float m2 = Traits::At(rhs.inSlope, i) * scale;
        Traits::At(result, i) = h00 * Traits::At(lhs.value, i) + h10 * m1 + h01 * m2 + h11 * Traits::At(rhs.value, i);
    }
    return result;
}

// Leaves the caches as they are and uses the stored index just as a search hint, which lets it be
// const. Types other than float give 0.
template<class T>
float AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    if constexpr (std::is_same_v<T, float>)
    {
        const int count = int(m_Curve.size());
        if (count == 0)
            return 0.0f;
        if (count == 1)
            return m_Curve[0].value;
        const float wrapped = WrapTime(t);
        int lhs = 0;
        int rhs = 0;
        FindSegment(m_Cache, wrapped, lhs, rhs);
        return Hermite(wrapped, m_Curve[size_t(lhs)], m_Curve[size_t(rhs)]);
    }
    else
    {
        (void)t;
        return 0.0f;
    }
}

// Answers from the cached window when t falls in it, otherwise rebuilds the cache for t where it
// can and reads from that. The window includes its start but not its end, so a time exactly on an
// inner key belongs to the segment that starts there.
template<class T>
float AnimationCurveTpl<T>::Evaluate(float t)
{
    if constexpr (std::is_same_v<T, float>)
    {
        if (m_Cache.time <= t && t < m_Cache.timeEnd)
            return CachedValue(m_Cache, t);
        const int count = int(m_Curve.size());
        if (count < 2)
            return count == 0 ? 0.0f : m_Curve[0].value;

        const float first = m_Curve.front().time;
        const float last = m_Curve.back().time;
        if (t >= last || t < first)
        {
            // The last key's own time counts as after the range. In repeat mode it already yields
            // the start of the next round, where WrapTime would leave it at the last key.
            const bool after = t >= last;
            const int mode = after ? m_PostInfinity : m_PreInfinity;
            if (mode == kCurveWrapClamp)
            {
                // Holds the end values. The window before the first key starts 1000 below t, so
                // nearby earlier times hit it too: t = -5 before a key at 0 covers -1005 up to 0.
                if (after)
                    SetConstantCache(m_Cache, last, kInfinity, m_Curve.back().value);
                else
                    SetConstantCache(m_Cache, t - 1000.0f, first, m_Curve.front().value);
            }
            else if (mode == kCurveWrapRepeat && last - first > 0.0f)
            {
                const float length = last - first;
                const float wrapped = first + (t - first) - length * std::floor((t - first) / length);
                int lhs = 0;
                int rhs = 0;
                FindSegment(m_Cache, wrapped, lhs, rhs);
                // The offset moves the segment to where t lies: over 0 to 2, t = 5 wraps to 1 with
                // an offset of 4, so a segment from 0 to 2 is stored as 4 to 6.
                ComputeSegmentCache(m_Cache, lhs, rhs, t - wrapped);
            }
            else
            {
                // Ping-pong rounds that run backwards can't be had by shifting a segment in time,
                // so this path goes uncached; a repeat over a range of no length ends here as
                // well.
                return EvaluateWithoutCache(t);
            }
        }
        else
        {
            int lhs = 0;
            int rhs = 0;
            FindSegment(m_Cache, t, lhs, rhs);
            ComputeSegmentCache(m_Cache, lhs, rhs, 0.0f);
        }
        return CachedValue(m_Cache, t);
    }
    else
    {
        (void)t;
        return 0.0f;
    }
}

// Holds the end values outside the keys whatever the wrap modes are. It needs its own cache
// because Evaluate may store a wrapped segment for the same time. Unlike Evaluate, it also works
// for vectors and quaternions.
template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd)
        return CachedValue(m_ClampCache, t);
    if (m_Curve.empty())
        return CurveValueTraits<T>::Zero();
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t > last)
    {
        SetConstantCache(m_ClampCache, last, kInfinity, m_Curve.back().value);
    }
    else if (t < first)
    {
        SetConstantCache(m_ClampCache, t - 1000.0f, first, m_Curve.front().value);
    }
    else
    {
        int lhs = 0;
        int rhs = 0;
        // At exactly the last key both indices are that key: the cubic's constant gives its value,
        // and the empty window makes the next call search again.
        FindSegment(m_ClampCache, t, lhs, rhs);
        ComputeSegmentCache(m_ClampCache, lhs, rhs, 0.0f);
    }
    return CachedValue(m_ClampCache, t);
}

// Index of the left key of the segment holding t, or -1 at or beyond either end. A time on an
// inner key picks the segment that ends there: with keys at 0, 1 and 2, t = 1 gives 0, where
// FindSegment would pick the segment starting at 1.
template<class T>
int AnimationCurveTpl<T>::FindIndex(float t) const
{
    const int count = int(m_Curve.size());
    if (count == 0 || t <= m_Curve.front().time || t >= m_Curve.back().time)
        return -1;
    const Keyframe* found = std::lower_bound(m_Curve.begin(), m_Curve.end(), t, [](const Keyframe& key, float time) { return key.time < time; });
    const int index = int(found - m_Curve.begin()) - 1;
    return std::clamp(index, 0, count - 2);
}

// Like FindIndex, but times outside are held to the first or last segment, so with two keys or
// more both the result and the key after it exist. The hint is read but not updated; callers store
// the result themselves. A time exactly on a key may give the segment on either side of it,
// depending on the hint.
template<class T>
int AnimationCurveTpl<T>::FindIndexWithHint(int& hint, float t) const
{
    const int count = int(m_Curve.size());
    if (count < 2)
        return 0;
    const int h = hint;
    if (h != -1 && h >= 0 && h < count)
    {
        if (t > m_Curve[size_t(h)].time)
        {
            // With three further keys present, the loop can't read past the array.
            if (h + 3 < count)
            {
                for (int i = 0; i < 3; ++i)
                {
                    if (t < m_Curve[size_t(h + 1 + i)].time)
                        return h + i;
                }
            }
        }
        else if (h - 3 >= 0)
        {
            for (int i = 0; i < 3; ++i)
            {
                if (m_Curve[size_t(h - 1 - i)].time < t)
                    return h - 1 - i;
            }
        }
    }
    const Keyframe* found = std::lower_bound(m_Curve.begin(), m_Curve.end(), t, [](const Keyframe& key, float time) { return key.time < time; });
    const int index = int(found - m_Curve.begin()) - 1;
    return std::clamp(index, 0, count - 2);
}

// Inserts at the sorted place and returns the index, or -1 with the keys unchanged when one has
// exactly that time. Slopes go in as given.
template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    InvalidateCache();
    Keyframe* found = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time, [](const Keyframe& k, float time) { return k.time < time; });
    if (found != m_Curve.end() && found->time == key.time)
        return -1;
    const int index = int(found - m_Curve.begin());
    m_Curve.insert(found, key);
    return index;
}

// Removes the half-open range [first, last). Clamping first before last keeps the range in order:
// with three keys, (2, 10) removes key 2 and (2, 1) removes nothing.
template<class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    const int count = int(m_Curve.size());
    first = std::clamp(first, 0, count);
    last = std::clamp(last, first, count);
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InvalidateCache();
}

// Takes the key out and adds the new one, so the returned index may differ from the old: with keys
// at 0, 1 and 2, moving key 0 to 1.5 returns 1. An index outside the array gives -1 and changes
// nothing.
template<class T>
int AnimationCurveTpl<T>::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= int(m_Curve.size()))
        return -1;
    const float oldTime = m_Curve[size_t(index)].time;
    RemoveKeys(index, index + 1);

    Keyframe moved = key;
    const int count = int(m_Curve.size());
    // Searched after the removal, so the key can't collide with itself. -1 means a time at or
    // beyond the ends of the remaining keys, where the nearness test is left out.
    const int i = FindIndex(key.time);
    if (i >= 0)
    {
        auto near = [&](int k) { return std::fabs(m_Curve[size_t(k)].time - key.time) < 0.00001f; };
        // A key landing less than 0.00001 from a neighbour goes back to its old time but keeps its
        // new values.
        if ((i > 0 && near(i - 1)) || near(i) || (i + 1 < count && near(i + 1)) || near(count - 1))
            moved.time = oldTime;
    }
    int result = AddKey(moved);
    // A key moved exactly onto another key's time at the ends of the range is not dropped: it
    // stays at its old time with its new values.
    if (result == -1 && moved.time != oldTime)
    {
        moved.time = oldTime;
        result = AddKey(moved);
    }
    return result;
}

template<class T>
int AnimationCurveTpl<T>::AddKeyWithSmoothTangents(float time, float value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        const int index = AddKey(Keyframe(time, value));
        if (index == -1)
            return -1;
        // The neighbours' slopes depend on the new key, so they are worked out again along with
        // its own.
        if (index > 0)
            RecalculateSplineSlope(index - 1, 0.0f);
        RecalculateSplineSlope(index, 0.0f);
        if (index + 1 < int(m_Curve.size()))
            RecalculateSplineSlope(index + 1, 0.0f);
        return index;
    }
    else
    {
        (void)time;
        (void)value;
        return -1;
    }
}

// Sets both slopes of a key from its neighbours, replacing stepped marks too. End keys take the
// slope of their one segment; inner keys blend left and right, evenly at bias 0, with 1 using left
// alone and -1 right alone. Keys (0, 0), (1, 2) and (3, 2) have slopes 2 and 0 around the middle
// key, which gets 1.
template<class T>
void AnimationCurveTpl<T>::RecalculateSplineSlope(int index, float bias)
{
    typedef CurveValueTraits<T> Traits;
    const int count = int(m_Curve.size());
    if (count < 2 || index < 0 || index >= count)
        return;
    Keyframe& key = m_Curve[size_t(index)];
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        float slope;
        if (index == 0)
        {
            const Keyframe& next = m_Curve[1];
            slope = (Traits::At(next.value, c) - Traits::At(key.value, c)) / (next.time - key.time);
        }
        else if (index == count - 1)
        {
            const Keyframe& previous = m_Curve[size_t(index - 1)];
            slope = (Traits::At(key.value, c) - Traits::At(previous.value, c)) / (key.time - previous.time);
        }
        else
        {
            const Keyframe& previous = m_Curve[size_t(index - 1)];
            const Keyframe& next = m_Curve[size_t(index + 1)];
            const float leftSpan = key.time - previous.time;
            const float rightSpan = next.time - key.time;
            // A span of 0.00001 or less counts as flat instead of being divided by.
            const float left = std::fabs(leftSpan) > 0.00001f ? (Traits::At(key.value, c) - Traits::At(previous.value, c)) / leftSpan : 0.0f;
            const float right = std::fabs(rightSpan) > 0.00001f ? (Traits::At(next.value, c) - Traits::At(key.value, c)) / rightSpan : 0.0f;
            slope = (1.0f - bias) * 0.5f * right + (1.0f + bias) * 0.5f * left;
        }
        Traits::At(key.inSlope, c) = slope;
        Traits::At(key.outSlope, c) = slope;
    }
    InvalidateCache();
}

// Slopes are value per time, so they shrink as time stretches: factor 2 moves a key from 3 to 6
// and turns slope 4 into 2. Stepped slopes stay infinite. The keys aren't sorted again, so the
// factor has to be positive.
template<class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    typedef CurveValueTraits<T> Traits;
    for (Keyframe& key : m_Curve)
    {
        key.time *= factor;
        for (int c = 0; c < Traits::kComponents; ++c)
        {
            Traits::At(key.inSlope, c) /= factor;
            Traits::At(key.outSlope, c) /= factor;
        }
    }
    InvalidateCache();
}

// A null pointer or a count of 0 empties the curve. The input may come unsorted; keys sharing a
// time are kept, unlike in AddKey.
template<class T>
void AnimationCurveTpl<T>::SetKeys(const Keyframe* keys, size_t count)
{
    m_Curve.clear();
    if (keys != nullptr && count > 0)
        m_Curve.assign(keys, keys + count);
    InvalidateCache();
    Sort();
}

template<class T>
void AnimationCurveTpl<T>::Sort()
{
    // std::sort isn't stable, so keys sharing a time may change places.
    std::sort(m_Curve.begin(), m_Curve.end(), KeyTimeLess<Keyframe>);
    InvalidateCache();
}

// Copies without sorting: the caller has to pass keys in ascending time.
template<class T>
void AnimationCurveTpl<T>::AssignKeys(const KeyframeContainer& keys)
{
    m_Curve.assign(keys.begin(), keys.end());
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::RecalculateSplineSlopeLoop(int index, float bias)
{
    typedef CurveValueTraits<T> Traits;
    const int count = int(m_Curve.size());
    if (count < 2 || index < 0 || index >= count)
        return;
    // The first and last key stand for the same point of the loop, so the twin is skipped: key 0
    // looks back to key count - 2, and the last key looks on to key 1.
    const Keyframe& previous = m_Curve[size_t(index == 0 ? count - 2 : index - 1)];
    const Keyframe& next = m_Curve[size_t(index == count - 1 ? 1 : index + 1)];
    Keyframe& key = m_Curve[size_t(index)];
    const float leftSpan = key.time - previous.time;
    const float rightSpan = next.time - key.time;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float left = std::fabs(leftSpan) > 0.00001f ? (Traits::At(key.value, c) - Traits::At(previous.value, c)) / leftSpan : 0.0f;
        const float right = std::fabs(rightSpan) > 0.00001f ? (Traits::At(next.value, c) - Traits::At(key.value, c)) / rightSpan : 0.0f;
        const float slope = (1.0f - bias) * 0.5f * right + (1.0f + bias) * 0.5f * left;
        Traits::At(key.inSlope, c) = slope;
        Traits::At(key.outSlope, c) = slope;
    }
    InvalidateCache();
}

// Closes a loop by adding the first key's value at the given time. That time has to lie past the
// last key, so that the new key becomes the last and the second slope call reaches it; the slopes
// copied here are then replaced.
template<class T>
void AnimationCurveTpl<T>::AddLoopFrame(float time)
{
    if (m_Curve.size() < 2)
        return;
    Keyframe loop(time, m_Curve[0].value);
    loop.inSlope = m_Curve[0].outSlope;
    loop.outSlope = m_Curve[0].outSlope;
    AddKey(loop);
    RecalculateSplineSlopeLoop(0, 0.0f);
    RecalculateSplineSlopeLoop(int(m_Curve.size()) - 1, 0.0f);
}

namespace
{
template<class T>
float Dot(const T& a, const T& b)
{
    float sum = 0.0f;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        sum += CurveValueTraits<T>::At(a, c) * CurveValueTraits<T>::At(b, c);
    return sum;
}

template<class T>
T Negated(const T& v)
{
    T result = v;
    for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
        CurveValueTraits<T>::At(result, c) = -CurveValueTraits<T>::At(v, c);
    return result;
}
}

// q and -q are the same rotation but blend differently, so signs are flipped until neighbouring
// keys have a dot product of 0 or more. The slopes depend on those signs and are worked out after
// the flips. Other types are left alone.
template<class T>
void AnimationCurveTpl<T>::EnsureQuaternionContinuityAndRecalculateSlope()
{
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        const int count = int(m_Curve.size());
        if (count < 2)
            return;
        // Starting from the last key ties the first one to it, as in a loop: values q and -q both
        // end as -q.
        T reference = m_Curve[size_t(count - 1)].value;
        for (Keyframe& key : m_Curve)
        {
            if (Dot(key.value, reference) < 0.0f)
                key.value = Negated(key.value);
            reference = key.value;
        }
        for (int i = 0; i < count; ++i)
            RecalculateSplineSlope(i, 0.0f);
    }
}

// Flips the last rotation alone to match the one before it, then gives it a loop slope. Other
// types are left alone.
template<class T>
void AnimationCurveTpl<T>::EnsureLoopFrameContinuity()
{
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        const int count = int(m_Curve.size());
        if (count < 2)
            return;
        Keyframe& last = m_Curve[size_t(count - 1)];
        if (Dot(last.value, m_Curve[size_t(count - 2)].value) < 0.0f)
            last.value = Negated(last.value);
        RecalculateSplineSlopeLoop(count - 1, 0.0f);
    }
}

// Nearest key by time, or -1 for an empty curve. A tie goes to the earlier key: t = 1 between keys
// at 0 and 2 gives the key at 0.
template<class T>
int FindClosestKeyIndex(const AnimationCurveTpl<T>& curve, float t)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return -1;
    const auto& keys = curve.GetKeys();
    const int k = int(std::lower_bound(keys.begin(), keys.end(), t, [](const KeyframeTpl<T>& key, float time) { return key.time < time; }) - keys.begin());
    if (k == count)
        return count - 1;
    if (k == 0)
        return 0;
    return t - keys[size_t(k - 1)].time <= keys[size_t(k)].time - t ? k - 1 : k;
}

// Builds a key that can be inserted at t with the segment keeping its shape, as value and slope
// both come from the curve there. For (0, 0) and (2, 4) with zero slopes, t = 1 gives value 2 and
// slope 6 / 2 = 3.
template<class T>
KeyframeTpl<T> InterpolateKeyframe(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float t)
{
    typedef CurveValueTraits<T> Traits;
    const float dx = rhs.time - lhs.time;
    // Keys at one time take the left key's side.
    const float u = dx != 0.0f ? (t - lhs.time) / dx : 0.0f;
    // The margin lets through times that rounding put just beyond the ends; times farther out get
    // the value of the key on that side.
    if (u < -0.00001f || u > 1.00001f)
    {
        KeyframeTpl<T> flat(t, u < 0.0f ? lhs.value : rhs.value);
        return flat;
    }
    KeyframeTpl<T> result(t, Traits::Zero());
    const float u2 = u * u;
    const float u3 = u2 * u;
    bool anyStepped = false;
    for (int c = 0; c < Traits::kComponents; ++c)
    {
        const float v0 = Traits::At(lhs.value, c);
        const float v1 = Traits::At(rhs.value, c);
        const bool stepped = IsStepSlope(Traits::At(lhs.outSlope, c)) || IsStepSlope(Traits::At(rhs.inSlope, c));
        anyStepped = anyStepped || stepped;
        if (stepped)
        {
            Traits::At(result.value, c) = v0;
            // Infinite on both sides, so the segments left and right of the new key both stay
            // stepped.
            Traits::At(result.inSlope, c) = kInfinity;
            Traits::At(result.outSlope, c) = kInfinity;
            continue;
        }
        const float m1 = dx * Traits::At(lhs.outSlope, c);
        const float m2 = dx * Traits::At(rhs.inSlope, c);
        // This is the derivative by u, so it is divided by dx to give a slope in time; too short a
        // span takes a fixed slope instead.
        const float derivative = (6.0f * u2 - 6.0f * u) * v0 + (3.0f * u2 - 4.0f * u + 1.0f) * m1 + (3.0f * u2 - 2.0f * u) * m2 + (6.0f * u - 6.0f * u2) * v1;
        const float slope = dx > 1.7453293e-7f ? derivative / dx : 5729578.0f;
        Traits::At(result.inSlope, c) = slope;
        Traits::At(result.outSlope, c) = slope;
        Traits::At(result.value, c) = (2.0f * u3 - 3.0f * u2 + 1.0f) * v0 + (u3 - 2.0f * u2 + u) * m1 + (u3 - u2) * m2 + (-2.0f * u3 + 3.0f * u2) * v1;
    }
    // A stepped component of a rotation holds all four.
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        if (anyStepped)
            result.value = lhs.value;
    }
    return result;
}

// Copies the part between start and end, adding interpolated keys where a cut falls between keys.
// Fewer than two keys, or a clamped span under 0.001, give false and leave destination untouched;
// otherwise its keys are replaced and its wrap modes stay. With keys at 0, 1, 2 and 3, a cut from
// 0.4 to 2.6 gives times 0, 0.6, 1.6 and 2.2.
template<class T>
bool CopyCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const auto range = source.GetRange();
    const float s = std::clamp(start, range.first, range.second);
    const float e = std::clamp(end, range.first, range.second);
    if (std::fabs(s - e) < 0.001f)
        return false;
    int i = FindClosestKeyIndex(source, s);
    int j = FindClosestKeyIndex(source, e);
    auto segmentKey = [&](float t) {
        const int index = std::clamp(source.FindIndex(t), 0, count - 2);
        return InterpolateKeyframe(source.GetKey(index), source.GetKey(index + 1), t);
    };

    typename AnimationCurveTpl<T>::KeyframeContainer keys(kMemDynamicArray);
    // A key within 0.001 of the cut is copied whole, which keeps its own two slopes and avoids a
    // second key right beside it.
    if (std::fabs(source.GetKey(i).time - s) <= 0.001f)
    {
        keys.push_back(source.GetKey(i));
        ++i;
    }
    else
    {
        keys.push_back(segmentKey(s));
        // The nearest key may lie before the cut; i then moves on to the first key inside.
        if (s > source.GetKey(i).time)
            ++i;
    }
    KeyframeTpl<T> last;
    if (std::fabs(source.GetKey(j).time - e) <= 0.001f)
    {
        last = source.GetKey(j);
    }
    else
    {
        last = segmentKey(e);
        // When the nearest key lies before the end, j moves past it so the loop below copies it
        // too.
        if (e > source.GetKey(j).time)
            ++j;
    }
    for (int k = i; k < j; ++k)
        keys.push_back(source.GetKey(k));
    keys.push_back(last);
    // Takes off start as passed, not as clamped: -1 on a curve beginning at 0 puts the first key
    // at 1.
    for (KeyframeTpl<T>& key : keys)
        key.time -= start;
    destination.AssignKeys(keys);
    return true;
}

// Writes a float curve into one component of a vector or quaternion curve. An empty target takes
// over the curve's keys, with its other components at 0. Otherwise the target first gains keys at
// the curve's times, and then the component is set on each target key, so that neither side loses
// a key time.
template<class T>
void CombineCurve(const AnimationCurveTpl<float>& curve, int component, AnimationCurveTpl<T>& target)
{
    typedef CurveValueTraits<T> Traits;
    if (component < 0 || component >= Traits::kComponents)
        return;
    // Component 0 decides the wrap modes for the whole target.
    if (component == 0)
    {
        target.SetPreInfinity(curve.GetPreInfinity());
        target.SetPostInfinity(curve.GetPostInfinity());
    }
    const int sourceCount = curve.GetKeyCount();
    if (target.GetKeyCount() == 0)
    {
        typename AnimationCurveTpl<T>::KeyframeContainer keys(kMemDynamicArray);
        for (int k = 0; k < sourceCount; ++k)
        {
            const Keyframe& from = curve.GetKey(k);
            KeyframeTpl<T> key(from.time, Traits::Zero());
            Traits::At(key.value, component) = from.value;
            Traits::At(key.inSlope, component) = from.inSlope;
            Traits::At(key.outSlope, component) = from.outSlope;
            keys.push_back(key);
        }
        target.AssignKeys(keys);
        return;
    }

    int hint = 0;
    for (int k = 0; k < sourceCount; ++k)
    {
        const float tf = curve.GetKey(k).time;
        if (target.GetKeyCount() < 2)
        {
            // A lone key holds one value throughout, so a copy at another time keeps that; AddKey
            // drops the copy if the time is taken.
            KeyframeTpl<T> copy = target.GetKey(0);
            copy.time = tf;
            target.AddKey(copy);
            continue;
        }
        const int index = target.FindIndexWithHint(hint, tf);
        hint = index;
        // Both ends are compared, as a time on a key may return the segment on either side.
        if (std::fabs(target.GetKey(index).time - tf) <= 0.000002f || std::fabs(target.GetKey(index + 1).time - tf) <= 0.000002f)
            continue;
        // Keeps the other components on their curve; beyond the target's range the end value is
        // held.
        target.AddKey(InterpolateKeyframe(target.GetKey(index), target.GetKey(index + 1), tf));
        // The insertion may have shifted the indices, so the hint starts over.
        hint = 0;
    }

    int sourceHint = 0;
    for (int k = 0; k < target.GetKeyCount(); ++k)
    {
        KeyframeTpl<T>& key = target.GetKeyForEditing(k);
        // An empty source leaves these zeros, and a single key gives its value with flat slopes.
        float value = 0.0f;
        float inSlope = 0.0f;
        float outSlope = 0.0f;
        if (sourceCount == 1)
        {
            value = curve.GetKey(0).value;
        }
        else if (sourceCount >= 2)
        {
            const int index = curve.FindIndexWithHint(sourceHint, key.time);
            sourceHint = index;
            // A source key at this time is taken whole, which preserves different in and out
            // slopes; interpolation would give one slope for both.
            Keyframe from;
            if (std::fabs(curve.GetKey(index).time - key.time) <= 0.000002f)
                from = curve.GetKey(index);
            else if (std::fabs(curve.GetKey(index + 1).time - key.time) <= 0.000002f)
                from = curve.GetKey(index + 1);
            else
                from = InterpolateKeyframe(curve.GetKey(index), curve.GetKey(index + 1), key.time);
            value = from.value;
            inSlope = from.inSlope;
            outSlope = from.outSlope;
        }
        Traits::At(key.value, component) = value;
        Traits::At(key.inSlope, component) = inSlope;
        Traits::At(key.outSlope, component) = outSlope;
    }
    // Keys were edited in place above, so cached segments may be out of date.
    target.InvalidateCache();
}

// The template bodies are in this source file, so the types other sources link against have to be
// instantiated here.
template int FindClosestKeyIndex(const AnimationCurveTpl<float>&, float);
template int FindClosestKeyIndex(const AnimationCurveTpl<Vector3f>&, float);
template int FindClosestKeyIndex(const AnimationCurveTpl<Quaternionf>&, float);
template KeyframeTpl<float> InterpolateKeyframe(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float);
template KeyframeTpl<Vector3f> InterpolateKeyframe(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, float);
template KeyframeTpl<Quaternionf> InterpolateKeyframe(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, float);
template bool CopyCurveRange(const AnimationCurveTpl<float>&, AnimationCurveTpl<float>&, float, float);
template bool CopyCurveRange(const AnimationCurveTpl<Vector3f>&, AnimationCurveTpl<Vector3f>&, float, float);
template bool CopyCurveRange(const AnimationCurveTpl<Quaternionf>&, AnimationCurveTpl<Quaternionf>&, float, float);
template void CombineCurve(const AnimationCurveTpl<float>&, int, AnimationCurveTpl<Vector3f>&);
template void CombineCurve(const AnimationCurveTpl<float>&, int, AnimationCurveTpl<Quaternionf>&);

// Stands after the member definitions, since an explicit instantiation covers the members defined
// before it.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
