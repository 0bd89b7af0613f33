/*
 * Runs the ES 2.0 vertex and index buffer code against a real GL context and checks the GL calls
 * it makes, the buffers it holds and the counts it reports. The fixture installs a device and
 * wraps GL in a recorder; a test clears the recorder just before the step of interest, then reads
 * back the draws or call counts. The tests go from static and dynamic meshes to per-frame chunks,
 * then to immediate-mode batches and shapes. Graphics caps are global state, so they are reset
 * around each test, and a test that overrides a cap does so before building the object meant to
 * obey it.
 */
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles20/StreamingBufferRing.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ImmediateShape.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace PlatformGL;

namespace
{
    // The device over the driver, installed, with every GL call it makes recorded.
    class GLES2BuffersTest : public ::testing::Test
    {
    protected:
        // The order matters: the context has to be current before the caps are queried and the
        // device makes GL objects. The recorder comes last, so the calls made while building the
        // device are not in its list.
        void SetUp() override
        {
            context.reset(GLESContext::Create(kGLESAPI2));
            ASSERT_NE(nullptr, context);
            ASSERT_TRUE(context->MakeCurrent());
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            // Capturing stdout here, and around many draws below, only keeps log text out of the
            // test output; the captured string is dropped.
            testing::internal::CaptureStdout();
            InitGraphicsCapsGLES20();
            device.reset(new GfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            SetGfxDevice(device.get());
            recorder.reset(new GLESCallRecorder(true));
        }
        // The recorder goes first, so cleanup is not recorded. The device is uninstalled before it
        // is destroyed, leaving no global pointer to a dead object, and destroyed while the
        // context is still current, because GL objects can only be deleted then.
        void TearDown() override
        {
            recorder.reset();
            DisableAllVertexAttribs();
            SetGfxDevice(nullptr);
            device.reset();
            ResetDefaultFramebufferGLES20();
            ResetGraphicsCaps();
            GLESContext::ClearCurrent();
        }

        // Positions and colours, interleaved in one stream.
        VertexUploadInfo Layout(uint8_t* bytes, uint32_t vertexCount)
        {
            // Zeroing the whole struct leaves the other channels and streams empty, so a test gets
            // just the two channels set below.
            VertexUploadInfo data = {};
            data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
            // The colour starts at byte 12, after three 4-byte floats, and its single packed value
            // takes 4 bytes, which gives the stride of 16.
            data.channels[kShaderChannelColor] = ChannelInfo { 0, 12, kChannelFormatColor, 1 };
            data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
            data.streams[0].stride = 16;
            // Only the pointer is stored here, so the caller's array must hold at least
            // vertexCount * 16 bytes and outlive the use of this layout.
            data.buffer = bytes;
            data.vertexCount = vertexCount;
            data.bufferSize = vertexCount * 16;
            return data;
        }

        ChannelAssigns PositionAndColor()
        {
            ChannelAssigns channels;
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            channels.Bind(kShaderChannelColor, kVertexCompColor);
            return channels;
        }

        // Returns copies of the draw calls recorded since the last Clear, in call order. The index
        // count is args[1] for glDrawElements, while the vertex count is args[2] for glDrawArrays,
        // so a test reading a count must know which call it got.
        std::vector<RecordedGLCall> Draws() const
        {
            std::vector<RecordedGLCall> draws;
            for (const RecordedGLCall& call : recorder->Calls())
                if (call.name == "glDrawElements" || call.name == "glDrawArrays")
                    draws.push_back(call);
            return draws;
        }

        // Members are destroyed in reverse order, so the context declared first outlives the
        // device and the recorder.
        std::unique_ptr<GLESContext> context;
        std::unique_ptr<GfxDeviceGLES20> device;
        std::unique_ptr<GLESCallRecorder> recorder;
    };

