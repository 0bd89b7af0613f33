/*
 * Checks uploads and readbacks against a real GL context, so what counts is the pixels GL ends up
 * with. The fixture creates context, caps, device and a textured-quad program; Sample draws one GL
 * level into a renderbuffer of the same size and returns its texels. Upload tests compare those
 * texels, the GL error state and the memory records, while readback tests bind framebuffers of
 * their own and look at the bytes of the destination. The tests use raw GL next to the device, so
 * they call InvalidateState before the device goes on, and they change the global caps, which are
 * reset between tests.
 */
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TextureUploadGLES20.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/MemoryManager.h"

using namespace PlatformGL;

namespace
{
    // Level selection of the ES 3 context Mesa gives.
    const GLenum kTextureBaseLevel = 0x813C, kTextureMaxLevel = 0x813D;

    // Maps clip positions -1 to 1 onto texture coordinates 0 to 1. With a viewport of the level's
    // size each fragment lands on the centre of one texel, and the first row read back is the
    // first row uploaded.
    const char* kVertex =
        "attribute vec2 pos;\n"
        "varying highp vec2 uv;\n"
        "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n";
    const char* kFragment =
        "uniform sampler2D tex;\n"
        "varying highp vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(tex, uv); }\n";

    // A real device on Mesa; uploads are checked by drawing each level 1:1 and reading it back.
    class TextureUploadTest : public ::testing::Test
    {
    protected:
        // The order matters: the context must be current before the device is made and before any
        // shader call. Stdout is captured only to keep the device's start-up output out of the
        // test log.
        void SetUp() override
        {
            m_Context.reset(GLESContext::Create(kGLESAPI2));
            ASSERT_NE(nullptr, m_Context);
            ASSERT_TRUE(m_Context->MakeCurrent());
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            testing::internal::CaptureStdout();
            m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            ASSERT_NE(nullptr, m_Device);
            SetGfxDevice(m_Device);
            m_Program = glCreateProgram();
            glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, kVertex));
            glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, kFragment));
            // Takes effect at the next link, so it stands before glLinkProgram; Sample relies on
            // location 0.
            glBindAttribLocation(m_Program, 0, "pos");
            glLinkProgram(m_Program);
        }
        // The program and the device go while the context is still current. The caps are reset
        // because tests lower maxTextureSize or switch formats off, which would otherwise reach
        // the next test.
        void TearDown() override
        {
            glDeleteProgram(m_Program);
            SetGfxDevice(nullptr);
            KESTO_DELETE(m_Device, kMemGfxDevice);
            ResetDefaultFramebufferGLES20();
            ResetGraphicsCaps();
            ResetGLExtensionCache();
            GLESContext::ClearCurrent();
        }
        static GLuint Compile(GLenum type, const char* source)
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            return shader;
        }
        // Gives 0 when the id has no GL name; GL never hands out 0 as a texture name, so the two
        // cannot be confused.
        GLuint Name(TextureID id) const
        {
            uintptr_t name = 0;
            return GetTextureIDMap().find(id, name) ? GLuint(name) : 0;
        }
        // The RGBA8 texels of one GL level of a 2D texture, rows in texture order.
        std::vector<uint8_t> Sample(TextureID id, int level, int width, int height)
        {
            std::vector<uint8_t> out(size_t(width) * size_t(height) * 4, 0);
            GLuint color = 0, fbo = 0;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, Name(id));
            // Base and maximum level are both set to the wanted one, so sampling can use no other
            // level and the texture counts as complete even when the rest of its chain is missing.
            // The settings stay on the texture; the next call of Sample sets them anew.
            glTexParameteri(GL_TEXTURE_2D, kTextureBaseLevel, level);
            glTexParameteri(GL_TEXTURE_2D, kTextureMaxLevel, level);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            // A target of exactly the level's size, so the result does not depend on how large the
            // context's own surface is.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            glViewport(0, 0, width, height);
            glDisable(GL_BLEND);
            glUseProgram(m_Program);
            glUniform1i(glGetUniformLocation(m_Program, "tex"), 0);
            const float quad[8] = { -1, -1, 1, -1, -1, 1, 1, 1 };
            // With no buffer bound the pointer below is a client memory address; with one bound GL
            // would take it as an offset into that buffer.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &color);
            // The calls above changed bindings, program and viewport without the device knowing.
            // BindTextureForUpload skips a bind its cache says is done, so a stale cache could
            // send the next upload to the wrong texture.
            m_Device->InvalidateState();
            return out;
        }
        // A chain whose level L is filled with the byte value 10 + L in every channel.
        static std::vector<uint8_t> LevelColouredChain(int size, int format, int levels)
        {
            // The value tells which source level a texel came from: 1024 with 11 levels runs from
            // 10 at level 0 to 20 at the 1 x 1 level, so a wrong offset or level number shows as a
            // wrong value.
            std::vector<uint8_t> data(size_t(CalculateMipMapsSize(size, size, format, levels)));
            int64_t offset = 0;
            for (int level = 0; level < levels; ++level)
            {
                // The shift reaches 0 once the level passes the size's highest bit, and the size
                // is then held at 1. For powers of two this gives the same sizes as the halving in
                // the upload.
                const int s = size >> level > 0 ? size >> level : 1;
                const int64_t bytes = CalculateImageSize(s, s, format);
                memset(data.data() + offset, 10 + level, size_t(bytes));
                offset += bytes;
            }
            return data;
        }

        std::unique_ptr<GLESContext> m_Context;
        GfxDeviceGLES20* m_Device = nullptr;
        GLuint m_Program = 0;
    };

    // An 8 x 8 framebuffer of one colour renderbuffer cleared red, bound for reading.
    void BindRedFramebuffer(GLuint& color, GLuint& fbo)
    {
        // Leaves both objects bound; the caller deletes them, binds framebuffer 0 again and
        // invalidates the device's state.
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 8, 8);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// Needs no context, since table, sizes and choice depend only on the format and the caps. That
// lets the test decide by itself which formats count as supported.
TEST(TextureUploadFormat, TableFallbacksAndCompressedSizes)
{
    EXPECT_EQ(GL_BGRA_EXT, GetTextureUploadFormatGLES20(kTexFormatBGRA32).glFormat);
    EXPECT_EQ(-1, GetTextureUploadFormatGLES20(kTexFormatARGB32).glFormat);
    EXPECT_EQ(kTexFormatRGBA32, GetTextureUploadFormatGLES20(kTexFormatARGB32).fallback);
    EXPECT_EQ(kTexFormatRGB24, GetTextureUploadFormatGLES20(kTexFormatBGR24).fallback);
    // Sizes below the PVRTC minimum: 2 x 2 at 4 bits is stored as 8 x 8, so 8 * 4 * 8 = 256 bits
    // or 32 bytes. The next line has 1 x 1 at 2 bits stored as 16 x 8, which is 32 bytes again.
    EXPECT_EQ(32, GetCompressedUploadLevelSize(kTexFormatPVRTC_RGB4, 2, 2));
    EXPECT_EQ(32, GetCompressedUploadLevelSize(kTexFormatPVRTC_RGBA2, 1, 1));
    EXPECT_EQ(16, GetCompressedUploadLevelSize(kTexFormatDXT5, 3, 3));
    EXPECT_EQ(0, GetCompressedUploadLevelSize(kTexFormatRGBA32, 4, 4));

    ResetGraphicsCaps();
    GraphicsCaps& caps = GetGraphicsCaps();
    // Starts from a device that supports nothing, then grants RGBA32 only, so each other format
    // has to take its fallback.
    memset(caps.textureFormatSupported, 0, sizeof(caps.textureFormatSupported));
    caps.textureFormatSupported[kTexFormatRGBA32] = true;
    struct Case
    {
        int format, upload;
        bool compressed, decompress;
        const char* warning;
    };
    const Case cases[] = {
        { kTexFormatRGBA32, kTexFormatRGBA32, false, false, "" },
        { kTexFormatARGB32, kTexFormatRGBA32, false, false, "" },
        { kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, false, true,
            "WARNING: PVRTC texture format is not supported, decompressing texture\n" },
        { kTexFormatDXT1, kTexFormatRGBA32, false, true,
            "WARNING: DXT texture format is not supported, decompressing texture\n" },
        { kTexFormatETC_RGB4, kTexFormatRGBA32, false, true,
            "WARNING: ETC texture format is not supported, decompressing texture\n" },
        { kTexFormatATC_RGBA8, kTexFormatRGBA32, false, true,
            "WARNING: ATC texture format is not supported, decompressing texture\n" },
        { kTexFormatETC2_RGB, kTexFormatRGBA32, false, true, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Both start as true, so a flag that ChooseUploadFormat forgot to write would fail the
        // cases that expect false.
        bool compressed = true, decompress = true;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.upload, ChooseUploadFormat(c.format, compressed, decompress));
        EXPECT_EQ(c.warning, testing::internal::GetCapturedStdout());
        EXPECT_EQ(c.compressed, compressed);
        EXPECT_EQ(c.decompress, decompress);
    }
    // The same format as a supported one: its blocks go up as they are. The flags start at the
    // opposite of what is expected, so both must be written.
    caps.textureFormatSupported[kTexFormatDXT5] = true;
    bool compressed = false, decompress = true;
    EXPECT_EQ(kTexFormatDXT5, ChooseUploadFormat(kTexFormatDXT5, compressed, decompress));
    EXPECT_TRUE(compressed);
    EXPECT_FALSE(decompress);
    ResetGraphicsCaps();
}

