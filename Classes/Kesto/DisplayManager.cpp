#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GLView.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/KestoView.h"
#include "Classes/MainDisplay.h"
#include "Classes/Orientation.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/View.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdint>
#include <cstring>

void DefaultDisplayListReceiver(const std::vector<ScreenHandle>& screens);

namespace
{
    DisplayManager* s_Instance = nullptr;
    std::uintptr_t s_NextScreenToken = 1;
    std::function<Platform::View*()> s_GameViewProvider;
    DisplayListReceiver s_Receiver = DefaultDisplayListReceiver;
    DisplayBuffersReleasedHook s_BuffersReleased = nullptr;

    float RoundHalfAway(float value)
    {
        return (float)std::lround(value);
    }
}

void SetMainGameViewProvider(std::function<Platform::View*()> provider) { s_GameViewProvider = std::move(provider); }
void SetDisplayListReceiver(DisplayListReceiver receiver) { s_Receiver = receiver != nullptr ? receiver : DefaultDisplayListReceiver; }
void SetDisplayBuffersReleasedHook(DisplayBuffersReleasedHook hook) { s_BuffersReleased = hook; }

PlatformGL::GLESContext* GetMainDisplayContext()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    if (manager != nullptr && manager->MainDisplay() != nullptr && manager->MainDisplay()->GetSurface().context != nullptr)
        return manager->MainDisplay()->GetSurface().context;
    return GetMainDisplay().context;
}

bool CanPlayVideoToTexture()
{
    static int s_Answer = -1;
    if (s_Answer < 0)
        s_Answer = IsSystemVersionAtLeast("5.0") && IsMainContextGLES2() ? 1 : 0;
    return s_Answer == 1;
}

DisplayConnection::DisplayConnection(ScreenHandle screen, int screenIndex)
    : m_Screen(screen)
    , m_ScreenIndex(screenIndex)
{
    memset(&m_Surface, 0, sizeof(m_Surface));
    // The platform's screens have one mode and no overscan: the mode's size is the pixel size.
    if (const Platform::Screen* s = FindScreen())
        m_ScreenSize = DisplaySize { (float)s->GetPixelWidth(), (float)s->GetPixelHeight() };
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface.context != nullptr)
    {
        DestroyAllRenderingSurfaces(m_Surface);
        if (m_OwnsContext)
            delete m_Surface.context;
        memset(&m_Surface, 0, sizeof(m_Surface));
    }
    if (m_OwnsView)
        delete m_View;
    else if (m_View != nullptr)
        m_View->RemoveFromSuperview();
    delete m_Window;
}

const Platform::Screen* DisplayConnection::FindScreen() const
{
    const std::vector<Platform::Screen>& screens = Platform::GetScreens();
    return m_ScreenIndex >= 0 && m_ScreenIndex < (int)screens.size() ? &screens[m_ScreenIndex] : nullptr;
}

void DisplayConnection::UpdateScreenSize()
{
    const Platform::Screen* screen = FindScreen();
    float scale = screen != nullptr ? screen->scale : 1.0f;
    if (m_View == nullptr)
        return;
    const Platform::ViewLayer& layer = m_View->GetLayer();
    m_ScreenSize.width = RoundHalfAway(layer.boundsWidth) * scale;
    m_ScreenSize.height = RoundHalfAway(layer.boundsHeight) * scale;
}

DisplayConnection& DisplayConnection::CreateView(bool useGL, bool showRightAway)
{
    if (m_View != nullptr)
        return *this;
    const Platform::Screen* screen = FindScreen();
    Platform::ViewRect bounds;
    float scale = 1.0f;
    if (screen != nullptr)
    {
        bounds.width = (float)screen->width;
        bounds.height = (float)screen->height;
        scale = screen->scale;
    }
    m_Window = new Platform::Window(bounds, m_ScreenIndex);
    if (IsMain())
    {
        m_View = s_GameViewProvider ? s_GameViewProvider() : nullptr;
        if (dynamic_cast<KestoView*>(m_View) == nullptr)
            AssertString("You MUST use KestoView subclass as kesto view");
    }
    else
    {
        m_View = useGL ? new GLView(bounds) : new Platform::View(bounds);
        m_View->SetContentScaleFactor(scale);
        m_OwnsView = true;
    }
    if (m_View == nullptr)
        return *this;
    if (showRightAway)
    {
        m_Window->AddSubview(m_View);
        m_Window->MakeKeyAndVisible();
    }
    UpdateScreenSize();
    return *this;
}

