#pragma once

// The internal calls of the managed SkinnedMeshRenderer: its mesh, bones, root bone, quality,
// off-screen updates, local bounds and the baked pose. Added to the start-up's registrations once.
void AddSkinnedMeshRendererBindingsRegistration();
