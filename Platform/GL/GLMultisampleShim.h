#pragma once

// The APPLE multisample pair (multisampled renderbuffer storage and the resolve of the read
// framebuffer into the draw framebuffer) on an OpenGL ES 3 context, where the driver has the core
// multisample storage and framebuffer blits instead. ES 1.1 contexts have no multisampled
// framebuffers: there the extension is absent and the calls do nothing.
//
// A device has the pair only where it stores samples at the device's own cost: a driver that
// offers multisampled colour storage and renders on a GPU. A software rasteriser stores and fills
// every sample on the CPU (Mesa's stores 4 for any request of 1 to 4), so there the pair is
// absent and the display takes its single-sample surface, unless the simulated device asks for
// multisampled framebuffers (its settings, SetMultisampleRequestedByDevice).
namespace PlatformGL
{
    // Whether the current context has the pair: ES 3 or later, more than one sample offered, and
    // either a GPU renderer or the device's request.
    bool HasEmulatedMultisampleAPPLE();
    // Names the shim provides for the current context ("GL_APPLE_framebuffer_multisample").
    bool IsEmulatedGLExtension(const char* name);

    // The simulated device asks for multisampled framebuffers even on a software rasteriser
    // (false by default). Contexts read it again on their next query.
    void SetMultisampleRequestedByDevice(bool requested);
    bool IsMultisampleRequestedByDevice();
    // The request set for the life of a scope, the one before restored after it.
    class ScopedMultisampleRequest
    {
    public:
        explicit ScopedMultisampleRequest(bool requested) : m_Before(IsMultisampleRequestedByDevice())
        {
            SetMultisampleRequestedByDevice(requested);
        }
        ~ScopedMultisampleRequest() { SetMultisampleRequestedByDevice(m_Before); }
        ScopedMultisampleRequest(const ScopedMultisampleRequest&) = delete;
        ScopedMultisampleRequest& operator=(const ScopedMultisampleRequest&) = delete;

    private:
        bool m_Before;
    };
    // Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, swrast, ...);
    // a missing string counts as one.
    bool IsSoftwareRendererName(const char* renderer);

    // glRenderbufferStorageMultisampleAPPLE on the bound renderbuffer.
    void RenderbufferStorageMultisampleAPPLE(unsigned target, int samples, unsigned internalFormat, int width, int height);
    // glResolveMultisampleFramebufferAPPLE: the colour of the read framebuffer into the draw
    // framebuffer, over the size of the read framebuffer's colour attachment.
    void ResolveMultisampleFramebufferAPPLE();
    // glDiscardFramebufferEXT, which with the APPLE pair also takes the read and draw framebuffer
    // targets: on ES 3 it is the core invalidation, which takes them all.
    void DiscardFramebufferEXT(unsigned target, int count, const unsigned* attachments);
}
