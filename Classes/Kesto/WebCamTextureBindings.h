#pragma once

// The internal calls of KestoEngine.WebCamTexture over the engine's camera texture.
bool RegisterWebCamTextureBindings();
// The shell's start-up adds the registration before the runtime starts (once).
void AddWebCamTextureBindingsRegistration();
