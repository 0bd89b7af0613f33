/*
 * Poses the objects below a root from one clip by binding a curve, evaluating it at a single
 * wrapped time and writing the result straight into the bound field. Rotations go first, then
 * positions, scales and float curves, all sharing one BoundCurve that each successful bind
 * refills. Transform values are written through the bound pointer, while float curves go through
 * WriteFloat, which picks the kind of write from the type packed into the binding.
 */
#include "Runtime/Animation/AnimationSampleOnObject.h"

#include <cmath>
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    const int kTransformClassID = 4;

    bool Bind(AnimationBinder& binder, Transform& root, const EngineString& path, int classID, const char* attribute, MonoScript* script,
        BoundCurve& outBound)
    {
        // A bind counts only if it also yields an object, because the callers go on to call
        // AwakeAfterLoad on targetObject without testing it.
        return binder.BindCurve(CurveID(path.c_str(), classID, attribute, script, 0), root, outBound) && outBound.targetObject != nullptr;
    }

    void WriteFloat(const BoundCurve& bound, float value)
    {
        const int type = BoundType(bound.type);
        switch (type)
        {
        case kBindFloat:
            if (void* field = ResolveBoundValue(bound, sizeof(float)))
                *static_cast<float*>(field) = value;
            bound.targetObject->AwakeAfterLoad(0);
            break;
        case kBindFloatToBool:
            // A bool is one byte, set when the value lies more than 0.001 from zero on either
            // side: 0.0005 gives 0, while 0.002 and -0.002 give 1.
            if (void* field = ResolveBoundValue(bound, 1))
                *static_cast<uint8_t*>(field) = (value > 0.001f || value < -0.001f) ? 1 : 0;
            bound.targetObject->AwakeAfterLoad(0);
            break;
        case kBindBlendShape:
            if (SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(bound.target))
                renderer->SetBlendShapeWeight(unsigned(BoundBlendShapeIndex(bound.type)), value);
            break;
        case kBindMaterialFloat:
        case kBindMaterialColor:
        case kBindMaterialScaleAndOffset:
        {
            MaterialBinding binding;
            // For material bindings target carries the index of a material on the renderer, not an
            // address, so it must never be dereferenced here.
            binding.materialIndex = int32_t(intptr_t(bound.target));
            binding.renderer = dynamic_cast<Renderer*>(bound.targetObject);
            Kesto::Material* material = GetAnimatedMaterial(binding);
            if (material == nullptr)
                break;
            const FastPropertyName id(BoundPropertyID(bound.type));
            if (type == kBindMaterialFloat)
                material->SetFloat(id, value);
            else if (type == kBindMaterialColor)
                material->SetColorComponent(id, BoundComponent(bound.type), value);
            else
                material->SetTextureScaleOffsetComponent(id, BoundComponent(bound.type), value);
            break;
        }
        default:
            break;
        }
    }
}

void SampleAnimation(Kesto::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    // With a clip range of [0, 2], looping maps time 5 to 1. Some modes leave the time outside the
    // range, so the curves below still have to cope with that.
    const float t = WrapAnimationTime(time, range.first, range.second, wrapMode);
    AnimationBinder* binder = GetAnimationBinder();
    Transform* root = QueryTransform(gameObject);
    if (binder == nullptr || root == nullptr)
        return;
    BoundCurve bound;
    // Rotations and vectors clamp to their keys; float curves wrap by their own modes.
    for (QuaternionCurve& record : clip.GetRotationCurves())
    {
        // The key count is tested first, so a curve with fewer than two keys is never handed to
        // the binder.
        if (record.curve.GetKeyCount() < 2 || !Bind(*binder, *root, record.path, kTransformClassID, "m_LocalRotation", nullptr, bound))
            continue;
        Quaternionf q = record.curve.EvaluateClamp(t);
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // Evaluated rotations need not have unit length. A length near zero cannot be divided by,
        // so it becomes the identity.
        q = n < 0.00001f ? Quaternionf(0, 0, 0, 1) : Quaternionf(q.x / n, q.y / n, q.z / n, q.w / n);
        *static_cast<Quaternionf*>(bound.target) = q;
        bound.targetObject->AwakeAfterLoad(0);
    }
    // The two arrays run in parallel: the same index picks the curve list and the attribute it
    // binds to.
    AnimationClip::Vector3Curves* vectors[2] = { &clip.GetPositionCurves(), &clip.GetScaleCurves() };
    const char* const attributes[2] = { "m_LocalPosition", "m_LocalScale" };
    for (int kind = 0; kind < 2; ++kind)
        for (Vector3Curve& record : *vectors[kind])
        {
            if (record.curve.GetKeyCount() < 2 || !Bind(*binder, *root, record.path, kTransformClassID, attributes[kind], nullptr, bound))
                continue;
            *static_cast<Vector3f*>(bound.target) = record.curve.EvaluateClamp(t);
            bound.targetObject->AwakeAfterLoad(0);
        }
    for (FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.curve.GetKeyCount() < 2 ||
            !Bind(*binder, *root, record.path, record.classID, record.attribute.c_str(), record.script.Get(), bound))
            continue;
        WriteFloat(bound, record.curve.Evaluate(t));
    }
}
