/*
 * Implements the parts of the engine's graphics device that need more than an empty body.
 * Clearing, viewport changes, presenting and pixel reads go to the display's OpenGL ES device;
 * matrices, scissor and state objects are only recorded so that callers can read them back. The
 * constructor also copies the driver's limits into the global graphics caps, so code that consults
 * those caps depends on this device having been made.
 */
#include "Runtime/iPhone/ShellGfxDevice.h"

#include <cstring>
#include <vector>
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
}

// This device has no dynamic geometry: every chunk is refused, so nothing is ever written.
class ShellGfxDevice::NoDynamicVBO : public DynamicVBO
{
public:
    // Both outputs are nulled as well, so a caller that overlooks the false result doesn't go on
    // with stale pointers.
    bool AcquireChunk(uint32_t, uint32_t, uint32_t, int, void** outVertices, void** outIndices) override
    {
        *outVertices = nullptr;
        *outIndices = nullptr;
        return false;
    }
    void SubmitChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        m_LendedChunk = false;
        m_LastChunkShaderChannelMask = 0;
    }
    void DrawChunk(const ChannelAssigns&) override {}
};

// Keeps a reference to the display's device without owning it, so that device must outlive this
// one.
ShellGfxDevice::ShellGfxDevice(PlatformGL::GLESDevice& device)
    : m_Device(device), m_DynamicVBO(nullptr), m_ScissorEnabled(false)
{
    m_Renderer = device.GetAPI() == PlatformGL::kGLESAPI1 ? kGfxRendererOpenGLES : kGfxRendererOpenGLES20Mobile;
    m_UsesOpenGLTextureCoords = true;
    memcpy(m_World, kIdentity, sizeof(m_World));
    memcpy(m_View, kIdentity, sizeof(m_View));
    memcpy(m_Projection, kIdentity, sizeof(m_Projection));
    m_Viewport[0] = m_Viewport[1] = 0;
    // May be 0x0 if the framebuffer doesn't exist yet; GetViewport treats that as not set.
    m_Viewport[2] = device.GetWidth();
    m_Viewport[3] = device.GetHeight();
    memset(m_Scissor, 0, sizeof(m_Scissor));

    // What the driver tells of itself.
    const PlatformGL::GLESCaps& glCaps = device.GetCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = ToEngineString(glCaps.renderer);
    caps.vendorString = ToEngineString(glCaps.vendor);
    caps.versionString = ToEngineString(glCaps.version);
    caps.deviceVersionString = ToEngineString(glCaps.version);
    caps.driverVersionString = ToEngineString(glCaps.driver);
    // A limit of 0 or less leaves the value already in the caps.
    if (glCaps.maxTextureSize > 0)
        caps.maxTextureSize = glCaps.maxTextureSize;
    caps.npotSupport = glCaps.npotTextures;
    // Render targets of such sizes need both abilities: without the render-target one the answer
    // is 0, whatever textures support.
    caps.npotRenderTextureSupport = glCaps.npotRenderTargets ? glCaps.npotTextures : 0;
    OnCreate();
}

// Defined here because NoDynamicVBO is only declared in the header and must be complete to be
// deleted.
ShellGfxDevice::~ShellGfxDevice()
{
    KESTO_DELETE(m_DynamicVBO, kMemGfxDevice);
}

void ShellGfxDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    m_Device.Clear(clearFlags, color, depth, stencil);
}

// The four create functions take their objects from m_States, with one cache for each kind of
// state. The matching setters are empty, so these objects don't reach the OpenGL ES device.
const DeviceBlendState* ShellGfxDevice::CreateBlendState(const GfxBlendState& state) { return m_States.blend.FindOrCreate(state); }
const DeviceDepthState* ShellGfxDevice::CreateDepthState(const GfxDepthState& state) { return m_States.depth.FindOrCreate(state); }
const DeviceStencilState* ShellGfxDevice::CreateStencilState(const GfxStencilState& state) { return m_States.stencil.FindOrCreate(state); }
const DeviceRasterState* ShellGfxDevice::CreateRasterState(const GfxRasterState& state) { return m_States.raster.FindOrCreate(state); }

void ShellGfxDevice::SetWorldMatrix(const float matrix[16]) { memcpy(m_World, matrix, sizeof(m_World)); }

void ShellGfxDevice::SetViewMatrix(const float matrix[16])
{
    memcpy(m_View, matrix, sizeof(m_View));
    // A new view discards the world matrix, so callers must set the view first and the world after
    // it.
    memcpy(m_World, kIdentity, sizeof(m_World));
}

