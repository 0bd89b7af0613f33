#pragma once

// Resolves curve targets to the values they animate: transforms' local rotation, position and
// scale, float and bool fields of components and scripts, and material properties.
#include <cstdint>
#include <map>
#include <google/dense_hash_map>
#include "Runtime/Animation/AnimationBinder/CurveID.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
class TypeTree;
namespace Kesto
{
class Material;
}

enum BindType
{
    kUnbound = 0,
    kBindFloat = 1,
    kBindTransformRotation = 2,
    kBindTransformPosition = 3,
    kBindTransformScale = 4,
    kBindFloatToBool = 5,
    kBindBlendShape = 6,
    kBindMaterialFloat = 7,
    kBindMaterialColor = 8,
    kBindMaterialScaleAndOffset = 10,
};

// Float and bool fields of script instances: the target is the field's offset in the instance.
const uint32_t kScriptFieldBit = 0x10;

inline int BoundType(uint32_t typeWord) { return int(typeWord & 0xF); }
inline int BoundPropertyID(uint32_t typeWord) { return int((typeWord >> 4) & 0xFFFFFF); }
inline int BoundComponent(uint32_t typeWord) { return int(typeWord >> 28); }
// Blend shapes (type 6) keep their index in bits 4-31.
inline int BoundBlendShapeIndex(uint32_t typeWord) { return int(typeWord >> 4); }
const int64_t kMaxBoundBlendShapes = 0x10000000;

struct BoundCurve
{
    int32_t targetInstanceID = 0;
    // The value's address; for material properties the index of the material binding.
    void* target = nullptr;
    uint32_t type = 0;
    uint32_t activeStateMask = 0;
    Object* targetObject = nullptr;
};

struct MaterialBinding
{
    int32_t materialIndex = 0;
    Renderer* renderer = nullptr;
    bool operator==(const MaterialBinding& other) const { return materialIndex == other.materialIndex && renderer == other.renderer; }
};

typedef google::dense_hash_map<CurveID, int32_t, CurveIDHasher> CurveIDMap;
typedef dynamic_array<BoundCurve> BoundCurves;
typedef dynamic_array<MaterialBinding> MaterialBindings;
typedef dynamic_array<Transform*> AnimatedTransforms;

// The address a float (size 4) or bool (size 1) binding writes to now; null when a script
// instance is gone or too small.
void* ResolveBoundValue(const BoundCurve& bound, size_t size);

// A map with the reserved empty and deleted keys, sized for 1024 entries.
void InitCurveIDMap(CurveIDMap& map);

// The renderer's own instance of the bound material, or null when the index is out of range.
Kesto::Material* GetAnimatedMaterial(const MaterialBinding& binding);

class AnimationBinder
{
public:
    AnimationBinder();
    ~AnimationBinder();

    // One attribute of one object to an address and a type word; null and 0 on failure.
    bool BindCurveToTarget(int classID, Object& target, const char* attribute, void*& outAddress, uint32_t& outType);
    // One curve target below root (the animator's form).
    bool BindCurve(const CurveID& curveID, Transform& root, BoundCurve& outBound);
    // Every entry of the map; entries that do not resolve are erased and the rest renumbered.
    void BindCurves(CurveIDMap& curveMap, Transform& root, BoundCurves& outBoundCurves, MaterialBindings& outMaterials,
        AnimatedTransforms& outAnimatedTransforms, int& outTransformChangeMask);

    static bool BindMaterialAttribute(const char* attribute, int& outMaterialIndex, uint32_t& outType);
    // "blendShapeWeights[i]" of a skinned mesh renderer: true when the attribute has that form
    // (outBound then tells whether the index was taken; a refused index is logged).
    static bool BindBlendShapeAttribute(SkinnedMeshRenderer& renderer, const char* attribute, bool& outBound, uint32_t& outType);

private:
    bool BindField(int classID, Object& target, const char* attribute, void*& outAddress, uint32_t& outType);
    const TypeTree* GetTypeTree(int classID, Object& target);
    // The target object of an entry, or null.
    static Object* FindTarget(const CurveID& id, Transform& root, Transform*& outTransform);

    std::map<int, TypeTree*> m_TypeTrees;
};

AnimationBinder* GetAnimationBinder();
void CreateAnimationBinder();
void DestroyAnimationBinder();
