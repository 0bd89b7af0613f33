/*
 * Turns curve identities into places a value can be written to, each described by an address and a
 * packed type word. BindCurve and BindCurves locate the object with FindTarget, then
 * BindCurveToTarget picks the blend shape, material, transform or plain field form. Native fields
 * bind to a direct address, script fields to an offset that ResolveBoundValue turns into an
 * address on demand, and material properties to an index. One shared binder lives in s_Binder
 * between CreateAnimationBinder and DestroyAnimationBinder; outside that span GetAnimationBinder
 * returns null.
 */
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"

#include <cstdlib>
#include <set>
#include <mono/metadata/object.h>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Animation/AnimationBinder/ComponentForCurve.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    AnimationBinder* s_Binder = nullptr;

    const int kTransformClassID = 4;
    const int kMaterialClassID = 21;
    const int kMonoBehaviourClassID = 114;
    const int kSkinnedMeshRendererClassID = 137;
    const uint32_t kBoolFlagMeta = 0x100;

    // Leaves outType untouched when the name does not match, so the caller can go on to try the
    // attribute as a plain field.
    bool IsTransformAttribute(const char* attribute, uint32_t& outType)
    {
        if (strcmp(attribute, "m_LocalPosition") == 0)
            outType = kBindTransformPosition;
        else if (strcmp(attribute, "m_LocalScale") == 0)
            outType = kBindTransformScale;
        else if (strcmp(attribute, "m_LocalRotation") == 0)
            outType = kBindTransformRotation;
        else
            return false;
        return true;
    }

    // The pointer leads into the transform's own storage, so a write through it passes no setter.
    // Any type other than position and scale yields the rotation; pass only what
    // IsTransformAttribute produced.
    void* TransformField(Transform& transform, uint32_t type)
    {
        switch (type)
        {
        case kBindTransformPosition: return const_cast<Vector3f*>(&transform.GetLocalPosition());
        case kBindTransformScale: return const_cast<Vector3f*>(&transform.GetLocalScale());
        default: return const_cast<Quaternionf*>(&transform.GetLocalRotation());
        }
    }

    // The byte offset of a top-level field in the behaviour's script instance when all of it
    // lies inside the instance; -1 otherwise.
    int32_t ScriptFieldOffset(MonoBehaviour& behaviour, const char* name, size_t size)
    {
        MonoObject* instance = static_cast<MonoObject*>(behaviour.GetInstance());
        // Only top-level names can be looked up on the class, so a dotted path into a nested
        // struct is refused here.
        if (instance == nullptr || strchr(name, '.') != nullptr)
            return -1;
        MonoClass* klass = mono_object_get_class(instance);
        MonoClassField* field = mono_class_get_field_from_name(klass, name);
        if (field == nullptr)
            return -1;
        // Mono counts both the field offset and the instance size from the start of the object,
        // header included, so they compare directly. The 64-bit sum cannot wrap.
        const int64_t offset = mono_field_get_offset(field);
        const int64_t instanceSize = mono_class_instance_size(klass);
        if (offset < 0 || offset + int64_t(size) > instanceSize)
            return -1;
        return int32_t(offset);
    }
}

void InitCurveIDMap(CurveIDMap& map)
{
    // The two marker keys differ only in their hash, 0 and 1. CalculateHash yields at least 2, so
    // no key hashed by it equals a marker. dense_hash_map needs the empty key before any insert
    // and the deleted key before any erase, which BindCurves relies on.
    map.set_empty_key(CurveID("", -1, "", nullptr, 0));
    map.set_deleted_key(CurveID("", -1, "", nullptr, 1));
    map.resize(1024);
}

Kesto::Material* GetAnimatedMaterial(const MaterialBinding& binding)
{
    // The index comes from the attribute text and BindMaterialAttribute never compares it with the
    // renderer, so the upper bound is checked here at each use.
    if (binding.renderer == nullptr || binding.materialIndex < 0 || binding.materialIndex >= binding.renderer->GetMaterialCount())
        return nullptr;
    return binding.renderer->GetAndAssignInstantiatedMaterial(binding.materialIndex);
}