    // Collects both streams, so a test need not know which one a message goes to. Google Test
    // allows one capture per stream at a time, so the action must not start its own.
    std::string CaptureLog(const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    }
}

TEST_F(GLES2BuffersTest, StaticMeshBufferUsageVAOsAndQuads)
{
    std::vector<uint8_t> bytes(16 * 24, 0x3F);
    GLES2VBO* vbo = static_cast<GLES2VBO*>(device->CreateVBO());
    vbo->SetVertexData(Layout(bytes.data(), 24));
    EXPECT_TRUE(vbo->UsesGLVertexBuffer());
    EXPECT_NE(0u, vbo->GetVertexBuffer(0));
    EXPECT_EQ(0u, vbo->GetVertexBuffer(1)) << "one buffer without a dynamic stream";
    EXPECT_EQ(unsigned(GL_STATIC_DRAW), vbo->GetVertexUsage());
    EXPECT_FALSE(vbo->IsUsingSourceVertices());

    const ChannelAssigns channels = PositionAndColor();
    recorder->Clear();
    vbo->DrawRange(channels, 0, 6, kPrimitiveTriangles, 0, 24);
    EXPECT_EQ(0u, Draws().size()) << "no index data: nothing is drawn";

    // The values 0 to 23 in order make six separate quads of four vertices each.
    std::vector<uint16_t> quads(24);
    for (size_t i = 0; i < quads.size(); ++i)
        quads[i] = uint16_t(i);
    vbo->SetIndexData(IndexUploadInfo { quads.data(), uint32_t(quads.size()), 1u << kPrimitiveQuads });
    // The OR is done on an unsigned 32-bit value before widening, so on a 64-bit target the upper
    // half stays zero. A buffer named 5, for example, gives 0xC0000005, which is above the limit
    // 0x3FFFFFFF.
    const uintptr_t key = uintptr_t(uint32_t(vbo->GetIndexBuffer()) | 0xC0000000u);
    EXPECT_GT(key, uintptr_t(0xFFFFFFFFu) >> 2) << "buffer keys carry the two top bits without sign extension";
    const size_t gpuBefore = GetRegisteredGpuMemory();
    device->ResetFrameStats();
    recorder->Clear();
    testing::internal::CaptureStdout();
    vbo->DrawRange(channels, 0, 24, kPrimitiveQuads, 0, 24);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, Draws().size());
    // ES 2.0 has no quad primitive, so each quad is drawn as two triangles: 24 indices / 4 = 6
    // quads, 6 * 6 = 36 indices, 12 triangles.
    EXPECT_EQ(GLenum(GL_TRIANGLES), GLenum(Draws()[0].args[0]));
    EXPECT_EQ(36.0, Draws()[0].args[1]) << "6 quads become 36 indices";
    EXPECT_EQ(12, device->GetFrameStats().counters.triangles);
    EXPECT_EQ(1, device->GetFrameStats().counters.calls);
    EXPECT_EQ(1, vbo->GetVAOCount()) << "the draw made the VAO of its channel mask";
    EXPECT_GE(GetRegisteredGpuMemory(), gpuBefore);

    // The same channels and index source as before, so the draw should find the existing vertex
    // array object instead of setting up attributes again.
    recorder->Clear();
    vbo->DrawRange(channels, 0, 24, kPrimitiveQuads, 0, 24);
    EXPECT_EQ(1, vbo->GetVAOCount());
    EXPECT_EQ(0, recorder->Count("glVertexAttribPointer")) << "the recorded VAO holds the attributes";
    EXPECT_EQ(0, recorder->Count("glGenVertexArraysOES"));

    // Same size refills, larger re-creates the storage.
    recorder->Clear();
    vbo->SetVertexData(Layout(bytes.data(), 24));
    EXPECT_EQ(1, recorder->Count("glBufferSubData"));
    EXPECT_EQ(0, vbo->GetVAOCount()) << "new vertex data forgets the VAOs";
    // Resizing may move the array, so the layout below is built again from the new address. 30
    // vertices need 480 bytes against the 384 allocated before.
    bytes.resize(16 * 30);
    recorder->Clear();
    vbo->SetVertexData(Layout(bytes.data(), 30));
    EXPECT_EQ(1, recorder->Count("glBufferData"));