// With 11 levels and a skip of 1, source levels 1 to 10 become GL levels 0 to 9. The record is
// still compared with the whole chain's size, skipped level included.
TEST_F(TextureUploadTest, SkippedLevelsMoveDownAndTheRecordHoldsEveryLevel)
{
    const TextureID id = m_Device->CreateTextureID();
    const std::vector<uint8_t> chain = LevelColouredChain(1024, kTexFormatRGBA32, 11);
    m_Device->UploadTexture2D(id, kTexDim2D, chain.data(), int(chain.size()), 1024, 1024, kTexFormatRGBA32, 11, 1, 1,
        0, 0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_EQ(long(chain.size()), GetExternalAllocationSize(id));
    EXPECT_EQ(11, Sample(id, 0, 512, 512)[0]) << "GL level 0 is source level 1";
    EXPECT_EQ(20, Sample(id, 9, 1, 1)[0]) << "GL level 9 is source level 10";

    // Levels above the maximum texture size are dropped.
    GetGraphicsCaps().maxTextureSize = 32;
    // The 64 x 64 level is over the lowered limit, so the 32 x 32 level, filled with 11, becomes
    // GL level 0. The same id is used again to show that the second record takes the place of the
    // first instead of adding to it.
    const std::vector<uint8_t> small = LevelColouredChain(64, kTexFormatRGBA32, 7);
    m_Device->UploadTexture2D(id, kTexDim2D, small.data(), int(small.size()), 64, 64, kTexFormatRGBA32, 7, 1, 0, 0, 0);
    EXPECT_EQ(long(small.size()), GetExternalAllocationSize(id)) << "the old record is replaced";
    EXPECT_EQ(11, Sample(id, 0, 32, 32)[0]);

    LogCapture log;
    // The wrong dimension is refused before anything else is done; only the logged message shows
    // it.
    m_Device->UploadTexture2D(id, kTexDim3D, small.data(), int(small.size()), 64, 64, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 3)"));
    m_Device->DeleteTexture(id);
    // -1 means that no record is left, so deleting the texture has to remove it.
    EXPECT_EQ(-1, GetExternalAllocationSize(id));
}

TEST_F(TextureUploadTest, ConvertedAndNativeFormatsSampleAsTheirColours)
{
    struct Case
    {
        const char* name;
        int format;
        std::vector<uint8_t> pixel;
    };
    // The bytes differ in order but all mean red 200, green 100, blue 50. ARGB32 begins with its
    // alpha of 40, BGRA32 with its blue of 50. Three different values make any swap of channels
    // visible.
    const Case cases[] = {
        { "ARGB32 is blitted into RGBA32", kTexFormatARGB32, { 40, 200, 100, 50 } },
        { "BGRA32 uploads as GL_BGRA_EXT", kTexFormatBGRA32, { 50, 100, 200, 40 } },
        { "RGB24", kTexFormatRGB24, { 200, 100, 50 } },
        { "RGBA32", kTexFormatRGBA32, { 200, 100, 50, 40 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data;
        for (int i = 0; i < 4 * 4; ++i)
            data.insert(data.end(), c.pixel.begin(), c.pixel.end());
        const TextureID id = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(id, kTexDim2D, data.data(), int(data.size()), 4, 4, c.format, 1, 1, 0, 0, 0);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        const std::vector<uint8_t> texels = Sample(id, 0, 4, 4);
        EXPECT_EQ(200, texels[0]);
        EXPECT_EQ(100, texels[1]);
        EXPECT_EQ(50, texels[2]);
        m_Device->DeleteTexture(id);
    }
}

// Uploads the same DXT5 chain twice, once for the driver to decode and once for the software
// decoder, and expects equal texels. Formats the driver cannot decode are compared with the
// decoder's direct output or, where there is no decoder, with the rule of one opaque colour.
TEST_F(TextureUploadTest, UnsupportedCompressedFormatsAreDecodedLevelByLevel)
{
    // DXT5 decoded in software gives what the driver decodes itself: no channel swap.
    uint8_t block[16] = { 255, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0 };
    std::vector<uint8_t> chain;
    for (int level = 0; level < 3; ++level)   // 4 x 4, 2 x 2, 1 x 1: one block each
        chain.insert(chain.end(), block, block + 16);
    const TextureID native = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(native, kTexDim2D, chain.data(), int(chain.size()), 4, 4, kTexFormatDXT5, 3, 1, 0, 0, 0);
    // Switched off only after the native upload. The driver can still take DXT5; the upload code
    // now believes it cannot and decompresses every level.
    GetGraphicsCaps().textureFormatSupported[kTexFormatDXT5] = false;
    const TextureID decoded = m_Device->CreateTextureID();
    testing::internal::CaptureStdout();
    m_Device->UploadTexture2D(decoded, kTexDim2D, chain.data(), int(chain.size()), 4, 4, kTexFormatDXT5, 3, 1, 0, 0, 0);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, console.find("WARNING: DXT texture format is not supported, decompressing texture\n"));
    EXPECT_EQ(std::string::npos, console.find("swapping DXT channels"));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_EQ(Sample(native, 0, 4, 4), Sample(decoded, 0, 4, 4));
    // Levels below 4 x 4 keep their rows: every texel of the 2 x 2 level is the block's red.
    const std::vector<uint8_t> small = Sample(decoded, 1, 2, 2);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(255, small[i * 4]) << i;
        EXPECT_EQ(0, small[i * 4 + 1]) << i;
        EXPECT_EQ(255, small[i * 4 + 3]) << i;
    }

    // PVRTC is never supported here; ATC has no decoder and gets one defined opaque colour.
    struct Case
    {
        int format;
        const char* warning;
    };
    for (const Case& c : { Case { kTexFormatPVRTC_RGBA4, "PVRTC" }, Case { kTexFormatATC_RGBA8, "ATC" } })
    {
        SCOPED_TRACE(c.warning);
        // Any bytes will do, as the expected texels are worked out from the same data and not
        // written down by hand.
        std::vector<uint8_t> data(size_t(CalculateImageSize(8, 8, c.format)), 0x33);
        const TextureID id = m_Device->CreateTextureID();
        LogCapture log;
        testing::internal::CaptureStdout();
        m_Device->UploadTexture2D(id, kTexDim2D, data.data(), int(data.size()), 8, 8, c.format, 1, 1, 0, 0, 0);
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(c.warning));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        const std::vector<uint8_t> texels = Sample(id, 0, 8, 8);
        if (c.format == kTexFormatATC_RGBA8)
        {
            // One message for the upload, which also goes through without a GL error: the level is
            // filled, not left out.
            EXPECT_EQ(1, log.Count("cannot be decompressed"));
            for (size_t i = 0; i < texels.size(); i += 4)
                ASSERT_EQ(255, texels[i + 3]);
            // Compares the red of the first texel with the red of the last one.
            EXPECT_EQ(texels[0], texels[texels.size() - 4]);
        }
        else
        {
            // Decodes the same block data without GL in between, tightly packed at 4 bytes a
            // texel, so it can be compared with Sample's result as it is.
            std::vector<uint8_t> expected(8 * 8 * 4);
            ASSERT_TRUE(DecompressNativeTextureFormatTight(c.format, 8, 8, 0, data.data(), data.size(), expected.data()));
            EXPECT_EQ(expected, texels);
        }
        m_Device->DeleteTexture(id);
    }
    m_Device->DeleteTexture(native);
    m_Device->DeleteTexture(decoded);
}

