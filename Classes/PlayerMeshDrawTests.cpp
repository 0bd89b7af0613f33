// A mesh drawn through its own device buffer on the device the player's start-up makes, into a
// 16 x 16 target, checked by its pixels.
#include "Classes/RecordingPlayer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Shaders/VBO.h"
#include "Platform/GL/GLESFunctions.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <cstring>

TEST(PlayerMeshDraw, AMeshsSubMeshesDrawThroughItsDeviceBuffer)
{
    RecordingPlayerOptions options;
    // The cast to GfxDeviceGLES20 below and the pixel read-back both need the real device.
    options.useRealGfxDevice = true;
    InstallRecordingPlayer(options);
    testing::internal::CaptureStdout();
    const bool started = StartEngine("/b");
    // Ends the capture and drops the start-up's output; it comes before the assertion so that a
    // failed start does not leave stdout captured.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started);
    GfxDeviceGLES20* device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
    ASSERT_NE(nullptr, device);

    const int kSize = 16;
    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // Eight bits a channel let 0 and 255 read back exactly, so the pixel checks need no tolerance.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    // The framebuffer was bound by direct GL calls, which the device did not see, so its cached
    // state is dropped before it sets anything.
    device->InvalidateState();
    device->SetViewport(0, 0, kSize, kSize);
    const float clear[4] = { 0, 0, 0, 0 };
    // Cleared to zero in alpha as well: a pixel that no triangle covers fails the alpha check of
    // 255.
    device->Clear(1, clear, 1.0f, 0);
    // With culling off and the depth test always passing, neither the winding of the triangles nor
    // their depth of 0.5 decides what shows.
    GfxRasterState noCulling;
    noCulling.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(noCulling));
    GfxDepthState noDepth;
    noDepth.depthFunc = kFuncAlways;
    device->SetDepthState(device->CreateDepthState(noDepth));
    device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);

    // Left half: two triangles in sub-mesh 0, blue; right half: a strip in sub-mesh 1, yellow.
    Mesh* mesh = KESTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    Object::AllocateInstanceID(mesh);
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    mesh->ResizeVerticesWithDefaultLayouts(8, channels);
    StrideIterator<Vector3f> position = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> vertexColor = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    // Vertices 0 to 3 go round the left quad, while 4 to 7 zigzag (bottom left, bottom right, top
    // left, top right), the order a strip needs.
    const float xs[8] = { -1, 0, 0, -1, 0, 1, 0, 1 };
    const float ys[8] = { -1, -1, 1, 1, -1, -1, 1, 1 };
    for (int v = 0; v < 8; ++v)
    {
        position[v] = Vector3f(xs[v], ys[v], 0.5f);
        vertexColor[v] = v < 4 ? ColorRGBA32(0, 0, 255, 255) : ColorRGBA32(255, 255, 0, 255);
    }
    // The list gives triangles 0-1-2 and 0-2-3; the strip 4, 5, 6, 7 gives 4-5-6 and 5-6-7.
    const uint16_t indices[10] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 7 };
    mesh->GetIndexBuffer().resize_uninitialized(sizeof(indices));
    memcpy(mesh->GetIndexBuffer().data(), indices, sizeof(indices));
    mesh->GetSubMeshes()[0].indexCount = 6;
    mesh->GetSubMeshes()[0].vertexCount = 4;
    SubMesh strip;
    // An offset in bytes, not indices: the six 16-bit indices of sub-mesh 0 take 6 x 2 = 12.
    strip.firstByte = 12;
    strip.indexCount = 4;
    strip.topology = kPrimitiveTriangleStrip;
    // The strip's indices already count from the mesh's first vertex; this and the count give the
    // range they use, 4 to 7.
    strip.firstVertex = 4;
    strip.vertexCount = 4;
    mesh->GetSubMeshes().push_back(strip);
    // Comes after the vertices, indices and sub-meshes are filled in, as the awake makes the
    // device buffer from them.
    mesh->AwakeAfterLoad(4);

    VBO* vbo = mesh->GetDrawBuffer(channels);
    ASSERT_NE(nullptr, dynamic_cast<GLES2VBO*>(vbo)) << "the awake made the device's own buffer";
    ChannelAssigns assigns;
    assigns.Bind(kShaderChannelVertex, kVertexCompVertex);
    assigns.Bind(kShaderChannelColor, kVertexCompColor);
    device->SetVertexColorsPresent(true);
    for (const SubMesh& sub : mesh->GetSubMeshes())
        vbo->DrawRange(assigns, sub.firstByte, sub.indexCount, GfxPrimitiveType(sub.topology), sub.firstVertex, sub.vertexCount);

    uint8_t rgba[kSize * kSize * 4];
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Row 8, column 3 starts at byte (8 x 16 + 3) x 4 = 524. Columns 3 and 12 lie well inside
    // their halves (0 to 7 and 8 to 15), away from the shared edge.
    const uint8_t* left = rgba + (8 * kSize + 3) * 4;
    const uint8_t* right = rgba + (8 * kSize + 12) * 4;
    EXPECT_TRUE(left[0] == 0 && left[1] == 0 && left[2] == 255 && left[3] == 255) << int(left[0]) << " " << int(left[2]);
    EXPECT_TRUE(right[0] == 255 && right[1] == 255 && right[2] == 0 && right[3] == 255) << int(right[0]) << " " << int(right[2]);

    // The mesh and the GL objects are released while the device is still installed.
    DestroySingleObject(mesh);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    UninstallRecordingPlayer();
}
