// Binding the clips' curves to their targets and blending the active states into them.
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBlending.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    // Blend totals at or below this are treated as nothing to blend, and the generic path also
    // ignores single states at or below it.
    const float kActiveWeight = 0.0001f;
    const int kTransformClassID = 4;

    // Per-state scratch arrays: small ones on the stack.
    template<class T>
    struct TempArray
    {
        explicit TempArray(size_t count) : heap(kMemTempAlloc)
        {
            // For a 4-byte type up to 496 elements stay in the local array, as 496 * 4 + 15 =
            // 1999; from 497 on the heap array is used. Since data may point into the object
            // itself, a copy of a TempArray would point at the storage of the one it was copied
            // from.
            if (count * sizeof(T) + 15 < 2000)
                data = local;
            else
            {
                heap.resize_initialized(count, T());
                data = heap.data();
            }
            // The local array starts uninitialised, and GroupedBlendWeights adds into its sums
            // without clearing them first.
            std::fill(data, data + count, T());
        }
        T* data;
        T local[2000 / sizeof(T)];
        dynamic_array<T> heap;
    };

    // Every curve of a clip in binding order with its identity.
    template<class F>
    void ForEachClipCurve(AnimationClip& clip, F f)
    {
        // The callback gets the cached hash by reference, so a hash it computes stays in the
        // record. The curve arrives as an untyped pointer, and users must cast it back by the type
        // of the binding it ends up under.
        for (QuaternionCurve& record : clip.GetRotationCurves())
            f(CurveID(record.path.c_str(), kTransformClassID, "m_LocalRotation", nullptr, 0), record.hash, static_cast<void*>(&record.curve),
                record.curve.GetKeyCount());
        for (Vector3Curve& record : clip.GetPositionCurves())
            f(CurveID(record.path.c_str(), kTransformClassID, "m_LocalPosition", nullptr, 0), record.hash, static_cast<void*>(&record.curve),
                record.curve.GetKeyCount());
        for (Vector3Curve& record : clip.GetScaleCurves())
            f(CurveID(record.path.c_str(), kTransformClassID, "m_LocalScale", nullptr, 0), record.hash, static_cast<void*>(&record.curve),
                record.curve.GetKeyCount());
        for (FloatCurve& record : clip.GetFloatCurves())
            f(CurveID(record.path.c_str(), record.classID, record.attribute.c_str(), record.script.Get(), 0), record.hash,
                static_cast<void*>(&record.curve), record.curve.GetKeyCount());
    }

    void CompleteHash(CurveID& id, int32_t& cached)
    {
        // Zero marks a hash that has not been computed yet. A curve whose real hash is 0 is merely
        // hashed again each time.
        if (cached == 0)
        {
            id.CalculateHash();
            cached = int32_t(id.hash);
        }
        else
            id.hash = uint32_t(cached);
    }

    // Writes that tell objects whose fields changed: one AwakeAfterLoad per run of bindings of
    // one object.
    struct PendingAwake
    {
        Object* object = nullptr;
        void Touch(Object* target)
        {
            // Bindings of objects A, A, B cause one call for A when B arrives and one for B at the
            // final Flush. The order A, B, A would notify A twice.
            if (target == object)
                return;
            Flush();
            object = target;
        }
        void Flush()
        {
            if (object != nullptr)
                object->AwakeAfterLoad(0);
            // Clearing the object makes a second Flush harmless.
            object = nullptr;
        }
    };

    Quaternionf NormalizedOrIdentity(const Quaternionf& q)
    {
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (n < 0.00001f)
            return Quaternionf(0, 0, 0, 1);
        return Quaternionf(q.x / n, q.y / n, q.z / n, q.w / n);
    }

}