// Covers the two uploads that work on part of a texture or on six faces. The base texture is all
// zero, so each texel that is not zero must come from the patch.
TEST_F(TextureUploadTest, SubImagesAndCubeFaces)
{
    const TextureID id = m_Device->CreateTextureID();
    std::vector<uint8_t> base(8 * 8 * 4, 0);
    m_Device->UploadTexture2D(id, kTexDim2D, base.data(), int(base.size()), 8, 8, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    // ARGB32 rectangle converted on the way.
    std::vector<uint8_t> patch;
    for (int i = 0; i < 4; ++i)
        patch.insert(patch.end(), { 255, 9, 8, 7 });
    // A 2 x 2 patch at x 2, y 3. Its bytes are A 255, R 9, G 8, B 7, so texel (2, 3), at byte (3 *
    // 8 + 2) * 4 = 104, must have red 9 and alpha 255. The texel one row below in index, (2, 2),
    // must stay zero.
    m_Device->UploadTextureSubData2D(id, patch.data(), int(patch.size()), 0, 2, 3, 2, 2, kTexFormatARGB32, 0);
    const std::vector<uint8_t> texels = Sample(id, 0, 8, 8);
    EXPECT_EQ(9, texels[(3 * 8 + 2) * 4]);
    EXPECT_EQ(255, texels[(3 * 8 + 2) * 4 + 3]);
    EXPECT_EQ(0, texels[(2 * 8 + 2) * 4]);
    // A texture without a GL name is left alone.
    const TextureID unnamed = m_Device->CreateTextureID();
    // CreateTextureID gives an id but no GL name yet. UploadTexture2D would create one; the
    // partial upload must not.
    m_Device->UploadTextureSubData2D(unnamed, patch.data(), int(patch.size()), 0, 0, 0, 2, 2, kTexFormatARGB32, 0);
    EXPECT_EQ(0u, Name(unnamed));

    const TextureID cube = m_Device->CreateTextureID();
    // Levels of 4 x 4, 2 x 2 and 1 x 1 take 64 + 16 + 4 = 84 bytes a face. With no padding between
    // faces the record must be 6 * 84 = 504 bytes, the size of the whole array.
    const int faceBytes = int(CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 3));
    std::vector<uint8_t> faces(size_t(faceBytes) * 6, 0x44);
    m_Device->UploadTextureCube(cube, faces.data(), int(faces.size()), faceBytes, 4, kTexFormatRGBA32, 3, 1, 0);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_EQ(long(faces.size()), GetExternalAllocationSize(cube));
    m_Device->DeleteTexture(cube);
    m_Device->DeleteTexture(id);
}

