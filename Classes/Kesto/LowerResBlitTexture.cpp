/*
 * Lets one shared Texture object stand for a GL texture made elsewhere by mapping its id to that
 * name.
 */
#include "Classes/Kesto/LowerResBlitTexture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/Utilities/MemoryManager.h"

void LowerResBlitTexture::SetGLTexture(unsigned name, int width, int height)
{
    SetTextureIDMapping(int(GetTextureID()), name);
    m_Width = width;
    m_Height = height;
    // A size of 200 x 150 gives texels of 0.005 x 0.00667; zero or less gives 1 and avoids the
    // division.
    SetTexelSize(width > 0 ? 1.0f / (float)width : 1.0f, height > 0 ? 1.0f / (float)height : 1.0f);
}

LowerResBlitTexture& GetLowerResBlitTexture()
{
    static LowerResBlitTexture* s_Texture = nullptr;
    if (s_Texture == nullptr)
    {
        s_Texture = KESTO_NEW(LowerResBlitTexture, kMemTexture)(kMemTexture, kRegisterNow);
        s_Texture->AwakeAfterLoad(4);
        s_Texture->SetHideFlags(13);
    }
    return *s_Texture;
}
