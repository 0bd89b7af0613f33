// The same 500-draw fixed-function scene (one textured combiner stage, vertex colours, a world
// matrix and a blend state per draw, each a quad from the dynamic buffer) on the OpenGL ES 1.1
// device against the OpenGL ES 2.0 device, one surfaceless context after the other.
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Platform/GL/GLExtensions.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include "bench/BenchSmoke.h"

namespace
{
    // Draws one fixed scene through two graphics devices and compares the time of a frame. For
    // each API, OnContext makes a context, an offscreen framebuffer and a device, hands the device
    // to RunScene, and tears the device and the global caches down again. RunScene uses only the
    // common device interface, so both devices receive the same calls. The two runs must follow
    // one another, because the installed device, the capabilities and the texture map are global.
    const int kDraws = 500, kFrames = BenchCount(40, 2);

    // Written straight into the chunk that the dynamic buffer hands out, so the layout must match
    // the channel mask: position, colour, then texture coordinates, 12 + 4 + 8 = 24 bytes.
    struct Vertex
    {
        float position[3];
        uint8_t color[4];
        float uv[2];
    };

    // Seconds per frame of the scene on the installed device.
    double RunScene(GfxDevice& device)
    {
        const uint8_t texel[4] = { 200, 100, 50, 255 };
        const TextureID texture = device.CreateTextureID();
        device.UploadTexture2D(texture, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        device.SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        ShaderLang::PassTextureStages stage;
        stage.colorCombiner = stage.alphaCombiner = 0x01010100u;
        TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &stage);
        GfxBlendState opaque, blended;
        blended.srcBlend = blended.srcBlendAlpha = kBlendSrcAlpha;
        blended.dstBlend = blended.dstBlendAlpha = kBlendOneMinusSrcAlpha;
        // Indexed by the lowest bit of the draw number: even draws are opaque and odd ones
        // blended, so the state changes at each draw.
        const DeviceBlendState* blends[2] = { device.CreateBlendState(opaque), device.CreateBlendState(blended) };
        GfxDepthState depth;
        device.SetDepthState(device.CreateDepthState(depth));
        const float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        // With identity view and projection, the world matrix alone places a quad, directly in
        // clip space.
        device.SetViewMatrix(identity);
        device.SetProjectionMatrix(identity);
        device.SetViewport(0, 0, 256, 256);
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        auto frame = [&] {
            const float clear[4] = { 0, 0, 0, 1 };
            device.Clear(3, clear, 1.0f, 0);
            for (int i = 0; i < kDraws; ++i)
            {
                float world[16];
                memcpy(world, identity, sizeof(world));
                // Corners at -1 and 1 shrink to a quad 0.1 wide, which is 12.8 pixels of the
                // 256-pixel viewport.
                world[0] = world[5] = 0.05f;
                // A grid of 25 columns and 20 rows. Draw 499 is column 24, row 19, centred at x
                // 0.97 and y 0.76. The steps of 0.08 and 0.09 are smaller than the quad's 0.1, so
                // neighbours overlap a little.
                world[12] = -0.95f + 0.08f * float(i % 25);
                world[13] = -0.95f + 0.09f * float(i / 25);
                device.SetWorldMatrix(world);
                device.SetBlendState(blends[i & 1], 0.0f);
                device.SetTextureCombiners(combiners, nullptr);
                device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
                DynamicVBO& dynamic = device.GetDynamicVBO();
                void* vertices = nullptr;
                void* indices = nullptr;
                // The pointers may be written only when a chunk was granted; otherwise this draw
                // is left out.
                if (!dynamic.AcquireChunk(mask, 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices))
                    continue;
                Vertex* v = static_cast<Vertex*>(vertices);
                const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
                // The green value wraps at 256, so draw 300 gets 44. Corner coordinates of -1 and
                // 1 become texture coordinates 0 and 1.
                for (int c = 0; c < 4; ++c)
                    v[c] = Vertex { { corners[c][0], corners[c][1], 0 }, { 255, uint8_t(i), 128, 200 },
                        { (corners[c][0] + 1) * 0.5f, (corners[c][1] + 1) * 0.5f } };
                // Four vertices and no indices, as acquired above. The chunk has to be submitted
                // before it is drawn.
                dynamic.SubmitChunk(4, 0);
                dynamic.DrawChunk(channels);
            }
            device.FinishRendering();
        };
        // One untimed frame first, so that work done only on first use stays out of the average.
        frame();
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
            frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
        // Released while the device that created them still exists, since the caller deletes it
        // next.
        device.DeleteTextureCombiners(combiners);
        device.DeleteTexture(texture);
        return seconds;
    }

    // Returns the seconds per frame on a context of the given API, or -1.0 when the context cannot
    // be made or made current.
    double OnContext(int api)
    {
        std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(api));
        if (!context || !context->MakeCurrent())
            return -1.0;
        // These caches are global and may still describe the previous context, so they are emptied
        // before the new device is created.
        ResetGraphicsCaps();
        ResetGLExtensionCache();
        const bool es1 = api == PlatformGL::kGLESAPI1;
        // A surfaceless context has no window to draw into, so a 256 x 256 renderbuffer, the size
        // of the scene's viewport, takes its place.
        GLuint framebuffer = 0, color = 0;
        if (es1)
        {
            // Framebuffer objects are an extension in OpenGL ES 1.1, hence the OES functions here
            // and the core ones in the other branch.
            g_GLES1.GenFramebuffersOES(1, &framebuffer);
            g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
            g_GLES1.GenRenderbuffersOES(1, &color);
            g_GLES1.BindRenderbufferOES(GL_RENDERBUFFER_OES, color);
            g_GLES1.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, 256, 256);
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, color);
        }
        else
        {
            g_GLES2.GenFramebuffers(1, &framebuffer);
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            g_GLES2.GenRenderbuffers(1, &color);
            g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, color);
            g_GLES2.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 256, 256);
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        GfxDevice* device = es1 ? CreateGfxDeviceGLES() : CreateGfxDeviceGLES20();
        if (es1)
            SetDefaultFramebufferGLES(framebuffer);
        else
            SetDefaultFramebufferFromShell(framebuffer);
        SetGfxDevice(device);
        const double seconds = RunScene(*device);
        // The global pointer is cleared before the device is deleted. The context is released only
        // on return, so it is still there while the device frees its GL objects.
        SetGfxDevice(nullptr);
        KESTO_DELETE(device, kMemGfxDevice);
        ResetTextureIDMap();
        ResetDefaultFramebufferGLES();
        return seconds;
    }
}

int main()
{
    const double es11 = OnContext(PlatformGL::kGLESAPI1);
    const double es20 = OnContext(PlatformGL::kGLESAPI2);
    // Both runs are finished by now; a negative time from either leaves nothing to compare.
    if (es11 < 0 || es20 < 0)
    {
        printf("no GLES context\n");
        return 1;
    }
    // A ratio above 1 means that the OpenGL ES 1.1 device took longer: 3 ms against 2 ms prints
    // 1.50.
    printf("500-draw fixed-function frame: OpenGL ES 1.1 device %.3f ms, OpenGL ES 2.0 device %.3f ms, ratio %.2f\n",
        es11 * 1000, es20 * 1000, es11 / es20);
    return 0;
}
