#pragma once

#include "Classes/Kesto/RenderingSurface.h"
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Platform { class View; class Window; struct Screen; }

// A screen as the display manager and scripts know it: a token that stays unique for the run
// (never reused, so a disconnected screen's token matches nothing).
typedef void* ScreenHandle;

struct DisplaySize
{
    float width = 0.0f;
    float height = 0.0f;
};

// One screen the application draws on: window, view, context and framebuffers.
class DisplayConnection
{
public:
    DisplayConnection(ScreenHandle screen, int screenIndex);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    DisplayConnection& CreateView(bool useGL, bool showRightAway = true);
    void CreateContext(PlatformGL::GLESContext* share);
    void RecreateSurface(bool use32bitColor, bool use24bitDepth = false, int samples = 0, int renderW = -1, int renderH = -1);
    void Present();
    void RequestRenderingResolution(DisplaySize size);

    bool IsMain() const { return m_ScreenIndex == 0; }
    ScreenHandle GetScreen() const { return m_Screen; }
    int GetScreenIndex() const { return m_ScreenIndex; }
    void SetScreenIndex(int index) { m_ScreenIndex = index; }
    Platform::Window* GetWindow() const { return m_Window; }
    Platform::View* GetView() const { return m_View; }
    DisplaySize GetScreenSize() const { return m_ScreenSize; }
    KestoRenderingSurface& GetSurface() { return m_Surface; }
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    DisplaySize GetRequestedRenderingSize() const { return m_RequestedRenderingSize; }

private:
    const Platform::Screen* FindScreen() const;
    void UpdateScreenSize();

    ScreenHandle m_Screen;
    int m_ScreenIndex;
    Platform::Window* m_Window = nullptr;
    Platform::View* m_View = nullptr;
    bool m_OwnsView = false;
    bool m_OwnsContext = false;
    DisplaySize m_ScreenSize;
    KestoRenderingSurface m_Surface;
    bool m_NeedRecreateSurface = false;
    DisplaySize m_RequestedRenderingSize { -1.0f, -1.0f };
};

// One connection per connected screen, in the order of the screen list.
class DisplayManager
{
public:
    // Creates the shared instance; an assertion failure when it exists already.
    static void Initialize();
    static DisplayManager& Instance();
    static DisplayManager* InstancePtr();
    // Releases the shared instance (tests; the process keeps it).
    static void Destroy();

    void RegisterScreen(int screenIndex);
    int DisplayCount() const { return (int)m_Connections.size(); }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    bool DisplayAvailable(ScreenHandle screen) const { return Display(screen) != nullptr; }
    DisplayConnection* Display(ScreenHandle screen) const;
    DisplayConnection* DisplayAt(int screenIndex) const;
    void PresentAll();
    void PresentAllButMain();
    void ScreenDidConnect(int screenIndex);
    void ScreenDidDisconnect(int screenIndex);
    void UpdateDisplayListInKesto();
    // The screens for which a connection exists, in screen-list order.
    std::vector<ScreenHandle> GetAvailableScreens() const;

private:
    DisplayManager();
    ~DisplayManager();

    std::vector<std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The game view the main display shows; made by the application delegate.
void SetMainGameViewProvider(std::function<Platform::View*()> provider);
// Where the display list goes (the managed Display class by default); tests install a recorder.
typedef void (*DisplayListReceiver)(const std::vector<ScreenHandle>& screens);
void SetDisplayListReceiver(DisplayListReceiver receiver);
// Cameras rendering into a disconnected display's buffers fall back to the screen.
typedef void (*DisplayBuffersReleasedHook)(RenderSurfaceES2* color, RenderSurfaceES2* depth);
void SetDisplayBuffersReleasedHook(DisplayBuffersReleasedHook hook);

// Makes the surface exist for a script's query: view, then framebuffers with the player's formats.
void EnsureDisplaySurface(DisplayConnection& connection);
// Video frames can go into textures: the system is 5.0 or later and the main context is ES 2.0.
// Decided on the first call.
bool CanPlayVideoToTexture();
// The main display's context (its own, not a copy); null before it is made.
PlatformGL::GLESContext* GetMainDisplayContext();
