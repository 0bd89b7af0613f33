#pragma once

#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Utilities/dynamic_array.h"


// Ground heights under a point of a polygon: from the polygon's detail triangles and from the
// terrains listed with the mesh, whichever lies nearer a probe started a little above the point.
class HeightMeshQuery : public dtHeightQuery
{
public:
    dtResult GetHeight(dtPolyHandle ref, const float* position, float* height) const override;

    const dtMeshQuery* query = nullptr;
    const dynamic_array<HeightmapData>* heightmaps = nullptr;
    float verticalTolerance = 0.0f;

private:
    bool GetDetailHeight(dtPolyHandle ref, const float* probe, float& height) const;
    bool GetTerrainHeight(const float* probe, float& height) const;
};
