#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class Shader;
class RenderTexture;
struct SceneNode;
struct ShadowCullData;
namespace Kesto { class Material; }

// A renderer that casts into the map being drawn, with its subsets' range and the cascades (or
// for point lights the current cube face, bit 0) it is drawn into.
struct ShadowCasterRecord
{
    const SceneNode* node;
    const AABB* worldBounds;
    int subsetIndexStart;
    int subsetIndexEnd;
    uint32_t visibleCascades;
};

struct ShadowCasterSubset
{
    int subsetIndex;
    int subShaderIndex;
    Shader* shader;
    Kesto::Material* material;
};

typedef dynamic_array<ShadowCasterRecord> ShadowCasterRecords;
typedef dynamic_array<ShadowCasterSubset> ShadowCasterSubsets;

// Key bits 16-31 the mesh for batching, 14-15 the transform's scale kind, 0-13 the depth of the
// bounds centre through the culling matrix (16383 beyond the far plane).
uint32_t ShadowCasterSortKey(uint32_t meshID, int transformType, float clipDepth);

// Draws the subsets of the casters whose mask has the cascade's bit with their materials'
// shadow-caster passes, sorted by pass and key and batched; the target and the light's
// matrices are current.
void DrawShadowCasters(int cascade, const ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets, const ShadowCullData& data);

// The blur radius factor of a screen: (width / 640) x (height / 480) within 1 and 2.
float ShadowBlurScreenFactor(int width, int height);

class Light;
class Matrix4x4f;
// The directional branch of the shadow maps: the cascade count and split distances for the
// camera (before the map is sized), then each cascade's light camera fitted, the casters'
// cascade masks, and the casters drawn into the cascade tiles of the current target.
void SetupDirectionalShadowSplits(ShadowCullData& data);
void RenderDirectionalShadowCascades(ShadowCullData& data, Light& light, const MinMaxAABB& casterBounds,
    const MinMaxAABB& receiverBounds, ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets, int width, int height,
    Matrix4x4f outMatrices[4]);
