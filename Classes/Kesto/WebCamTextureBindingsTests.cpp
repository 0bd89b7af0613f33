/*
 * Supports the managed camera-texture tests and adds a few native checks. A probe class of
 * internal calls lets managed code pick the simulated cameras, push frames through the capture
 * session and run the video step. The probe's registration is queued during static initialisation,
 * so it is in place when a test starts the scripting runtime. The native tests check the texture's
 * identity and the memory layout shared with a managed struct.
 */
#include <gtest/gtest.h>

#include <memory>
#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/VideoTestSupport.h"
#include "Classes/Kesto/WebCamTextureBindings.h"
#include "Classes/Kesto/WebCamTexture.h"
#include "Platform/Shell/CaptureDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

using namespace Platform;

// Lets the managed camera-texture tests choose the cameras and deliver frames.
namespace
{
// Made on first use, kept to the end of the process (the textures upload through it).
VideoGLFixture& GL()
{
    static VideoGLFixture* s_GL = new VideoGLFixture();
    return *s_GL;
}

void Probe_SetCameras(int count)
{
    // Called for its side effect: the GL context must exist before any texture is made, and the
    // capabilities are adjusted after it.
    GL();
    GetGraphicsCaps().npotSupport = 2;
    SetCaptureAvailable(true);
    // Clearing first makes the count absolute: 0 leaves no camera, 1 the back camera, and 2 or
    // more both.
    CaptureDevices().clear();
    if (count >= 1)
        CaptureDevices().push_back({ "Back Camera", kCaptureDevicePositionBack, { 192, 480, 640, 1280 } });
    if (count >= 2)
        CaptureDevices().push_back({ "Front Camera", kCaptureDevicePositionFront, { 192, 480, 640 } });
}

// Rows bottom to top after the copy: blue, then red (the frame's top row), in BGRA.
std::shared_ptr<MediaFrame> TwoRowFrame(int width)
{
    std::shared_ptr<MediaFrame> frame = MediaFrame::MakeBGRA(width, 2, CMTimeZero(), 0, 0, 255, 255);
    for (int x = 0; x < width; ++x)
    {
        // Start of the second row. The offset uses bytesPerRow because a row may be longer than
        // width * 4 bytes. The first row keeps its red fill, and this one becomes blue.
        unsigned char* p = &frame->pixels[(size_t)frame->bytesPerRow + x * 4];
        p[0] = 255; p[1] = 0; p[2] = 0;
    }
    return frame;
}

void Probe_DeliverTwoRowFrame(MonoObject* wrapper, int width)
{
    Kesto::WebCamTexture* texture = ScriptingObjectToObject<Kesto::WebCamTexture>(wrapper);
    // A failed ASSERT returns from this function, so the lines below never work through a null
    // pointer.
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, texture->GetController());
    // The first frame sizes the buffer; the second fills it.
    for (int i = 0; i < 2; ++i)
    {
        // The order matters: the frame is handed over, the capture queue finishes with it, the
        // main loop runs what was posted there, and then the video step shows the result.
        texture->GetController()->captureSession()->DeliverFrame(TwoRowFrame(width));
        texture->GetController()->captureSession()->Flush();
        VideoGLFixture::DrainMainLoop();
        BaseVideoTexture::UpdateVideoTextures();
    }
}

// The player's video-texture step of one frame.
void Probe_UpdateVideoTextures()
{
    BaseVideoTexture::UpdateVideoTextures();
}

void Probe_SetWrapMode(MonoObject* wrapper, int mode)
{
    if (Kesto::WebCamTexture* texture = ScriptingObjectToObject<Kesto::WebCamTexture>(wrapper))
        texture->SetWrapMode(mode);
}

bool RegisterProbe()
{
    // As in the bindings' own registration, each call is made even if an earlier one failed.
    bool ok = RegisterInternalCall("KestoEngineTests.WebCamProbe::SetCameras", (const void*)&Probe_SetCameras);
    ok = RegisterInternalCall("KestoEngineTests.WebCamProbe::DeliverTwoRowFrame", (const void*)&Probe_DeliverTwoRowFrame) && ok;
    ok = RegisterInternalCall("KestoEngineTests.WebCamProbe::SetWrapMode", (const void*)&Probe_SetWrapMode) && ok;
    ok = RegisterInternalCall("KestoEngineTests.WebCamProbe::UpdateVideoTextures", (const void*)&Probe_UpdateVideoTextures) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddDisplayBindingsRegistration(),
    AddInternalCallRegistration(RegisterProbe), true);
} // namespace

KESTO_MANAGED_TEST_CLASS(WebCamTextureTests)
KESTO_MANAGED_TEST_CLASS(DisplayBindingTests)

TEST(WebCamTextureObject, IsAnEngineTextureOfItsClassID)
{
    // Needs no scripting runtime: the texture is created and destroyed from native code alone.
    Kesto::WebCamTexture* texture = Kesto::WebCamTexture::Create();
    ASSERT_NE(nullptr, texture);
    EXPECT_NE(0, texture->GetInstanceID());
    EXPECT_TRUE(texture->IsDerivedFrom(27));
    EXPECT_EQ(158, texture->GetInstanceClassID());
    EXPECT_EQ(16, texture->GetDataWidth()) << "the video size before the first frame";
    EXPECT_EQ(37, texture->GetBufferTextureFormat());
    DestroySingleObject(texture);
}

TEST(DisplayBindings, RenderBufferMatchesTheManagedLayout)
{
    // The runtime has to be up before the engine image can be searched for the class.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "RenderBuffer");
    ASSERT_NE(nullptr, klass);
    uint32_t alignment = 0;
    // The native struct is passed to managed code as raw memory, so size and field offsets must
    // agree. Removing the object header turns Mono's boxed offsets into ones comparable with
    // offsetof.
    EXPECT_EQ(sizeof(ScriptingRenderBuffer), (size_t)mono_class_value_size(klass, &alignment));
    const size_t header = sizeof(MonoObject);
    EXPECT_EQ(offsetof(ScriptingRenderBuffer, renderTextureInstanceID),
        mono_field_get_offset(mono_class_get_field_from_name(klass, "m_RenderTextureInstanceID")) - header);
    EXPECT_EQ(offsetof(ScriptingRenderBuffer, bufferPtr),
        mono_field_get_offset(mono_class_get_field_from_name(klass, "m_BufferPtr")) - header);
}
