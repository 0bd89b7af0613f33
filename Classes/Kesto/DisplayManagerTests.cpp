/*
 * Takes the display manager through start, presenting, script queries and disconnection, using
 * both its own calls and the script-facing Display_ functions. Hooks installed by the fixture
 * record the display lists and released buffers the manager reports, and one test also records
 * assertions; the checks read those records. Most of this state is shared by the process, so the
 * fixture resets it before and after each test. The tests share StartMain, which brings up the
 * main display in the order that its context and surface need.
 */
#include "Runtime/iPhone/EngineEntry.h"
#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Classes/KestoView.h"
#include "Classes/MainDisplay.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // One entry per delivery, so the tests can count the notifications as well as read the screens
    // in each.
    std::vector<std::vector<ScreenHandle>> s_Lists;
    void RecordList(const std::vector<ScreenHandle>& screens) { s_Lists.push_back(screens); }

    std::vector<std::string> s_Asserts;
    void RecordAsserts(const char* message, const char*, LogType type)
    {
        // Other log types are dropped, so ordinary messages cannot upset the exact count the test
        // expects.
        if (type == kLogTypeAssert)
            s_Asserts.push_back(message);
    }

    // Compared as addresses only and never read through, because the connection that owned the
    // buffers is going away.
    RenderSurfaceES2* s_ReleasedColor = nullptr;
    RenderSurfaceES2* s_ReleasedDepth = nullptr;
    void RecordReleased(RenderSurfaceES2* color, RenderSurfaceES2* depth)
    {
        s_ReleasedColor = color;
        s_ReleasedDepth = depth;
    }

    // The main screen 320 x 480 points at scale 2 with a game view; the display list recorded.
    class DisplayManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Platform::ResetPlatformSettings();
            Platform::ResetScreens();
            ResetMainDisplay();
            gameView = std::make_unique<KestoView>(Platform::ViewRect { 0, 0, 320, 480 });
            // 320 x 480 points at scale 2 give the 640 x 960 pixel surface checked below.
            gameView->SetContentScaleFactor(2.0f);
            KestoView* view = gameView.get();
            // The lambda holds a plain pointer, while the fixture keeps ownership; TearDown
            // removes the provider before it frees the view.
            SetMainGameViewProvider([view] { return view; });
            SetDisplayListReceiver(RecordList);
            SetDisplayBuffersReleasedHook(RecordReleased);
            InstallDisplaySurfaceSlots();
            s_Lists.clear();
            s_Asserts.clear();
        }
        void TearDown() override
        {
            // The manager goes first, because its main connection keeps a plain pointer to the
            // game view, which is freed last.
            DisplayManager::Destroy();
            ResetMainDisplay();
            // Undoes the mask of 0 set by the test without a context, which would otherwise carry
            // over into later tests.
            SetAvailableGLAPIMask(6);
            SetMainGameViewProvider(nullptr);
            SetDisplayListReceiver(nullptr);
            SetDisplayBuffersReleasedHook(nullptr);
            ResetShellGfxServices();
            SetGLSurfaceCapabilities(GLSurfaceCapabilities());
            Platform::ResetScreens();
            Platform::ResetPlatformSettings();
            gameView.reset();
        }
        DisplayConnection& StartMain()
        {
            DisplayManager::Initialize();
            DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
            main.CreateView(true);
            main.CreateContext(nullptr);
            EXPECT_NE(nullptr, main.GetSurface().context);
            // Capabilities are read from the current context, so it must be current, and answers
            // cached for an earlier context dropped, before detection runs. The surface comes last
            // because it is built according to those capabilities.
            main.GetSurface().context->MakeCurrent();
            ResetGLExtensionCache();
            DetectGLSurfaceCapabilities();
            main.RecreateSurface(true, true);
            return main;
        }

        std::unique_ptr<KestoView> gameView;
    };
}

TEST_F(DisplayManagerTest, SingleInstanceAndTheGameViewClassAreChecked)
{
    LogEntryHook previous = GetLogEntryHook();
    SetLogEntryHook(RecordAsserts, false);
    DisplayManager::Initialize();
    // The second call is the one that must raise the first expected assertion.
    DisplayManager::Initialize();
    DisplayManager::Destroy();

    Platform::View plain(Platform::ViewRect { 0, 0, 320, 480 });
    // A plain view is not a KestoView, so CreateView must raise the second assertion.
    SetMainGameViewProvider([&plain] { return &plain; });
    // No Initialize follows the Destroy above: Instance() has to supply a manager by itself, and
    // without a further assertion, as exactly two are expected.
    DisplayManager::Instance().MainDisplay()->CreateView(true);
    // Put back before the checks, since a failing ASSERT_EQ leaves the test at once and would keep
    // the recorder installed.
    SetLogEntryHook(previous, false);
    ASSERT_EQ(2u, s_Asserts.size());
    EXPECT_EQ("[DisplayManager Initialize] called after creating handler", s_Asserts[0]);
    EXPECT_EQ("You MUST use KestoView subclass as kesto view", s_Asserts[1]);
    // The connection points at the local view, which dies when this body ends, before TearDown
    // runs; so the manager is destroyed here.
    DisplayManager::Destroy();
}