namespace
{
    // The layered distribution over the states that counts accepts: groups start where the
    // layer changes between neighbouring states of the list.
    template<class Counts>
    void GroupedBlendWeights(AnimationState* const* states, size_t count, Counts counts, float* outWeights)
    {
        // An empty list must leave here, because the first state's layer is read below.
        if (count == 0)
            return;
        TempArray<int> groups(count);
        TempArray<float> sums(count + 1);
        int g = 0;
        int previousLayer = states[0]->GetLayer();
        for (size_t i = 0; i < count; ++i)
        {
            const AnimationState& state = *states[i];
            if (counts(i))
            {
                if (state.GetLayer() != previousLayer)
                    ++g;
                // Raw weights are summed per group first; the scale of a group can only be known
                // once its sum is complete.
                sums.data[g] += state.GetWeight();
                groups.data[i] = g;
                outWeights[i] = state.GetWeight();
            }
            else
            {
                groups.data[i] = 0;
                outWeights[i] = 0.0f;
            }
            previousLayer = state.GetLayer();
        }
        TempArray<float> scales(size_t(g) + 1);
        float remaining = 1.0f;
        for (int k = 0; k <= g; ++k)
        {
            // Earlier groups take their share first. With group sums 0.25 and 2, the first scale
            // is 1 and leaves 0.75; the second is 0.75 / 2 = 0.375, so its states share 0.75 in
            // total. Nothing then remains for later groups.
            scales.data[k] = remaining / std::max(sums.data[k], 1.0f);
            remaining = std::max(remaining - remaining * sums.data[k], 0.0f);
        }
        float total = 0.0f;
        for (size_t i = 0; i < count; ++i)
        {
            outWeights[i] *= scales.data[groups.data[i]];
            total += outWeights[i];
        }
        // The weights are stretched to a sum of 1, so a lone state of weight 0.5 still sets the
        // full value. A total near zero gives all zeros instead of a division by almost nothing.
        for (size_t i = 0; i < count; ++i)
            outWeights[i] = total > kActiveWeight ? outWeights[i] / total : 0.0f;
    }
}

void CalculateBlendWeights(AnimationState* const* states, size_t count, uint32_t mask, float* outWeights)
{
    // Bit i stands for states[i]. The test against 32 comes first because shifting a 32-bit value
    // by 32 or more is undefined.
    GroupedBlendWeights(states, count, [mask](size_t i) { return i < 32 && (mask & (1u << i)) != 0; }, outWeights);
}

void CalculateBlendWeightsAllStates(AnimationState* const* states, size_t count, size_t binding, float* outWeights)
{
    // Asks each state directly whether it has a curve for this binding, so it needs no mask and
    // has no limit of 32 states.
    GroupedBlendWeights(states, count, [states, binding](size_t i) {
        const AnimationState& state = *states[i];
        return state.IsActive() && state.GetBlendMode() == AnimationState::kBlend && state.GetCurve(binding) != nullptr;
    }, outWeights);
}

// Works in two passes over the clips. The first gives each distinct curve identity an index, which
// BindCurves turns into bindings; the second enters each state's curves in that state's table
// under the same index. Blending can then find a state's curve for a binding by index alone.
void Animation::RebuildBoundCurves()
{
    CurveIDMap map;
    InitCurveIDMap(map);
    int32_t n = 0;
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* root = go != nullptr ? QueryTransform(*go) : nullptr;
    if (root != nullptr && GetAnimationBinder() != nullptr)
    {
        for (AnimationState* state : m_States)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            ForEachClipCurve(*clip, [&](CurveID id, int32_t& hash, void*, int) {
                CompleteHash(id, hash);
                // The insert fails for an identity already seen, so clips that animate the same
                // property share one binding and the indices stay without gaps.
                if (map.insert(std::make_pair(id, n)).second)
                    ++n;
            });
        }
        GetAnimationBinder()->BindCurves(map, *root, m_BoundCurves, m_MaterialBindings, m_AnimatedTransforms, m_TransformChangeMask);
        for (AnimationState* state : m_States)
        {
            // Done before the test for a clip, so a state without one also gets a table sized for
            // the bindings.
            state->AllocateCurves(map.size());
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            // One-key curves were numbered in the first pass but are not entered here, so they add
            // nothing to a blend. Everything entered has at least two keys, which lets
            // BlendAdditive read key 0 without a check.
            ForEachClipCurve(*clip, [&](CurveID id, int32_t& hash, void* curve, int keys) {
                if (keys < 2)
                    return;
                CompleteHash(id, hash);
                CurveIDMap::iterator found = map.find(id);
                if (found == map.end() || found->second < 0 || size_t(found->second) >= m_BoundCurves.size())
                    return;
                const BoundCurve& bound = m_BoundCurves[size_t(found->second)];
                const int type = BoundType(bound.type);
                // The range test relies on the transform binding types being consecutive. Only
                // these are filtered by the state's mixing transforms; other curves are entered
                // regardless.
                if (type >= kBindTransformRotation && type <= kBindTransformScale &&
                    !state->ShouldMixTransform(*static_cast<Transform*>(bound.targetObject)))
                    return;
                (*state->GetCurves())[size_t(found->second)] = curve;
            });
        }
    }
    else
        m_BoundCurves.clear();
    // The activity masks belong to the old bindings. A count of 0 makes RebuildActiveStates see a
    // difference and recompute them as soon as a state is active.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kRebuildBindings;
}

