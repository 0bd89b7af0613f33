#pragma once

// The APPLE multisample pair (multisampled renderbuffer storage and the resolve of the read
// framebuffer into the draw framebuffer) on an OpenGL ES 3 context, where the driver has the core
// multisample storage and framebuffer blits instead. ES 1.1 contexts have no multisampled
// framebuffers: there the extension is absent and the calls do nothing.
namespace PlatformGL
{
    // Whether the current context can emulate the extension (ES 3 or later with more than one sample).
    bool HasEmulatedMultisampleAPPLE();
    // Names the shim provides for the current context ("GL_APPLE_framebuffer_multisample").
    bool IsEmulatedGLExtension(const char* name);

    // glRenderbufferStorageMultisampleAPPLE on the bound renderbuffer.
    void RenderbufferStorageMultisampleAPPLE(unsigned target, int samples, unsigned internalFormat, int width, int height);
    // glResolveMultisampleFramebufferAPPLE: the colour of the read framebuffer into the draw
    // framebuffer, over the size of the read framebuffer's colour attachment.
    void ResolveMultisampleFramebufferAPPLE();
    // glDiscardFramebufferEXT, which with the APPLE pair also takes the read and draw framebuffer
    // targets: on ES 3 it is the core invalidation, which takes them all.
    void DiscardFramebufferEXT(unsigned target, int count, const unsigned* attachments);
}