AnimationBinder::AnimationBinder() {}

// The binder owns the cached trees; pointers handed out by GetTypeTree end with it.
AnimationBinder::~AnimationBinder()
{
    for (auto& entry : m_TypeTrees)
        delete entry.second;
}

// Accepts an optional "[index]." prefix, a property name and an optional suffix after the first
// dot. "[2]._Color.g" gives material 2, property "_Color" and component 1; without a prefix the
// material index is 0.
bool AnimationBinder::BindMaterialAttribute(const char* attribute, int& outMaterialIndex, uint32_t& outType)
{
    const char* text = attribute;
    outMaterialIndex = 0;
    if (*text == '[')
    {
        char* end = nullptr;
        const long index = strtol(text + 1, &end, 10);
        // Refuses a missing number, a bracket not followed by a dot, and indices outside the
        // non-negative int range.
        if (end == text + 1 || *end != ']' || end[1] != '.' || index < 0 || index > 0x7FFFFFFF)
            return false;
        outMaterialIndex = int(index);
        text = end + 2;
    }
    const char* dot = strchr(text, '.');
    const std::string name = dot != nullptr ? std::string(text, size_t(dot - text)) : std::string(text);
    if (name.empty())
        return false;
    FastPropertyName id;
    id.Init(name.c_str());
    // Ids from 2^24 up do not fit the type word.
    if (id.index < 0 || id.index >= (1 << 24))
        return false;
    int type = kBindMaterialFloat, component = 0;
    if (dot != nullptr)
    {
        const char* suffix = dot + 1;
        // Scale and offset share one four-component value, with scale in 0 and 1 and offset in 2
        // and 3. The last character picks the axis: "_MainTex.offset.y" gives component 3.
        const char last = attribute[strlen(attribute) - 1];
        switch (*suffix)
        {
        case 'x': type = kBindMaterialColor; component = 0; break;
        case 'y': case 'g': type = kBindMaterialColor; component = 1; break;
        case 'z': case 'b': type = kBindMaterialColor; component = 2; break;
        case 'w': case 'a': type = kBindMaterialColor; component = 3; break;
        case 'r':
            // Red counts only as a single letter, so a longer suffix starting with r is refused.
            if (suffix[1] != 0)
                return false;
            type = kBindMaterialColor;
            component = 0;
            break;
        case 's': type = kBindMaterialScaleAndOffset; component = last == 'x' ? 0 : 1; break;
        case 'o': type = kBindMaterialScaleAndOffset; component = last == 'x' ? 2 : 3; break;
        default: return false;
        }
    }
    // The bind type takes bits 0-3, the property id bits 4-27 and the component bits 28-31. A
    // color with id 5 and component 1 packs to 0x10000058.
    outType = uint32_t(type) | (uint32_t(id.index) << 4) | (uint32_t(component) << 28);
    return true;
}