void Animation::ValidateBoundCurves()
{
    // The stored pointer is only compared, not followed, because its object may be gone. One
    // mismatch drops the bindings as a whole, and the return ends the walk over the list at once.
    for (const BoundCurve& bound : m_BoundCurves)
        if (Object::FindByInstanceID(bound.targetInstanceID) != bound.targetObject)
        {
            DropBindings();
            return;
        }
}

void Animation::SortAnimationStates()
{
    // Higher layers come first because GroupedBlendWeights serves earlier groups first. Names
    // order the states within a layer, and equal names keep their relative order.
    std::stable_sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() < b->GetName();
    });
    // Mask bits stand for positions among the active states, which the sort may have changed, so
    // the cached set is discarded.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kResortStates;
}

bool Animation::RebuildActiveStates()
{
    AnimationState* active[kMaxActiveStates];
    int count = 0;
    size_t i = 0;
    for (; i < m_States.size() && count < kMaxActiveStates; ++i)
        if (m_States[i]->IsActive() && m_States[i]->GetBlendMode() == AnimationState::kBlend)
            active[count++] = m_States[i];
    // The scan stopped at a full array with states still unseen. They may all be inactive, but the
    // caller is sent to the generic path without checking, and the cached set stays as it was.
    if (i < m_States.size())
        return false;
    // The same states in the same order mean the masks still hold, which spares the walk over all
    // bindings in most frames of steady playback.
    if (count == m_ActiveStateCount && std::equal(active, active + count, m_ActiveStates))
        return true;
    std::copy(active, active + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        // Bit s is set when active state s has a curve for this binding: curves in states 0 and 2
        // give mask 5. Positions must therefore fit in 32 bits.
        uint32_t mask = 0;
        for (int s = 0; s < count; ++s)
            if (active[s]->GetCurve(b) != nullptr)
                mask |= 1u << s;
        m_BoundCurves[b].activeStateMask = mask;
    }
    return true;
}

