#pragma once

class Texture2D;

// Fills one texel; called row by row (y outer, x inner).
typedef void (*TexelGenerator)(unsigned char* texel, int x, int y, int width, int height);

// A new hidden, unsaved texture filled by the generator and uploaded (its mip chain rebuilt when
// it has one); null when the texture cannot be made. Texels are 1, 2 or 4 bytes by the format.
Texture2D* BuildGeneratedTexture(int width, int height, int format, TexelGenerator generator, bool mipChain);
