#pragma once

// What the player runtime reaches of the rendering libraries above it, filled by them at
// start-up. While an entry is empty nothing happens.
namespace Kesto { class GameObject; }
class AABB;

// Copies a quality level's LOD bias and maximum LOD level into the LOD group manager, when one
// exists.
typedef void (*ApplyLODQualityFunction)(float lodBias, int maximumLODLevel);
void SetApplyLODQualityFunction(ApplyLODQualityFunction function);
void ApplyLODQuality(float lodBias, int maximumLODLevel);

// The local-space bounds of a game object's enabled renderer; false when there is none.
typedef bool (*CalculateLocalAABBFunction)(Kesto::GameObject& gameObject, AABB& bounds);
void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function);
bool CalculateRendererLocalAABB(Kesto::GameObject& gameObject, AABB& bounds);