// Blends one binding from weights that the caller has already normalised. The generic form tests
// weight and curve per state and leaves the target alone if no state contributes; the other form
// trusts the binding's mask, which its caller has checked to be nonzero.
template<class Pending>
void Animation::BlendBinding(size_t b, AnimationState* const* states, const float* weights, size_t count, bool generic, Pending& pending)
{
    BoundCurve& bound = m_BoundCurves[b];
    const uint32_t mask = bound.activeStateMask;
    auto counts = [&](size_t s) {
        if (generic)
            return weights[s] > kActiveWeight && states[s]->GetCurve(b) != nullptr;
        return (mask & (1u << s)) != 0;
    };
    const int type = BoundType(bound.type);
    bool wrote = false;
    if (type == kBindTransformRotation)
    {
        Quaternionf sum(0, 0, 0, 0);
        for (size_t s = 0; s < count; ++s)
        {
            if (!counts(s))
                continue;
            const Quaternionf q = static_cast<AnimationCurveQuat*>(states[s]->GetCurve(b))->EvaluateClamp(states[s]->GetWrappedTime());
            // q and -q are the same rotation, so a quaternion pointing away from the sum is added
            // negated. With a sum of w = 0.5 and a next q of w = -1 at weight 0.5, this gives 1;
            // adding it unchanged would cancel to 0.
            const float w = Dot(sum, q) < 0.0f ? -weights[s] : weights[s];
            sum = Quaternionf(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            wrote = true;
        }
        if (wrote || !generic)
            *static_cast<Quaternionf*>(bound.target) = NormalizedOrIdentity(sum);
        // Transform writes bypass pending, since SendTransformChanged announces them after all
        // blending is done.
        return;
    }
    if (type == kBindTransformPosition || type == kBindTransformScale)
    {
        Vector3f sum(0, 0, 0);
        for (size_t s = 0; s < count; ++s)
            if (counts(s))
            {
                sum += static_cast<AnimationCurveVec3*>(states[s]->GetCurve(b))->EvaluateClamp(states[s]->GetWrappedTime()) * weights[s];
                wrote = true;
            }
        if (!wrote && generic)
            return;
        *static_cast<Vector3f*>(bound.target) = sum;
        // The scale was written directly into the field, so the transform has to work out its type
        // again.
        if (type == kBindTransformScale)
            static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
        return;
    }
    float sum = 0.0f;
    for (size_t s = 0; s < count; ++s)
        if (counts(s))
        {
            // Clamped to the keys here, unlike in SampleAnimation, where float curves extrapolate
            // by their own modes.
            sum += static_cast<AnimationCurve*>(states[s]->GetCurve(b))->EvaluateClamp(states[s]->GetWrappedTime()) * weights[s];
            wrote = true;
        }
    if (!wrote && generic)
        return;
    switch (type)
    {
    case kBindFloat:
        if (void* value = ResolveBoundValue(bound, sizeof(float)))
            *static_cast<float*>(value) = sum;
        pending.Touch(bound.targetObject);
        break;
    case kBindFloatToBool:
        // Bools are blended as floats, so a small share is enough to switch one on: values 1 and 0
        // at weights 0.1 and 0.9 sum to 0.1, which is stored as true.
        if (void* value = ResolveBoundValue(bound, 1))
            *static_cast<uint8_t*>(value) = (sum > 0.001f || sum < -0.001f) ? 1 : 0;
        pending.Touch(bound.targetObject);
        break;
    case kBindBlendShape:
        if (SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(bound.target))
            renderer->SetBlendShapeWeight(unsigned(BoundBlendShapeIndex(bound.type)), sum);
        pending.Touch(bound.targetObject);
        break;
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleAndOffset:
    {
        // Here target is an index into m_MaterialBindings. A negative one turns into a huge size_t
        // and fails the bounds test.
        const size_t index = size_t(intptr_t(bound.target));
        Kesto::Material* material = index < m_MaterialBindings.size() ? GetAnimatedMaterial(m_MaterialBindings[index]) : nullptr;
        if (material == nullptr)
            break;
        const FastPropertyName id(BoundPropertyID(bound.type));
        if (type == kBindMaterialFloat)
            material->SetFloat(id, sum);
        else if (type == kBindMaterialColor)
            material->SetColorComponent(id, BoundComponent(bound.type), sum);
        else
            material->SetTextureScaleOffsetComponent(id, BoundComponent(bound.type), sum);
        break;
    }
    default:
        break;
    }
}

void Animation::BlendOptimized()
{
    const size_t count = size_t(m_ActiveStateCount);
    float weights[kMaxActiveStates];
    PendingAwake pending;
    uint32_t lastMask = m_BoundCurves.empty() ? 0 : m_BoundCurves[0].activeStateMask;
    CalculateBlendWeights(m_ActiveStates, count, lastMask, weights);
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        const uint32_t mask = m_BoundCurves[b].activeStateMask;
        // Weights depend only on the mask within one call, so neighbouring bindings with equal
        // masks reuse them.
        if (mask != lastMask)
        {
            CalculateBlendWeights(m_ActiveStates, count, mask, weights);
            lastMask = mask;
        }
        // No active state animates this binding, so its target keeps its present value.
        if (mask == 0)
            continue;
        BlendBinding(b, m_ActiveStates, weights, count, false, pending);
    }
    // Touch notifies an object only when another follows, so the last one is still waiting here.
    pending.Flush();
}

