#pragma once

// The scene components the culling scene and the cameras consult: occlusion areas and portals,
// LOD groups, projectors and skyboxes; and the quality settings' LOD values connected to the
// LOD group manager.
void InstallCullingClassImplementations();