// The return value says whether the attribute was handled here, not whether it was bound. True
// with outBound false stops BindCurveToTarget from trying the same text as a plain field.
bool AnimationBinder::BindBlendShapeAttribute(SkinnedMeshRenderer& renderer, const char* attribute, bool& outBound, uint32_t& outType)
{
    static const char kPrefix[] = "blendShapeWeights[";
    outBound = false;
    if (strncmp(attribute, kPrefix, sizeof(kPrefix) - 1) != 0 || strchr(attribute, ']') == nullptr)
        return false;
    const char* digits = attribute + sizeof(kPrefix) - 1;
    char* end = nullptr;
    const long long index = strtoll(digits, &end, 10);
    if (end == digits)
        return true;
    const int64_t count = int64_t(renderer.GetBlendShapeWeights().size());
    // Printed as the int it would be stored as, saturated.
    const int shown = index > 0x7FFFFFFFLL ? 0x7FFFFFFF : (index < -0x7FFFFFFFLL - 1 ? -0x7FFFFFFF - 1 : int(index));
    // The supported limit is tested before the renderer's count, so an index of 2^28 or more gets
    // this message even though it usually exceeds the count too.
    if (index >= kMaxBoundBlendShapes)
    {
        ErrorStringWithInstanceID(FormatString("BlendShape curve index (%d) on AnimationClip is higher than total supported BlendShape count (%d) on renderer '%s'",
            shown, int(kMaxBoundBlendShapes), renderer.GetName()).c_str(), renderer.GetInstanceID());
        return true;
    }
    // A negative index is no blend shape either: refused with the count's message.
    if (index < 0 || index >= count)
    {
        ErrorStringWithInstanceID(FormatString("BlendShape curve index (%d) on AnimationClip is higher than total BlendShape count (%d) on renderer '%s'",
            shown, int(count), renderer.GetName()).c_str(), renderer.GetInstanceID());
        return true;
    }
    // Staying below 2^28 keeps the shifted index within 32 bits. Index 1 packs to 1 * 16 + 6 = 22,
    // and BoundBlendShapeIndex shifts it back to 1.
    outType = uint32_t(index) * 16u + uint32_t(kBindBlendShape);
    outBound = true;
    return true;
}

// The first object seen of a class supplies the tree for all later ones with that class ID, so
// this suits only classes whose layout does not vary by object.
const TypeTree* AnimationBinder::GetTypeTree(int classID, Object& target)
{
    auto found = m_TypeTrees.find(classID);
    if (found != m_TypeTrees.end())
        return found->second;
    TypeTree* tree = new TypeTree();
    GenerateTypeTree(target, *tree, 0);
    m_TypeTrees[classID] = tree;
    return tree;
}

bool AnimationBinder::BindField(int classID, Object& target, const char* attribute, void*& outAddress, uint32_t& outType)
{
    // A behaviour's fields depend on its script while all behaviours share one class ID, so their
    // tree is built for each call and kept out of the cache. It must outlive the field pointer
    // taken from it below.
    TypeTree scriptTree;
    const TypeTree* tree = nullptr;
    MonoBehaviour* behaviour = nullptr;
    if (classID == kMonoBehaviourClassID)
    {
        behaviour = dynamic_cast<MonoBehaviour*>(&target);
        if (behaviour == nullptr)
            return false;
        GenerateTypeTree(target, scriptTree, 0);
        tree = &scriptTree;
    }
    else
        tree = GetTypeTree(classID, target);
    const TypeTree* field = FindTypeTreeChild(*tree, attribute);
    if (field == nullptr)
        return false;
    uint32_t type = 0;
    size_t size = 0;
    // A UInt8 field is treated as a bool only when its meta flag marks it as one; a plain byte is
    // refused, like every type other than float and bool.
    if (field->m_Type == "float")
        type = kBindFloat, size = 4;
    else if (field->m_Type == "bool" || (field->m_Type == "UInt8" && (uint32_t(field->m_MetaFlag) & kBoolFlagMeta) != 0))
        type = kBindFloatToBool, size = 1;
    else
        return false;
    const size_t objectSize = target.GetClassInstanceSize();
    if (behaviour != nullptr)
    {
        // The collector moves script instances: keep the field's offset and find the instance
        // at each write.
        const int32_t offset = ScriptFieldOffset(*behaviour, attribute, size);
        if (offset < 0)
            return false;
        outAddress = reinterpret_cast<void*>(intptr_t(offset));
        type |= kScriptFieldBit;
    }
    else if (field->m_ByteOffset >= 0 && size_t(field->m_ByteOffset) + size <= objectSize)
        outAddress = reinterpret_cast<uint8_t*>(&target) + field->m_ByteOffset;
    else
        return false;
    outType = type;
    return true;
}

