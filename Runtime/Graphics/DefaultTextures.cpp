/*
 * Keeps one texture id per dimension in a static table; an out-of-range dimension reads as 0 and
 * is ignored when set.
 */
#include "Runtime/Graphics/DefaultTextures.h"

namespace
{
    TextureID s_DefaultTextures[kTexDimAny + 1] = {};
}

TextureID GetDefaultTextureForDimension(TextureDimension dimension)
{
    return dimension >= kTexDimNone && dimension <= kTexDimAny ? s_DefaultTextures[dimension] : 0;
}

void SetDefaultTextureForDimension(TextureDimension dimension, TextureID texture)
{
    if (dimension >= kTexDimNone && dimension <= kTexDimAny)
        s_DefaultTextures[dimension] = texture;
}
