/*
 * Forwards two rendering services through function pointers kept in file-level slots, which the
 * setters fill or, given null, empty.
 */
#include "Runtime/Misc/GraphicsServices.h"

namespace
{
ApplyLODQualityFunction s_ApplyLODQuality = nullptr;
CalculateLocalAABBFunction s_CalculateLocalAABB = nullptr;
}

void SetApplyLODQualityFunction(ApplyLODQualityFunction function)
{
    s_ApplyLODQuality = function;
}

void ApplyLODQuality(float lodBias, int maximumLODLevel)
{
    if (s_ApplyLODQuality != nullptr)
        s_ApplyLODQuality(lodBias, maximumLODLevel);
}

void SetCalculateLocalAABBFunction(CalculateLocalAABBFunction function)
{
    s_CalculateLocalAABB = function;
}

bool CalculateRendererLocalAABB(Kesto::GameObject& gameObject, AABB& bounds)
{
    // While the slot is empty this gives false and leaves bounds untouched.
    return s_CalculateLocalAABB != nullptr && s_CalculateLocalAABB(gameObject, bounds);
}
