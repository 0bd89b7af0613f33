/*
 * Allocates a texture ID on construction and unmaps it on destruction.
 */
#include "Classes/Kesto/TextureStandIn.h"
#include "Classes/Kesto/ShellGfxServices.h"

TextureStandIn::TextureStandIn()
    : m_TextureID(AllocateTextureID())
{
}

TextureStandIn::~TextureStandIn()
{
    RemoveTextureIDMapping(m_TextureID);
}