void ShellGfxDevice::SetProjectionMatrix(const float matrix[16]) { memcpy(m_Projection, matrix, sizeof(m_Projection)); }

// Multiplies view by world, both stored by columns with translation in elements 12 to 14. With a
// view that shifts x by 5 and a world that shifts it by 2, element 12 is 1 * 2 + 5 * 1 = 7.
void ShellGfxDevice::GetModelViewMatrix(float matrix[16]) const
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_View[k * 4 + row] * m_World[column * 4 + k];
            matrix[column * 4 + row] = sum;
        }
}

// Recorded and forwarded every time. A size of 0x0 is recorded too, after which GetViewport
// reports the whole display.
void ShellGfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    m_Device.SetViewport(x, y, width, height);
}

void ShellGfxDevice::GetViewport(int* values) const
{
    // The display's framebuffer is made after the device: until a viewport is set it is the whole of it.
    if (m_Viewport[2] == 0 && m_Viewport[3] == 0)
    {
        // Asks the device anew on each call, so the answer follows the framebuffer once it exists.
        values[0] = values[1] = 0;
        values[2] = m_Device.GetWidth();
        values[3] = m_Device.GetHeight();
        return;
    }
    memcpy(values, m_Viewport, sizeof(m_Viewport));
}

// Only recorded: the rectangle is not passed to the display's device, so it does not limit Clear.
void ShellGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    m_ScissorEnabled = true;
}

// The rectangle itself stays and can still be read while the scissor is off.
void ShellGfxDevice::DisableScissor() { m_ScissorEnabled = false; }
void ShellGfxDevice::GetScissorRect(int values[4]) const { memcpy(values, m_Scissor, sizeof(m_Scissor)); }

VBO* ShellGfxDevice::CreateVBO()
{
    ErrorString("This graphics device has no vertex buffers");
    return nullptr;
}

void ShellGfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Taken off the list before the delete, so the list doesn't hold a pointer to freed memory.
    RemoveVBOFromList(*vbo);
    KESTO_DELETE(vbo, kMemGfxDevice);
}

DynamicVBO& ShellGfxDevice::GetDynamicVBO()
{
    // Made on first use and shared by all later calls; the destructor frees it.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = KESTO_NEW(NoDynamicVBO, kMemGfxDevice)();
    return *m_DynamicVBO;
}

// The handle is ignored: whatever surface is named, the size is that of the display.
void ShellGfxDevice::GetRenderSurfaceSize(RenderSurfaceHandle surface, int* width, int* height)
{
    *width = m_Device.GetWidth();
    *height = m_Device.GetHeight();
}

void ShellGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
    int format, int mipCount, uint32_t uploadFlags)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void ShellGfxDevice::PresentFrame()
{
    m_Device.PresentFrame();
}

void ShellGfxDevice::FinishRendering()
{
    m_Device.FinishRendering();
}

// Copies a rectangle into the caller's buffer, which must hold width * height * 4 bytes. It
// returns false without touching the buffer if the rectangle leaves the display or the read fails.
bool ShellGfxDevice::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    const int fullWidth = m_Device.GetWidth(), fullHeight = m_Device.GetHeight();
    // The sums are made in 64 bits because a large left plus width could overflow an int and slip
    // past the comparison.
    if (rgba32 == nullptr || left < 0 || bottom < 0 || width < 0 || height < 0 || int64_t(left) + width > fullWidth ||
        int64_t(bottom) + height > fullHeight)
        return false;
    std::vector<unsigned char> pixels;
    // The whole framebuffer is read even for a small rectangle, and its size is checked so that
    // the copies below stay inside it.
    if (!m_Device.ReadPixels(pixels) || pixels.size() < size_t(fullWidth) * size_t(fullHeight) * 4)
        return false;
    for (int row = 0; row < height; ++row)
    {
        // Rows keep the order ReadPixels gives. On a display 320 wide, left 10 and bottom 2 start
        // the first row at (2 * 320 + 10) * 4 = 2600.
        const unsigned char* from = &pixels[(size_t(bottom + row) * fullWidth + left) * 4];
        uint8_t* to = rgba32 + size_t(row) * width * 4;
        memcpy(to, from, size_t(width) * 4);
        // The framebuffer's alpha is replaced with 255, so the picture is opaque whatever was
        // drawn.
        for (int i = 0; i < width; ++i)
            to[i * 4 + 3] = 255;
    }
    return true;
}
