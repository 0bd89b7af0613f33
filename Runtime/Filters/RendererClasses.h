#pragma once

// Renderer, MeshRenderer, MeshFilter, Pipeline, SceneSettings and the skinned, line, trail and
// cloth renderers replace the registry's entries
// (before the classes register).
void InstallRendererClassImplementations();
