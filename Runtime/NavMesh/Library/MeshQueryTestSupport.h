/*
 * Wraps a dtMeshQuery in a unique pointer that frees it through Destroy.
 */
#pragma once

#include <memory>
#include "Runtime/NavMesh/Library/MeshQuery.h"

struct MeshQueryDeleter
{
    void operator()(dtMeshQuery* query) const { dtMeshQuery::Destroy(query); }
};
typedef std::unique_ptr<dtMeshQuery, MeshQueryDeleter> MeshQueryPtr;