    device->DeleteVBO(vbo);
}

TEST_F(GLES2BuffersTest, DynamicStreamsRotateAndClientArraysUnderTheCapsOverride)
{
    std::vector<uint8_t> bytes(16 * 65, 0);
    GLES2VBO* vbo = static_cast<GLES2VBO*>(device->CreateVBO());
    // The mode is set before the data, as the upload is where the number of buffers and the usage
    // hint checked below are settled.
    vbo->SetStreamMode(0, kStreamModeDynamic);
    vbo->SetVertexData(Layout(bytes.data(), 64));
    EXPECT_NE(0u, vbo->GetVertexBuffer(2)) << "three buffers with a dynamic stream";
    EXPECT_EQ(unsigned(GL_STREAM_DRAW), vbo->GetVertexUsage());
    std::vector<int> order;
    // Mapping moves on from buffer 0, the one filled by the upload, so the first map gives 1. Four
    // rounds are enough to show the wrap from 2 to 0 and the step after it.
    for (int i = 0; i < 4; ++i)
    {
        VertexStreamData out = {};
        ASSERT_TRUE(vbo->MapStream(out, 0));
        order.push_back(vbo->GetCurrentBufferIndex());
        vbo->UnmapStream(0);
    }
    EXPECT_EQ((std::vector<int> { 1, 2, 0, 1 }), order);
    EXPECT_FALSE(vbo->UsesVAO()) << "a mapped dynamic buffer never uses a VAO again";
    device->DeleteVBO(vbo);

    // The GPUs that draw small dynamic data from client memory.
    GetGraphicsCaps().useClientArraysForDynamic = true;
    // Created after the cap is changed, so that the override holds for its whole life. The two
    // uploads below sit on either side of the size limit: 64 * 16 bytes stays in client memory,
    // one vertex more gets GL buffers.
    GLES2VBO* small = static_cast<GLES2VBO*>(device->CreateVBO());
    small->SetStreamMode(0, kStreamModeDynamic);
    small->SetVertexData(Layout(bytes.data(), 64));   // 1,024 bytes
    EXPECT_FALSE(small->UsesGLVertexBuffer());
    small->SetVertexData(Layout(bytes.data(), 65));   // 1,040 bytes
    EXPECT_TRUE(small->UsesGLVertexBuffer());
    EXPECT_NE(0u, small->GetVertexBuffer(2));

    // 513 indices are one more than the count that stays in client memory. The larger list goes
    // first, so the smaller one also shows that an existing index buffer is given up when the data
    // shrinks.
    std::vector<uint16_t> indices(513, 0);
    small->SetIndicesDynamic(true);
    small->SetIndexData(IndexUploadInfo { indices.data(), 513, 1 });
    EXPECT_NE(0u, small->GetIndexBuffer());
    EXPECT_EQ(unsigned(GL_STREAM_DRAW), small->GetIndexUsage());
    small->SetIndexData(IndexUploadInfo { indices.data(), 512, 1 });
    EXPECT_EQ(0u, small->GetIndexBuffer()) << "512 dynamic indices stay in client memory";
    EXPECT_TRUE(small->IsUsingSourceIndices());

    // Client-memory quads: converted into a temporary list and drawn from it.
    std::vector<uint16_t> quads = { 0, 1, 2, 3 };
    small->SetIndicesDynamic(false);
    small->SetIndexData(IndexUploadInfo { quads.data(), 4, 1u << kPrimitiveQuads });
    recorder->Clear();
    testing::internal::CaptureStdout();
    small->DrawRange(PositionAndColor(), 0, 4, kPrimitiveQuads, 0, 4);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, Draws().size());
    EXPECT_EQ(6.0, Draws()[0].args[1]);
    device->DeleteVBO(small);
}

