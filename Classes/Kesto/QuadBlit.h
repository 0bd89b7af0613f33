#pragma once

class Texture;

// Draws the texture (found through the texture-ID map) over the whole viewport of the current
// framebuffer: a textured quad with blending, culling and the scissor off. ES 2.0 uses a small
// program per context; ES 1.1 the fixed function. Nothing happens for an unmapped texture.
void BlitTextureToCurrentFramebuffer(Texture& texture);
// The fixed-function half (its own file: the ES 1.1 and ES 2.0 headers don't mix).
void BlitTextureGLES1(unsigned textureName);
