#pragma once

// The renderers' part of the player (their classes: InstallEngineClasses): mesh batching, the
// skinning jobs, the meshes' restore and reload, the render manager's frame steps, the culling scene's end of frame, the primitives' mesh and material slots and
// the shell's window rectangle kept by the render manager.
void InstallRenderers();
