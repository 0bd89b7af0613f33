/*
 * Starts the engine on a real ES 2.0 device before each test and takes it down again afterwards. A
 * test makes cameras with NewCamera and targets with NewTarget, renders or calls Fill, and checks
 * the result with Read and ExpectNear; DrawDepthProbe makes a depth clear visible as colour.
 * Objects made by the helpers are noted by instance id in one list, which TearDown empties while
 * the device still exists. Read uses a framebuffer of its own, so looking at a texel does not
 * disturb the device's binding.
 */
#pragma once

// A fixture for pixel tests of cameras and render loops: the device the player's start-up makes
// (StartEngine through CreateGfxDevice), the camera classes, and helpers that make cameras and
// render textures and read their texels back.
#include "Classes/RecordingPlayer.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/iPhone/EngineEntry.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
    // Side of the targets and of the window rectangle alike, so texel coordinates run from 0 to 31
    // in both.
    const int kSize = 32;

    // Signed channels, so that a failed read can return -1, which no byte read from GL can be.
    struct Pixel
    {
        int r, g, b, a;
    };

    // Allows one step per channel for rounding: half intensity is 127.5 of 255 and may be stored
    // as 127 or 128.
    void ExpectNear(const Pixel& expected, const Pixel& actual, const std::string& what)
    {
        EXPECT_NEAR(expected.r, actual.r, 1) << what;
        EXPECT_NEAR(expected.g, actual.g, 1) << what;
        EXPECT_NEAR(expected.b, actual.b, 1) << what;
        EXPECT_NEAR(expected.a, actual.a, 1) << what;
    }

    GLint BoundFramebuffer()
    {
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    class PlayerCameraPixels : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            RecordingPlayerOptions options;
            // The pixels are read back from GL, so the recording player has to run on the real
            // device here.
            options.useRealGfxDevice = true;
            InstallRecordingPlayer(options);
            // Keeps the start-up output out of the test log; the captured text is dropped, and the
            // capture ends before the assertion that may return early.
            testing::internal::CaptureStdout();
            const bool started = StartEngine("/b");
            testing::internal::GetCapturedStdout();
            ASSERT_TRUE(started);
            // The cast gives null for any other device, and the assertion then ends SetUp, so the
            // test body does not run.
            device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
            ASSERT_NE(nullptr, device) << "the start-up path made the ES 2.0 device";
            // Class registration outlasts a test, so this block runs just while Camera has no
            // class info; later tests in the same process skip it.
            if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
            {
                InstallCameraClassImplementation();
                InstallGraphicsSettingsClassImplementation();
                RegisterAllClasses();
                Object::InitializeAllClasses();
                Object::CallInitializeClasses();
                InstallComponentRequirementHooks();
            }
            // The message handler is rebuilt for each test. Camera::InitializeClass has to come
            // between the fresh handler and the building of the tables.
            CleanupMessageHandler();
            InitializeMessageHandler();
            Camera::InitializeClass();
            BuildMessageHandlerTables();
            GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
            GetRenderManager().SetCurrentCamera(nullptr);
            // This reserves a name; GL creates the framebuffer itself when Read first binds it.
            glGenFramebuffers(1, &readFramebuffer);
        }

        void TearDown() override
        {
            // Nothing may stay active or current while the objects behind it are destroyed below.
            RenderTexture::SetActive(nullptr);
            GetRenderManager().SetCurrentCamera(nullptr);
            // Going by id rather than by pointer lets a test destroy an object itself: the lookup
            // then finds nothing and the id is skipped.
            for (int id : made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            made.clear();
            // Follows the destruction of the textures and cameras, so buffers they gave back are
            // released too.
            if (RenderBufferManager* buffers = GetRenderBufferManagerPtr())
                buffers->Cleanup();
            // Has to run before the player is uninstalled, while there is still a device to delete
            // from. The name 0, left when SetUp ended early, is ignored by GL.
            glDeleteFramebuffers(1, &readFramebuffer);
            ResetTextureIDMap();
            UninstallRecordingPlayer();
        }

        Camera& NewCamera(const ColorRGBA& background, int clearFlags)
        {
            // The null pointer ends the variable list of component names.
            Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
            // The game object is noted, not the camera: destroying it takes its components along.
            made.push_back(go.GetInstanceID());
            Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
            camera.SetBackgroundColor(background);
            camera.SetClearFlags(clearFlags);
            camera.SetRenderingPath(kRenderPathForward);
            return camera;
        }

        // The dimension picks a 2D texture or a cubemap. The texture stays owned by the fixture,
        // so a test must not keep the pointer past its end.
        RenderTexture* NewTarget(int dimension = kTexDim2D)
        {
            RenderTexture* texture = static_cast<RenderTexture*>(
                Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
            made.push_back(texture->GetInstanceID());
            texture->SetDimension(dimension);
            texture->SetWidth(kSize);
            texture->SetHeight(kSize);
            texture->SetColorFormat(kRTFormatARGB32);
            texture->SetDepthFormat(dimension == kTexDimCUBE ? 0 : 2);
            // EXPECT rather than ASSERT, since ASSERT can be used only in functions returning
            // void; a failed creation is reported and the texture is returned all the same.
            EXPECT_TRUE(texture->Create());
            return texture;
        }

        // Reads a texel of the texture's colour surface (a cubemap face when face >= 0) through a
        // framebuffer of the test's own, leaving the device's binding as it was.
        Pixel Read(RenderTexture& texture, int x, int y, int face = -1)
        {
            // The surface holds the device's texture id, not a GL name; the id map translates it
            // before GL is called.
            const RenderSurfaceES2* surface = static_cast<const RenderSurfaceES2*>(texture.GetColorSurfaceHandle());
            uintptr_t name = 0;
            if (surface == nullptr || !GetTextureIDMap().find(surface->textureID, name))
            {
                ADD_FAILURE() << "the render texture has no GL texture";
                return Pixel { -1, -1, -1, -1 };
            }
            const GLint previous = BoundFramebuffer();
            glBindFramebuffer(GL_FRAMEBUFFER, readFramebuffer);
            // The six face constants are consecutive from POSITIVE_X, so face 3 is NEGATIVE_Y. A
            // negative face means a plain 2D texture.
            const GLenum target = face >= 0 ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : GLenum(GL_TEXTURE_2D);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, GLuint(name), 0);
            EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
            uint8_t rgba[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            // Bound back to what it was because the device is not told about the change made here.
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
            return Pixel { rgba[0], rgba[1], rgba[2], rgba[3] };
        }

        // Fills the target's colour and its depth (0 = nearest, so nothing passes a less test).
        void Fill(RenderTexture* target, const ColorRGBA& color, float depth)
        {
            // The target is still the active one after the call.
            RenderTexture::SetActive(target);
            device->Clear(7, color.GetPtr(), depth, 0);
        }

        // Draws a full-target quad at window depth 0.75 with a less test into the target: it shows
        // where the depth was cleared to 1.
        void DrawDepthProbe(RenderTexture* target, const ColorRGBA& color)
        {
            RenderTexture::SetActive(target);
            // The probe draws with raw GL arrays: the device's caches start afresh.
            device->InvalidateState();
            Matrix4x4f identity;
            identity.SetIdentity();
            device->SetProjectionMatrix(identity.GetPtr());
            device->SetViewMatrix(identity.GetPtr());
            device->SetWorldMatrix(identity.GetPtr());
            device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
            GfxRasterState noCulling;
            // Drawn from both sides, so the winding of the two triangles does not matter.
            noCulling.cullMode = kCullOff;
            device->SetRasterState(device->CreateRasterState(noCulling));
            GfxDepthState less;
            less.depthFunc = kFuncLess;
            // The probe leaves the depth as it found it, so a second probe tests the same values.
            less.depthWrite = 0;
            device->SetDepthState(device->CreateDepthState(less));
            device->SetColor(color.GetPtr());
            // With identity matrices these are clip coordinates: z 0.5 becomes (0.5 + 1) / 2 =
            // 0.75 in the default depth range. That passes a less test against 1 and fails against
            // 0.
            const float positions[6][3] = { { -1, -1, 0.5f }, { 1, -1, 0.5f }, { 1, 1, 0.5f }, { -1, -1, 0.5f }, { 1, 1, 0.5f },
                { -1, 1, 0.5f } };
            // With no buffer bound the attribute pointer is a plain memory address, so positions
            // has to live until the draw.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions);
            device->SetVertexColorsPresent(false);
            // Comes after all the state above and right before the draw, which itself goes past
            // the device.
            device->BeforeDrawCall(false);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            // Switched off again, or a later draw could read through a pointer to an array that is
            // gone.
            glDisableVertexAttribArray(0);
        }

        // Borrowed from the engine, which owns it; valid between SetUp and TearDown.
        GfxDeviceGLES20* device = nullptr;
        GLuint readFramebuffer = 0;
        std::vector<int> made;
    };
}