// Reads from a framebuffer that is red throughout into an image of zeros, so every red pixel marks
// a place that was written.
TEST_F(TextureUploadTest, ReadbackClipsTheDestinationToTheImage)
{
    GLuint color = 0, fbo = 0;
    BindRedFramebuffer(color, fbo);

    struct Case
    {
        const char* name;
        int format, width, destX, destY;
        bool result;
        int firstWritten; // pixel index of the first written pixel, -1 for none
    };
    // An index counts pixels of the 4-wide image: destY 1 gives 1 * 4 + 0 = 4. A request for 4
    // columns at destX 1 is cut to 3, and one for 4 rows at destY 1 to 3.
    const Case cases[] = {
        { "full rows straight into RGBA32", kTexFormatRGBA32, 4, 0, 0, true, 0 },
        { "image width at destination x 1 stays in the rows", kTexFormatRGBA32, 4, 1, 0, true, 1 },
        { "ARGB32 goes through the blitter", kTexFormatARGB32, 4, 0, 1, true, 4 },
        { "negative destination", kTexFormatRGB24, 4, -1, 0, false, -1 },
        { "unsupported format", kTexFormatDXT1, 4, 0, 0, false, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // DXT1 has no whole number of bytes per pixel to size the storage with, so RGBA32 stands
        // in for it here. The reference below still says DXT1, and the readback must refuse it for
        // that.
        Image image(4, 4, c.format == kTexFormatDXT1 ? kTexFormatRGBA32 : c.format);
        const int bpp = GetBytesFromTextureFormat(image.GetFormat());
        // One guard row past the image catches writes beyond its end.
        std::vector<uint8_t> pixels(size_t(4 * 5 * bpp), 0);
        ImageReference reference(4, 4, 4 * bpp, c.format, pixels.data());
        EXPECT_EQ(c.result, m_Device->ReadbackImage(reference, 0, 0, c.width, 4, c.destX, c.destY));
        // Without clipping, 4 rows from row 1 on would fill this fifth row, and column 4 of the
        // last row would land on its first pixel.
        for (int i = 4 * 4 * bpp; i < 4 * 5 * bpp; ++i)
            ASSERT_EQ(0, pixels[size_t(i)]) << "written past the image";
        if (c.firstWritten >= 0)
        {
            // ARGB32 keeps alpha in byte 0 and red in byte 1; in the RGBA32 cases red comes first.
            const int redByte = c.format == kTexFormatARGB32 ? 1 : 0;
            EXPECT_EQ(255, pixels[size_t(c.firstWritten * bpp + redByte)]);
            if (c.firstWritten > 0)
            {
                // The pixel just before the first written one must be untouched, which catches a
                // rectangle that starts too early.
                EXPECT_EQ(0, pixels[size_t((c.firstWritten - 1) * bpp + redByte)]);
            }
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    m_Device->InvalidateState();
}

// GL ES cannot read a multisampled framebuffer directly, so the readback has to resolve it first,
// and it must do so without lasting changes to the caller's binding or scissor.
TEST_F(TextureUploadTest, ReadbackOfAMultisampledFramebufferReadsItsResolvedColours)
{
    PlatformGL::ScopedMultisampleRequest request(true);
    testing::internal::CaptureStdout();
    // The caps from SetUp were made without the multisample request, so they are worked out again
    // while the request is in force.
    InitGraphicsCapsGLES20();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(GetGraphicsCaps().hasAppleMSAA) << "ES 3 contexts have multisampled framebuffers when the device asks";
    GLuint color = 0, fbo = 0;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    g_GLESExtensions.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, 4, GL_RGBA8_OES, 8, 4);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // x
    ASSERT_EQ(1, samples);
    // Left half red, right half green; the last clear leaves a one-pixel scissor on.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(4, 0, 4, 4);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A resolve that obeyed this scissor would copy only the corner pixel, and the colour checks
    // below would fail for the rest.
    glScissor(0, 0, 1, 1);
    ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // Full rows read straight into RGBA32, and a part of a row through the blitter into ARGB32.
    struct Case
    {
        const char* name;
        int format, left, width;
    };
    // The second case starts at column 2 and is 4 wide, so it crosses the border: columns 2 and 3
    // are red, 4 and 5 green. It also shows that left is applied to the resolved image.
    const Case cases[] = {
        { "RGBA32 full rows", kTexFormatRGBA32, 0, 8 },
        { "ARGB32 across the halves", kTexFormatARGB32, 2, 4 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int bpp = GetBytesFromTextureFormat(c.format);
        std::vector<uint8_t> pixels(size_t(c.width * 4 * bpp), 0);
        ImageReference reference(c.width, 4, c.width * bpp, c.format, pixels.data());
        EXPECT_TRUE(m_Device->ReadbackImage(reference, c.left, 0, c.width, 4, 0, 0));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        const int red = c.format == kTexFormatARGB32 ? 1 : 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const uint8_t* p = pixels.data() + (y * c.width + x) * bpp;
                const bool left = c.left + x < 4;
                ASSERT_EQ(left ? 255 : 0, p[red]) << "x " << x << " y " << y;
                // Green follows red in both layouts, at byte 1 in RGBA32 and at byte 2 in ARGB32.
                ASSERT_EQ(left ? 0 : 255, p[red + 1]) << "x " << x << " y " << y;
            }
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(fbo), bound) << "the multisampled framebuffer stays bound";
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << "and the scissor on";
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    m_Device->InvalidateState();
}

TEST_F(TextureUploadTest, AReadbackThatGLRefusesFailsAndLeavesTheImageAsItWas)
{
    // A framebuffer with no attachment is incomplete: glReadPixels gives an error and writes nothing.
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    ASSERT_NE(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    struct Case
    {
        const char* name;
        int format;
    };
    // One case for each way through ReadbackImageGLES, because each keeps the image unchanged for
    // a different reason: in the first GL itself writes nothing, in the second the function
    // returns before the blit.
    const Case cases[] = {
        { "RGBA32 full rows, straight into the image", kTexFormatRGBA32 },
        { "ARGB32 through the temporary copy and the blitter", kTexFormatARGB32 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int bpp = GetBytesFromTextureFormat(c.format);
        // A value other than zero, since the temporary copy is cleared to zero: if it were blitted
        // after the failed read, the image would turn to zeros.
        std::vector<uint8_t> pixels(size_t(4 * 4 * bpp), 0xAB);
        ImageReference reference(4, 4, 4 * bpp, c.format, pixels.data());
        LogCapture log;
        EXPECT_FALSE(m_Device->ReadbackImage(reference, 0, 0, 4, 4, 0, 0));
        EXPECT_TRUE(log.Contains("Reading pixels from the frame buffer failed (OpenGLES error 0x0506)"));
        EXPECT_EQ(std::vector<uint8_t>(pixels.size(), 0xAB), pixels) << "the image keeps what it held";
    }
    std::vector<uint8_t> frame(size_t(4 * 4 * 4), 0xAB);
    {
        LogCapture log;
        EXPECT_FALSE(m_Device->CaptureScreenshot(0, 0, 4, 4, frame.data())) << "a screenshot of it fails too";
        EXPECT_TRUE(log.Contains("OpenGLES error 0x0506"));
    }
    // The reads fetch the errors they cause, so none is pending here although each of them failed.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "the error is taken, not left for the next call";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    m_Device->InvalidateState();
}

TEST_F(TextureUploadTest, AReadbackIsNotFailedByAnEarlierErrorAndGivesZeroOutsideTheFramebuffer)
{
    GLuint color = 0, fbo = 0;
    BindRedFramebuffer(color, fbo);

    // An error some other call left pending.
    glEnable(GLenum(0xFFFF));
    LogCapture log;
    std::vector<uint8_t> pixels(size_t(4 * 4 * 4), 0xAB);
    // ARGB32 always goes through the zeroed copy, so the columns outside have a defined value even
    // though the destination starts as 0xAB.
    ImageReference reference(4, 4, 16, kTexFormatARGB32, pixels.data());
    // Columns 6 to 9 of an 8-wide framebuffer: two inside, two beyond its right edge.
    EXPECT_TRUE(m_Device->ReadbackImage(reference, 6, 0, 4, 4, 0, 0));
    EXPECT_FALSE(log.Contains("Reading pixels"));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint8_t* p = pixels.data() + (y * 4 + x) * 4;
            // In A, R, G, B order: opaque red inside. Outside, alpha is zero too, as nothing was
            // read there.
            const uint8_t inside[4] = { 255, 255, 0, 0 }, outside[4] = { 0, 0, 0, 0 };
            EXPECT_EQ(0, memcmp(x < 2 ? inside : outside, p, 4))
                << "x " << x << " y " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]);
        }
    std::vector<uint8_t> frame(size_t(4 * 4 * 4), 0xAB);
    EXPECT_TRUE(m_Device->CaptureScreenshot(6, 0, 4, 4, frame.data()));
    // The frame holds R, G, B, A, so byte 4 is the red of pixel 1, framebuffer column 7, the last
    // one inside. Bytes 8 to 15 are pixels 2 and 3, columns 8 and 9, which must be zero.
    EXPECT_EQ(255, frame[4]) << "a screenshot's pixel inside";
    EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(frame.begin() + 8, frame.begin() + 16)) << "and beyond the edge";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    m_Device->InvalidateState();
}
