// Draws one static mesh 1,000 times through its vertex array object, against the same draws with
// vertex array objects off (every draw sets its attributes up). Prints both times and their ratio.
// Usage: bench_GLES2MeshVAO [draws]   (default 1000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "Platform/GL/GLESContext.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "bench/BenchSmoke.h"

namespace
{
// Times the given number of identical draws of 300 indices over 100 vertices. FinishRendering is
// called before the clock is read, so the time it takes counts in both runs that are compared.
double Run(GfxDeviceGLES20& device, GLES2VBO& vbo, const ChannelAssigns& channels, int draws)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < draws; ++i)
        vbo.DrawRange(channels, 0, 300, kPrimitiveTriangles, 0, 100);
    device.FinishRendering();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    int draws = argc > 1 ? atoi(argv[1]) : BenchCount(1000, 2);
    // atoi gives 0 for text that is not a number, so such an argument falls back to 1000 draws
    // just as a negative count does.
    if (draws <= 0)
        draws = 1000;
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (context == nullptr || !context->MakeCurrent())
    {
        fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }
    InitGraphicsCapsGLES20();
    GfxDeviceGLES20 device;
    SetGfxDevice(&device);
    // Four floats make the 16 bytes of one vertex. All of them are zero, so every triangle
    // collapses to a point and covers no pixels: the time is that of issuing draws, not of
    // filling.
    std::vector<float> vertices(100 * 4, 0.0f);
    std::vector<uint16_t> indices(300);
    // Indices run 0 to 99 and start over (index 299 is vertex 99), so none reaches past the 100
    // vertices.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 100);
    VertexUploadInfo data = {};
    data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
    // The colour follows the three position floats at byte 12 and takes the last 4 bytes of the
    // 16-byte stride.
    data.channels[kShaderChannelColor] = ChannelInfo { 0, 12, kChannelFormatColor, 1 };
    data.streams[0].channelMask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    data.streams[0].stride = 16;
    data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
    data.vertexCount = 100;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);

    double times[2] = {};
    for (int vao = 1; vao >= 0; --vao)
    {
        // Set before the buffer is created, so creation, upload, warm-up and timed draws all run
        // under the same setting. The flag also serves as the index into times.
        GetGraphicsCaps().hasVertexArrayObject = vao != 0;
        GLES2VBO* vbo = static_cast<GLES2VBO*>(device.CreateVBO());
        vbo->SetVertexData(data);
        vbo->SetIndexData(IndexUploadInfo { indices.data(), uint32_t(indices.size()), 1 });
        Run(device, *vbo, channels, draws / 10 + 1);   // warm-up
        times[vao] = Run(device, *vbo, channels, draws);
        device.DeleteVBO(vbo);
    }
    printf("%d draws through the mesh's VAO: %.3f ms\n", draws, times[1] * 1000.0);
    printf("%d draws with VAOs off:          %.3f ms\n", draws, times[0] * 1000.0);
    printf("ratio (VAOs off / VAO): %.2f\n", times[1] > 0.0 ? times[0] / times[1] : 0.0);
    SetGfxDevice(nullptr);
    return 0;
}