void DisplayConnection::CreateContext(PlatformGL::GLESContext* share)
{
    if (m_Surface.context != nullptr)
        return;
    m_Surface.layer = GetGLLayerOfView(m_View);
    if (IsMain())
    {
        // The main display's own context; the start-up may have made it already.
        CreateMainDisplayContext();
        m_Surface.context = GetMainDisplay().context;
        m_OwnsContext = false;
        return;
    }
    if (share != nullptr)
        m_Surface.context = PlatformGL::GLESContext::Create(share->GetAPI(), share);
    else
    {
        const int order[] = { PlatformGL::kGLESAPI2, PlatformGL::kGLESAPI1 };
        for (int api : order)
        {
            if (!IsGLAPIAllowed(api))
                continue;
            m_Surface.context = PlatformGL::GLESContext::Create(api);
            break;
        }
    }
    m_OwnsContext = m_Surface.context != nullptr;
}

void DisplayConnection::RecreateSurface(bool c32, bool d24, int samples, int renderW, int renderH)
{
    CreateContext(GetMainDisplayContext());
    if (m_Surface.context == nullptr)
        return;
    if (m_Surface.layer == nullptr)
        m_Surface.layer = GetGLLayerOfView(m_View);
    UpdateScreenSize();
    RebuildSurface(m_Surface, (uint32_t)m_ScreenSize.width, (uint32_t)m_ScreenSize.height, c32, d24, samples, renderW, renderH);
}

void DisplayConnection::Present()
{
    if (m_Surface.context == nullptr)
        return;
    PreparePresent(m_Surface, GetMainDisplayContext());
    {
        GLContextSwitchGuard guard(m_Surface.context);
        GLES_CHK(GetGLSurfaceFunctions().bindRenderbuffer(GL_RENDERBUFFER, m_Surface.systemColorRB));
        if (m_Surface.layer != nullptr)
            m_Surface.layer->PresentRenderbuffer();
    }
    if (m_NeedRecreateSurface)
    {
        RecreateSurface(m_Surface.use32bitColor, m_Surface.use24bitDepth, m_Surface.msaaSamples,
            (int)m_RequestedRenderingSize.width, (int)m_RequestedRenderingSize.height);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize = DisplaySize { (float)m_Surface.targetW, (float)m_Surface.targetH };
    }
}