// The meaning of outAddress depends on the type: the value itself, the renderer for a blend shape,
// the material index, or a script field offset. Material 0 yields a null address on success, so
// callers must test the return value and not the address.
bool AnimationBinder::BindCurveToTarget(int classID, Object& target, const char* attribute, void*& outAddress, uint32_t& outType)
{
    outAddress = nullptr;
    outType = 0;
    bool bound = false;
    SkinnedMeshRenderer* renderer = classID == kSkinnedMeshRendererClassID ? dynamic_cast<SkinnedMeshRenderer*>(&target) : nullptr;
    // Must come before the field lookup, so that a refused blend shape index ends the search.
    // Attributes of other forms on the same renderer fall through to BindField.
    if (renderer != nullptr && BindBlendShapeAttribute(*renderer, attribute, bound, outType))
    {
        if (bound)
            outAddress = renderer;
    }
    else if (classID == kMaterialClassID)
    {
        int index = 0;
        bound = BindMaterialAttribute(attribute, index, outType);
        if (bound)
            outAddress = reinterpret_cast<void*>(intptr_t(index));
    }
    else if (classID == kTransformClassID && IsTransformAttribute(attribute, outType))
    {
        outAddress = TransformField(static_cast<Transform&>(target), outType);
        bound = true;
    }
    else
        bound = BindField(classID, target, attribute, outAddress, outType);
    if (!bound)
    {
        outAddress = nullptr;
        outType = 0;
    }
    return bound;
}

// An empty path means root itself. outTransform is set even when the component is then not found,
// so only the returned object tells success.
Object* AnimationBinder::FindTarget(const CurveID& id, Transform& root, Transform*& outTransform)
{
    outTransform = id.path[0] == 0 ? &root : root.FindByPath(id.path);
    if (outTransform == nullptr)
        return nullptr;
    Kesto::GameObject* go = outTransform->GetGameObjectPtr();
    if (go == nullptr)
        return nullptr;
    return FindComponentForCurve(*go, id.classID, id.script);
}

// Resets outBound first, so a failed bind leaves it unbound. For a material property the target
// stays the material index on the renderer, whereas BindCurves replaces it with a position in its
// material list.
bool AnimationBinder::BindCurve(const CurveID& curveID, Transform& root, BoundCurve& outBound)
{
    outBound = BoundCurve();
    Transform* transform = nullptr;
    Object* target = FindTarget(curveID, root, transform);
    void* address = nullptr;
    uint32_t type = 0;
    if (target == nullptr || !BindCurveToTarget(curveID.classID, *target, curveID.attribute, address, type))
        return false;
    outBound.target = address;
    outBound.type = type;
    outBound.targetObject = target;
    outBound.targetInstanceID = target->GetInstanceID();
    return true;
}