void Animation::BlendGeneric()
{
    const size_t count = m_States.size();
    TempArray<float> weights(count);
    PendingAwake pending;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        // Weights are recomputed for every binding, which makes this path cost bindings times
        // states; it serves the case where the active set was not fully collected.
        CalculateBlendWeightsAllStates(m_States.data(), count, b, weights.data);
        BlendBinding(b, m_States.data(), weights.data, count, true, pending);
    }
    pending.Flush();
}

// Adds each additive state's change since its first key onto the value now in the target, so it
// must run after the blend passes. Only transform bindings take part.
void Animation::BlendAdditive()
{
    dynamic_array<AnimationState*> additive(kMemTempAlloc);
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == AnimationState::kAdditive && state->IsActive())
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b)
    {
        BoundCurve& bound = m_BoundCurves[b];
        const int type = BoundType(bound.type);
        if (type == kBindTransformRotation)
        {
            Quaternionf value = *static_cast<Quaternionf*>(bound.target);
            bool contributed = false;
            for (AnimationState* state : additive)
            {
                AnimationCurveQuat* curve = static_cast<AnimationCurveQuat*>(state->GetCurve(b));
                if (curve == nullptr)
                    continue;
                const float w = std::min(state->GetWeight(), 1.0f);
                // The rotation from the first key to the current one: at the first key it is the
                // identity and changes nothing.
                Quaternionf d = Inverse(curve->GetKey(0).value) * curve->EvaluateClamp(state->GetWrappedTime());
                if (d.w < 0.0f)
                    d = Quaternionf(-d.x, -d.y, -d.z, -d.w);
                // Fades the change in from the identity: weight 0 gives (0, 0, 0, 1) and weight 1
                // gives d itself. The sign flip above makes the fade take the shorter way round.
                const Quaternionf s = NormalizedOrIdentity(Quaternionf(d.x * w, d.y * w, d.z * w, 1.0f + (d.w - 1.0f) * w));
                value = value * s;
                contributed = true;
            }
            if (contributed)
                *static_cast<Quaternionf*>(bound.target) = NormalizedOrIdentity(value);
        }
        else if (type == kBindTransformPosition || type == kBindTransformScale)
        {
            Vector3f value = *static_cast<Vector3f*>(bound.target);
            bool contributed = false;
            for (AnimationState* state : additive)
            {
                AnimationCurveVec3* curve = static_cast<AnimationCurveVec3*>(state->GetCurve(b));
                if (curve == nullptr)
                    continue;
                const float w = std::min(state->GetWeight(), 1.0f);
                // With a first key of 1, a current value of 3 and weight 0.5, this adds 1.
                value += (curve->EvaluateClamp(state->GetWrappedTime()) - curve->GetKey(0).value) * w;
                contributed = true;
            }
            if (!contributed)
                continue;
            *static_cast<Vector3f*>(bound.target) = value;
            if (type == kBindTransformScale)
                static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
        }
    }
}

void Animation::SendTransformChanged()
{
    // Sent once per transform after blending, so receivers see the finished pose and not one that
    // is half written.
    const int mask = m_TransformChangeMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}

void Animation::SampleInternal()
{
    // The objects told of their changed fields may call back into this component.
    const bool nested = m_Updating;
    m_Updating = true;
    SampleStates();
    m_Updating = nested;
}

void Animation::SampleStates()
{
    // The order matters: validation may drop bindings before the rebuild flag is read, and both
    // the rebuild and the sort reset the active count that RebuildActiveStates compares against.
    ValidateBoundCurves();
    if ((m_DirtyFlags & kRebuildBindings) != 0)
        RebuildBoundCurves();
    if ((m_DirtyFlags & kResortStates) != 0)
        SortAnimationStates();
    if (m_BoundCurves.empty())
        return;
    if (!RebuildActiveStates())
        BlendGeneric();
    else if (m_ActiveStateCount > 0)
        BlendOptimized();
    // Runs even when no blended state is active, so additive states can play on their own.
    BlendAdditive();
    SendTransformChanged();
}
