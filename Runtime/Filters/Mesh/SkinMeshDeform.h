#pragma once

struct SkinMeshInfo;

// Deforms every vertex of the request: bone count 0 copies source stride x vertex count bytes;
// otherwise the packed-layout kernels run when they can, else the portable loops.
void DeformSkinnedMesh(SkinMeshInfo& info);
// The job entry the device queues: DeformSkinnedMesh, then 0.
int DeformSkinnedMeshJob(SkinMeshInfo& info);

// The two paths on their own. The fast one declines (false) tangents without normals, and
// vertices that are not packed (12, 24 or 40 bytes in both) or carry a copy block.
bool DeformSkinnedMeshFast(const SkinMeshInfo& info);
// Any strides, with the copy block; tangents without normals take the position-only loop.
void DeformSkinnedMeshPortable(const SkinMeshInfo& info);