// The map's value is the slot of that entry's curve in outBoundCurves. The curve and transform
// lists are rebuilt, while bindings already in outMaterials stay and can be shared by new curves.
void AnimationBinder::BindCurves(CurveIDMap& curveMap, Transform& root, BoundCurves& outBoundCurves, MaterialBindings& outMaterials,
    AnimatedTransforms& outAnimatedTransforms, int& outTransformChangeMask)
{
    outBoundCurves.clear();
    outBoundCurves.resize_initialized(curveMap.size(), BoundCurve());
    outAnimatedTransforms.clear();
    outTransformChangeMask = 0;
    std::set<Transform*> animated;
    bool erased = false;
    for (CurveIDMap::iterator i = curveMap.begin(); i != curveMap.end(); ++i)
    {
        const CurveID& id = i->first;
        const int32_t index = i->second;
        if (index < 0 || size_t(index) >= outBoundCurves.size())
            continue;
        BoundCurve& bound = outBoundCurves[size_t(index)];
        bound = BoundCurve();
        Transform* transform = nullptr;
        Object* target = FindTarget(id, root, transform);
        void* address = nullptr;
        uint32_t type = 0;
        if (target == nullptr || !BindCurveToTarget(id.classID, *target, id.attribute, address, type))
        {
            // dense_hash_map only marks an erased entry with the deleted key and does not move the
            // others, so the iterator can still advance.
            curveMap.erase(i);
            erased = true;
            continue;
        }
        if (id.classID == kTransformClassID)
        {
            animated.insert(transform);
            // The mask gathers 1 for position, 2 for rotation and 8 for the rest; curves for
            // position and scale together give 9.
            outTransformChangeMask |= type == kBindTransformRotation ? 2 : (type == kBindTransformPosition ? 1 : 8);
        }
        bound.target = address;
        bound.type = type;
        bound.targetObject = target;
        bound.targetInstanceID = target->GetInstanceID();
        // Only material types reach 7 or above, and for them FindTarget returned a renderer, which
        // makes the cast below valid.
        if (BoundType(type) >= kBindMaterialFloat)
        {
            MaterialBinding binding;
            binding.materialIndex = int32_t(intptr_t(address));
            binding.renderer = static_cast<Renderer*>(target);
            // Curves on the same renderer and material share one binding. Two properties of
            // material 1 both get the same position m, which then replaces the material index as
            // the target.
            size_t m = 0;
            while (m < outMaterials.size() && !(outMaterials[m] == binding))
                ++m;
            if (m == outMaterials.size())
                outMaterials.push_back(binding);
            bound.target = reinterpret_cast<void*>(intptr_t(m));
        }
    }
    if (erased)
    {
        // With every entry erased no transform was marked, so the cleared lists are already the
        // final result.
        if (curveMap.empty())
        {
            outBoundCurves.clear();
            return;
        }
        // Closes the gaps left by erased entries. If slot 1 of three is unbound, renumber holds 0,
        // -1, 1 and the entry that pointed at slot 2 now points at 1.
        dynamic_array<int32_t> renumber(outBoundCurves.size(), -1, kMemTempAlloc);
        BoundCurves kept(kMemAnimation);
        for (size_t b = 0; b < outBoundCurves.size(); ++b)
            if (outBoundCurves[b].type != kUnbound)
            {
                renumber[b] = int32_t(kept.size());
                kept.push_back(outBoundCurves[b]);
            }
        outBoundCurves.swap(kept);
        for (CurveIDMap::iterator i = curveMap.begin(); i != curveMap.end(); ++i)
            i->second = renumber[size_t(i->second)];
    }
    // The topmost animated transforms: a marked transform stands for its whole subtree.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        // Descent stops at a marked transform: when both A and its child B are animated, only A is
        // listed.
        if (animated.count(transform) != 0)
        {
            outAnimatedTransforms.push_back(transform);
            continue;
        }
        // Children are pushed last to first, so the stack yields them in sibling order.
        for (int c = transform->GetChildrenCount() - 1; c >= 0; --c)
            if (Transform* child = transform->GetChild(c))
                pending.push_back(child);
    }
}

// Meant for float and bool bindings only, since in other types bit 4 belongs to the packed index:
// blend shape 1 has the word 0x16 and would look like a script field. The address of a script
// field should be used at once and not stored, because the instance can move.
void* ResolveBoundValue(const BoundCurve& bound, size_t size)
{
    if ((bound.type & kScriptFieldBit) == 0)
        return bound.target;
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(bound.targetObject);
    MonoObject* instance = behaviour != nullptr ? static_cast<MonoObject*>(behaviour->GetInstance()) : nullptr;
    if (instance == nullptr)
        return nullptr;
    const size_t offset = size_t(intptr_t(bound.target));
    const size_t instanceSize = size_t(mono_class_instance_size(mono_object_get_class(instance)));
    // The size is checked again because the instance may no longer be the one the offset was taken
    // from.
    if (offset + size > instanceSize)
        return nullptr;
    return reinterpret_cast<uint8_t*>(instance) + offset;
}

AnimationBinder* GetAnimationBinder()
{
    return s_Binder;
}

// Repeated calls keep the existing binder and its cached trees.
void CreateAnimationBinder()
{
    if (s_Binder == nullptr)
        s_Binder = new AnimationBinder();
}

// Clearing the pointer lets a later CreateAnimationBinder start afresh and makes a second call
// harmless, as deleting null does nothing.
void DestroyAnimationBinder()
{
    delete s_Binder;
    s_Binder = nullptr;
}
