#pragma once

// Makes the bound framebuffer readable with glReadPixels. A multisampled framebuffer (a render
// texture with anti-aliasing, or a multisampled display) cannot be read: while this object lives,
// its colour is resolved into a single-sample copy of the same size and format, bound in its place.
// Any other framebuffer is left as it is. The destructor rebinds the original framebuffer.
class ResolvedReadFramebufferGLES20
{
public:
    ResolvedReadFramebufferGLES20();
    ~ResolvedReadFramebufferGLES20();
    ResolvedReadFramebufferGLES20(const ResolvedReadFramebufferGLES20&) = delete;
    ResolvedReadFramebufferGLES20& operator=(const ResolvedReadFramebufferGLES20&) = delete;

    // True when the bound framebuffer was multisampled and its resolved copy is now bound.
    bool IsResolved() const { return m_Framebuffer != 0; }

private:
    unsigned m_Original = 0;
    unsigned m_Framebuffer = 0;
    unsigned m_Renderbuffer = 0;
};
