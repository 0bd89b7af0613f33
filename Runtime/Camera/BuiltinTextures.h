#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class Texture2D;
class Texture3D;
class Cubemap;

// The small generated textures shaders get for the built-in names ("white", "bump", ...), the
// defaults of empty texture properties by dimension, and the lookup textures of lighting. Made
// once (later calls do nothing) and kept for the rest of the process.
void InitializeBuiltinTextures();
// Forgets the textures (they are destroyed with the other objects); the next call makes them again.
void ResetBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
TextureID GetBlackTextureID();

// The textures bound to the built-in names, in the device's table order (null where not made).
enum { kBuiltinTextureNameCount = 14 };
Texture* GetBuiltinNamedTexture(int index);
Texture3D* GetDitherMaskTexture();
Cubemap* GetDefaultCubeTexture();