void DisplayConnection::RequestRenderingResolution(DisplaySize size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

void EnsureDisplaySurface(DisplayConnection& connection)
{
    if (connection.GetView() == nullptr)
        connection.CreateView(true, true);
    if (connection.GetSurface().systemFB == 0)
    {
        connection.RecreateSurface(GetUse32BitDisplayBuffer(), GetUse24BitDepthBuffer());
        if (PlatformGL::GLESContext* main = GetMainDisplayContext())
            main->MakeCurrent();
        DisplayManager* manager = DisplayManager::InstancePtr();
        if (manager != nullptr && manager->MainDisplay() != nullptr && manager->MainDisplay()->GetSurface().context != nullptr)
            BindDisplayFramebuffer(manager->MainDisplay()->GetSurface());
    }
}

void DisplayManager::Initialize()
{
    if (s_Instance != nullptr)
    {
        AssertString("[DisplayManager Initialize] called after creating handler");
        return;
    }
    s_Instance = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
    return *s_Instance;
}

DisplayManager* DisplayManager::InstancePtr() { return s_Instance; }

void DisplayManager::Destroy()
{
    delete s_Instance;
    s_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    Platform::NotificationCenter& center = Platform::NotificationCenter::Default();
    center.AddObserver(this, Platform::kScreenDidConnectNotification, nullptr, [this](const Platform::Notification& n) {
        if (n.object != nullptr)
            ScreenDidConnect(static_cast<const Platform::Screen*>(n.object)->index);
    });
    center.AddObserver(this, Platform::kScreenDidDisconnectNotification, nullptr, [this](const Platform::Notification& n) {
        if (n.object != nullptr)
            ScreenDidDisconnect(static_cast<const Platform::Screen*>(n.object)->index);
    });
    m_Connections.reserve(1);
    size_t count = Platform::GetScreens().size();
    for (size_t i = 0; i < (count > 0 ? count : 1); ++i)
        RegisterScreen((int)i);
    m_MainDisplay = DisplayAt(0);
    if (m_MainDisplay != nullptr)
        SetMainRenderingSurface(&m_MainDisplay->GetSurface());
}

DisplayManager::~DisplayManager()
{
    Platform::NotificationCenter::Default().RemoveObserver(this);
    if (m_MainDisplay != nullptr && GetMainRenderingSurface() == &m_MainDisplay->GetSurface())
        SetMainRenderingSurface(nullptr);
    // External displays first: their contexts share the main one.
    while (m_Connections.size() > 1)
        m_Connections.pop_back();
    m_Connections.clear();
}

void DisplayManager::RegisterScreen(int screenIndex)
{
    ScreenHandle token = (ScreenHandle)s_NextScreenToken++;
    m_Connections.push_back(std::make_unique<DisplayConnection>(token, screenIndex));
}

DisplayConnection* DisplayManager::Display(ScreenHandle screen) const
{
    if (screen == nullptr)
        return nullptr;
    for (const std::unique_ptr<DisplayConnection>& connection : m_Connections)
        if (connection->GetScreen() == screen)
            return connection.get();
    return nullptr;
}

DisplayConnection* DisplayManager::DisplayAt(int screenIndex) const
{
    for (const std::unique_ptr<DisplayConnection>& connection : m_Connections)
        if (connection->GetScreenIndex() == screenIndex)
            return connection.get();
    return nullptr;
}

void DisplayManager::PresentAll()
{
    for (const std::unique_ptr<DisplayConnection>& connection : m_Connections)
        connection->Present();
}

void DisplayManager::PresentAllButMain()
{
    for (const std::unique_ptr<DisplayConnection>& connection : m_Connections)
        if (connection.get() != m_MainDisplay)
            connection->Present();
}

void DisplayManager::ScreenDidConnect(int screenIndex)
{
    RegisterScreen(screenIndex);
    UpdateDisplayListInKesto();
}

void DisplayManager::ScreenDidDisconnect(int screenIndex)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        DisplayConnection* connection = m_Connections[i].get();
        if (connection->GetScreenIndex() != screenIndex || connection == m_MainDisplay)
            continue;
        KestoRenderingSurface& surface = connection->GetSurface();
        if (surface.systemFB != 0)
        {
            {
                GLContextSwitchGuard guard(surface.context);
                GLES_CHK(glFinish());
            }
            if (s_BuffersReleased != nullptr)
                s_BuffersReleased(surface.kestoColorBuffer, surface.kestoDepthBuffer);
        }
        m_Connections.erase(m_Connections.begin() + i);
        break;
    }
    // The later screens moved up one place in the list.
    for (const std::unique_ptr<DisplayConnection>& connection : m_Connections)
        if (connection->GetScreenIndex() > screenIndex)
            connection->SetScreenIndex(connection->GetScreenIndex() - 1);
    UpdateDisplayListInKesto();
}

std::vector<ScreenHandle> DisplayManager::GetAvailableScreens() const
{
    std::vector<ScreenHandle> screens;
    size_t count = Platform::GetScreens().size();
    for (size_t i = 0; i < count; ++i)
        if (DisplayConnection* connection = DisplayAt((int)i))
            screens.push_back(connection->GetScreen());
    return screens;
}

void DisplayManager::UpdateDisplayListInKesto()
{
    s_Receiver(GetAvailableScreens());
}

namespace
{
    void ListDisplaySlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (s_BuffersReleased == nullptr)
            out.push_back("buffersReleased");
    }
    KESTO_REGISTER_HOOK_TABLE(DisplaySlots, ListDisplaySlotsAtDefault);
}