TEST_F(GLES2BuffersTest, AnUndrawableChannelFormatIsReportedAndTheDrawGoesOn)
{
    std::vector<uint8_t> bytes(16 * 3, 0);
    GLES2VBO* vbo = static_cast<GLES2VBO*>(device->CreateVBO());
    VertexUploadInfo data = Layout(bytes.data(), 3);
    // Only the colour format is spoiled; the position channel stays valid, so there is still
    // something to draw.
    data.channels[kShaderChannelColor].format = 9;
    vbo->SetVertexData(data);
    const uint16_t triangle[3] = { 0, 1, 2 };
    vbo->SetIndexData(IndexUploadInfo { triangle, 3, 1 });
    recorder->Clear();
    const std::string log = CaptureLog([&] { vbo->DrawRange(PositionAndColor(), 0, 3, kPrimitiveTriangles, 0, 3); });
    EXPECT_NE(std::string::npos, log.find("Vertex channel has invalid type for GLES")) << log;
    EXPECT_EQ(1u, Draws().size());
    device->DeleteVBO(vbo);
}

TEST_F(GLES2BuffersTest, DynamicChunksRingsAndLimits)
{
    DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(device->GetDynamicVBO());
    // A fatal check, because the lines below dereference the rings.
    ASSERT_NE(nullptr, dynamic.GetRing(0));
    EXPECT_EQ(32, dynamic.GetRing(0)->GetCount());
    EXPECT_EQ(8096u, dynamic.GetRing(0)->GetBufferSize(0));
    EXPECT_EQ(32768u, dynamic.GetRing(1)->GetBufferSize(0));
    EXPECT_EQ(16, dynamic.GetRing(2)->GetCount());
    EXPECT_EQ(4096u, dynamic.GetRing(2)->GetBufferSize(0));
    EXPECT_EQ(16384u, dynamic.GetRing(3)->GetBufferSize(0));

    // On fresh rings: up to 16,192 bytes of vertices take the small ring, indices the large one.
    struct Choice { unsigned target; uint32_t bytes; int ring; };
    // 10,240 bytes exceed the 8,096 of the small ring's first buffer but not the 16,192 limit, so
    // ring 0 still takes them; 16,384 is past it and goes to ring 1. The 1,024 index bytes would
    // fit ring 2, yet go to ring 3.
    for (const Choice& c : { Choice { GL_ARRAY_BUFFER, 10240, 0 }, Choice { GL_ARRAY_BUFFER, 16384, 1 },
             Choice { GL_ELEMENT_ARRAY_BUFFER, 1024, 3 } })
    {
        const int before = dynamic.GetRing(c.ring)->GetNextPosition();
        ASSERT_NE(nullptr, dynamic.AcquireStreamingMemory(c.target, c.bytes, false));
        EXPECT_NE(0u, dynamic.CommitStreamingMemory(0, false));
        // The position wraps at the ring's count, so the expected value is taken modulo it: in a
        // ring of 32, position 31 is followed by 0.
        EXPECT_EQ((before + 1) % dynamic.GetRing(c.ring)->GetCount(), dynamic.GetRing(c.ring)->GetNextPosition()) << c.bytes;
    }

    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    void* vertices = nullptr;
    void* indices = nullptr;
    // A chunk is lent by AcquireChunk, handed back by SubmitChunk with the counts really used, and
    // only then drawn. The counts given here are room to write in, not what will be drawn.
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 3, 3, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_EQ(16u, dynamic.GetLastChunkStride());
    EXPECT_EQ(dynamic.GetRing(0), dynamic.GetChunkVertexRing());
    EXPECT_EQ(dynamic.GetRing(3), dynamic.GetChunkIndexRing());
    // Room for three indices was reserved but none is reported as written.
    dynamic.SubmitChunk(3, 0);
    recorder->Clear();
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_EQ(0u, Draws().size()) << "indexed triangles released with no indices draw nothing";

    ASSERT_TRUE(dynamic.AcquireChunk(mask, 3, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(nullptr, indices);
    dynamic.SubmitChunk(3, 0);
    testing::internal::CaptureStdout();
    dynamic.DrawChunk(PositionAndColor());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, Draws().size()) << "a strip without indices still draws";
    EXPECT_EQ("glDrawArrays", Draws()[0].name);

    // Quad chunks ask for no indices of their own: the draw takes them from a quad index buffer
    // shared between chunks, which must exist afterwards.
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 8, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
    dynamic.SubmitChunk(8, 0);
    device->ResetFrameStats();
    recorder->Clear();
    dynamic.DrawChunk(PositionAndColor());
    ASSERT_EQ(1u, Draws().size());
    EXPECT_EQ(12.0, Draws()[0].args[1]) << "8 quad vertices draw 12 indices";
    EXPECT_EQ(4, device->GetFrameStats().counters.triangles);
    EXPECT_NE(0u, dynamic.GetQuadIndexBuffer());

    // Chunks the quad index buffer or 16-bit indices cannot reach are refused.
    struct Refused { int mode; uint32_t vertices; };
    // 16381 * 4 is 65,524 vertices, still within reach of 16-bit indices, so this one is refused
    // by the quad limit of 16,380. The second case has no quads and is refused by its vertex count
    // alone.
    for (const Refused& r : { Refused { DynamicVBO::kDrawQuads, 16381 * 4 }, Refused { DynamicVBO::kDrawIndexedTriangles, 65536 } })
    {
        // Both pointers start as non-null junk, so the null checks below prove that a refusal
        // clears them.
        vertices = indices = reinterpret_cast<void*>(1);
        const std::string log = CaptureLog([&] { EXPECT_FALSE(dynamic.AcquireChunk(mask, r.vertices, 3, r.mode, &vertices, &indices)); });
        EXPECT_EQ(nullptr, vertices);
        EXPECT_EQ(nullptr, indices);
        EXPECT_FALSE(dynamic.IsChunkLent());
    }
    // The largest quad chunk that is accepted, 65,520 vertices. Submitting it with zero counts
    // ends the loan without anything to draw.
    EXPECT_TRUE(dynamic.AcquireChunk(mask, 16380 * 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
    dynamic.SubmitChunk(0, 0);

    // Recreating the buffers drops the quad index buffer, leaving its name at 0; it comes back
    // with the next quad chunk that is drawn.
    dynamic.RecreateDeviceBuffers();
    EXPECT_EQ(0u, dynamic.GetQuadIndexBuffer());
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
    dynamic.SubmitChunk(4, 0);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_NE(0u, dynamic.GetQuadIndexBuffer()) << "made again from the kept list";
}

TEST_F(GLES2BuffersTest, ClientMemoryChunksUnderTheCapsOverride)
{
    GetGraphicsCaps().useClientArraysForDynamic = true;
    // A separate object is needed, because the device's own one was built before the override and
    // already has its rings. Being local, it is destroyed before TearDown, while the context is
    // current.
    DynamicGLES2VBO dynamic;
    EXPECT_EQ(nullptr, dynamic.GetRing(0));
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 100, 6, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    ASSERT_NE(nullptr, vertices);
    ASSERT_NE(nullptr, indices);
    // A position and a normal of three floats each make 24 bytes per vertex, and the six indices
    // below take 12 bytes.
    memset(vertices, 0, 100 * 24);
    static_cast<uint16_t*>(indices)[0] = 0;
    memset(indices, 0, 12);
    // Fewer vertices and indices are submitted than were reserved: 3 of 100 and 3 of 6.
    dynamic.SubmitChunk(3, 3);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    // The chunk holds no colours, yet the shader side asks for them; the draw must still go
    // through.
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    recorder->Clear();
    testing::internal::CaptureStdout();
    dynamic.DrawChunk(channels);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(1u, Draws().size());
    EXPECT_EQ(0, recorder->Count("glBufferSubData")) << "no GL buffer for client memory";
    EXPECT_EQ(nullptr, dynamic.AcquireStreamingMemory(0x1234, 16, false)) << "another target has no client block";
    // Nothing was lent by the failed request, so there is nothing to commit and the result is 0.
    EXPECT_EQ(0u, dynamic.CommitStreamingMemory(0, false));
}

TEST_F(GLES2BuffersTest, ImmediateModeBatchesAndShapes)
{
    struct Case { GfxPrimitiveType type; int vertices; std::vector<double> drawn; };
    // Long batches are split at whole primitives. 2,048 triangle vertices give 2,046, which is 682
    // triangles, and the 2 left over go out in a second call that forms no triangle. For quads,
    // 2,044 vertices are 511 quads and 511 * 6 = 3,066 indices; the last 12 vertices give 18. The
    // line strip is expected to issue no draw.
    const Case cases[] = {
        { kPrimitiveTriangles, 2048, { 2046, 2 } },
        { kPrimitiveQuads, 4100, { 3066, 3066, 18 } },   // 2044, 2044 and 12 vertices as indices
        { kPrimitiveLineStrip, 10, {} },
    };
    for (const Case& c : cases)
    {
        recorder->Clear();
        testing::internal::CaptureStdout();
        device->ImmediateBegin(c.type);
        for (int i = 0; i < c.vertices; ++i)
            device->ImmediateVertex(float(i % 7), 0.0f, 0.0f);
        device->ImmediateEnd();
        testing::internal::GetCapturedStdout();
        std::vector<double> drawn;
        for (const RecordedGLCall& call : Draws())
            drawn.push_back(call.args[call.name == "glDrawArrays" ? 2 : 1]);
        EXPECT_EQ(c.drawn, drawn) << c.type;
    }
    recorder->Clear();
    device->ImmediateBegin(kPrimitiveTriangles);
    device->ImmediateEnd();
    EXPECT_EQ(0u, recorder->Calls().size()) << "an empty batch makes no GL call";

    // After a mesh without colours, an immediate batch still draws its own vertex colours.
    device->SetVertexColorsPresent(false);
    testing::internal::CaptureStdout();
    device->ImmediateBegin(kPrimitiveTriangles);
    device->ImmediateColor(1, 0, 0, 1);
    for (int i = 0; i < 3; ++i)
        device->ImmediateVertex(float(i), 0.0f, 0.0f);
    device->ImmediateEnd();
    testing::internal::GetCapturedStdout();
    // The state is read after the batch has ended, so it shows what the batch left behind rather
    // than the missing colours set before it.
    FixedFunctionStateGLES20 key;
    device->FillFixedFunctionState(key);
    EXPECT_FALSE(key.useUniformColor) << "the fixed-function program reads the immediate colours";

    const std::string log = CaptureLog([&] { DrawImmediateShape(*device, 0, 0, 0, 1, 7); });
    EXPECT_NE(std::string::npos, log.find("Unknown ImmediateShape")) << log;
    // The counters restart after the unknown shape, so they cover just the cube and the sphere.
    device->ResetFrameStats();
    testing::internal::CaptureStdout();
    DrawImmediateShape(*device, 0, 0, 0, 1, kImmediateShapeCube);
    DrawImmediateShape(*device, 0, 0, 0, 2, kImmediateShapeSphere);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(2, device->GetFrameStats().counters.calls);
    // The sphere is drawn as a dodecahedron: 12 pentagons of 3 triangles make 36 triangles and,
    // with no vertices shared, 108 vertices. The cube adds 6 * 4 = 24 vertices and 12 triangles.
    EXPECT_EQ(12 + 36, device->GetFrameStats().counters.triangles) << "a cube of six quads, a dodecahedron of 36 triangles";
    EXPECT_EQ(24 + 108, device->GetFrameStats().counters.vertices);
}