TEST_F(DisplayManagerTest, MainDisplayMakesItsSurfaceFromTheGameViewAndPresents)
{
    DisplayConnection& main = StartMain();
    EXPECT_EQ(1, DisplayManager::Instance().DisplayCount());
    EXPECT_EQ(gameView.get(), main.GetView());
    EXPECT_TRUE(main.GetWindow()->keyAndVisible);
    EXPECT_EQ(640.0f, main.GetScreenSize().width);
    const KestoRenderingSurface& s = main.GetSurface();
    EXPECT_EQ(640u, s.systemW);
    EXPECT_EQ(960u, s.systemH);
    EXPECT_EQ(&main.GetSurface(), GetMainRenderingSurface());
    EXPECT_EQ(GetMainDisplay().context, s.context) << "the main display's own context";
    // Capturing is switched on before the present, so that the presented pixels can be read back
    // afterwards.
    gameView->GetGLLayer().SetCapturesFrames(true);
    // The clear below must land in the display's own framebuffer, the one Present shows.
    BindDisplayFramebuffer(main.GetSurface());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    main.Present();
    EXPECT_EQ(1u, gameView->GetGLLayer().GetPresentCount());
    // Byte 1 is the green of the first pixel: the clear value 1.0 is stored as 255.
    EXPECT_EQ(255, gameView->GetGLLayer().GetLastFrame()[1]);
}

TEST_F(DisplayManagerTest, WithoutAContextTheSurfaceStaysEmptyAndPresentDoesNothing)
{
    SetAvailableGLAPIMask(0);
    DisplayManager::Initialize();
    DisplayConnection& main = *DisplayManager::Instance().MainDisplay();
    main.CreateView(true);
    // CreateContext has not been called, so this runs with no context in place and must leave the
    // surface's names at 0.
    main.RecreateSurface(true, true);
    EXPECT_EQ(nullptr, main.GetSurface().context);
    EXPECT_EQ(0u, main.GetSurface().systemFB);
    main.Present();
    EXPECT_EQ(0u, gameView->GetGLLayer().GetPresentCount());
}

TEST_F(DisplayManagerTest, ExternalScreenConnectsAnswersScriptsAndDisconnects)
{
    DisplayConnection& main = StartMain();
    PlatformGL::GLESContext* mainContext = main.GetSurface().context;
    // Connecting through the platform is enough for the manager to send a list. It is the first
    // one recorded, so starting the main display sends none.
    Platform::ConnectScreen(400, 300, 1.0f);
    ASSERT_EQ(1u, s_Lists.size());
    ASSERT_EQ(2u, s_Lists[0].size());
    EXPECT_EQ(main.GetScreen(), s_Lists[0][0]);
    ScreenHandle external = s_Lists[0][1];

    int w = -1, h = -1;
    // The first query has to make the external surface, which needs that display's context; the
    // checks after it make sure the main context and default framebuffer are in force again.
    Display_GetSystemExtImpl(external, &w, &h);
    EXPECT_EQ(400, w);
    EXPECT_EQ(300, h);
    EXPECT_EQ(mainContext, PlatformGL::GLESContext::GetCurrent()) << "the engine's context stays current";
    EXPECT_EQ(main.GetSurface().systemFB, GetDefaultFramebufferGLES());
    Display_GetRenderingExtImpl(external, &w, &h);
    EXPECT_EQ(400, w);
    // The 7 is a marker that must survive the call, showing that the instance id is left alone.
    ScriptingRenderBuffer color = { 7, nullptr };
    ScriptingRenderBuffer depth = { 0, nullptr };
    Display_GetRenderingBuffersImpl(external, &color, &depth);
    DisplayConnection* connection = DisplayManager::Instance().Display(external);
    ASSERT_NE(nullptr, connection);
    EXPECT_EQ((void*)connection->GetSurface().kestoColorBuffer, color.bufferPtr);
    EXPECT_EQ(7, color.renderTextureInstanceID) << "only the handle is written";
    EXPECT_NE(nullptr, depth.bufferPtr);
    // Null for either buffer must be accepted, as a caller may not want both.
    Display_GetRenderingBuffersImpl(external, nullptr, nullptr);

    // A resolution request takes effect after that display's next present.
    Display_SetRenderingResolutionImpl(external, 200, 150);
    // Still 400: the request has only been stored so far.
    EXPECT_EQ(400u, connection->GetSurface().targetW);
    DisplayManager::Instance().PresentAllButMain();
    EXPECT_EQ(200u, connection->GetSurface().targetW);
    EXPECT_EQ(150u, connection->GetSurface().targetH);
    // Rendering at 200 x 150 on a 400 x 300 screen needs a framebuffer separate from the system
    // one, hence a nonzero name.
    EXPECT_NE(0u, connection->GetSurface().targetFB);
    EXPECT_EQ(200.0f, connection->GetRequestedRenderingSize().width);
    EXPECT_EQ(mainContext, PlatformGL::GLESContext::GetCurrent());

    // Fetched before the disconnect, after which the connection can no longer be asked.
    RenderSurfaceES2* externalColor = connection->GetSurface().kestoColorBuffer;
    ASSERT_TRUE(Platform::DisconnectScreen(1));
    EXPECT_EQ(externalColor, s_ReleasedColor) << "cameras on its buffers fall back to the screen";
    ASSERT_EQ(2u, s_Lists.size());
    EXPECT_EQ(1u, s_Lists[1].size());
    EXPECT_FALSE(DisplayManager::Instance().DisplayAvailable(external));
    Display_GetSystemExtImpl(external, &w, &h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    // Non-null values on entry prove that the call writes null for an unknown screen and does not
    // merely leave the fields untouched.
    color.bufferPtr = depth.bufferPtr = (void*)1;
    Display_GetRenderingBuffersImpl(external, &color, &depth);
    EXPECT_EQ(nullptr, color.bufferPtr);
    EXPECT_EQ(nullptr, depth.bufferPtr);
    // A request for a screen that is gone must be ignored; the test only needs it to return.
    Display_SetRenderingResolutionImpl(external, 10, 10);

    // A new screen never takes the old one's handle.
    Platform::ConnectScreen(400, 300, 1.0f);
    // Size and list position match the removed screen, so only the handle can tell the two apart.
    EXPECT_NE(external, s_Lists.back()[1]);
}
