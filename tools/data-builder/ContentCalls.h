#pragma once

// The internal calls behind ContentBuilder (Managed/ContentBuilder.cs), with which the content
// makes its scenes and assets, and the build's Shader.Find.

// Registers them with the scripting runtime's calls (before it starts).
bool RegisterContentCalls();
// Before the content runs: the built-in meshes and shaders in place in the built-in resources
// file, the build's script mapper listing the built-in shaders, the primitives' hooks.
void PrepareBuiltinResources();
