/*
 * Plays one full-screen movie at a time and pauses the engine for it. A request becomes a URL and
 * a context; on a later run-loop turn the context opens the player, shows it through the host
 * services table and waits for the player's notifications. Ending goes through finish(), which
 * takes the views and controller down, lets the next movie start and leaves the context itself to
 * be purged on a later turn. The playing flag, the current context and the host table are shared
 * by all of these steps.
 */
#include "Classes/FullScreenMovie.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Classes/KestoAppController.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/Touch.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/ScriptKeyboard.h"
#include "Runtime/Utilities/LogAssert.h"
#include <vector>

using namespace Platform;

namespace
{
    // Set as soon as a movie is accepted, before its player exists, and cleared by finish().
    bool s_MoviePlaying = false;
    MoviePlayerContext* s_CurrentContext = nullptr;

    void DefaultHideKeyboard() { HideOnScreenKeyboard(); }

    // Only hideKeyboard has a default. Callers test the other entries for null and skip the step
    // or use a fallback, such as an empty rectangle when there is no window.
    MovieHostServices s_Host = { nullptr, nullptr, nullptr, DefaultHideKeyboard, nullptr, nullptr, nullptr };

    // Contexts live until the run-loop turn after they finished.
    std::vector<std::unique_ptr<MoviePlayerContext>>& Contexts()
    {
        // Holding pointers keeps each context at a fixed address when the vector grows;
        // s_CurrentContext, the views and the queued callbacks refer to contexts by raw pointer.
        static std::vector<std::unique_ptr<MoviePlayerContext>> s_Contexts;
        return s_Contexts;
    }

    void PurgeFinishedContexts()
    {
        std::vector<std::unique_ptr<MoviePlayerContext>>& contexts = Contexts();
        for (size_t i = 0; i < contexts.size();)
        {
            // Erasing moves the next context into slot i, so the index advances only when nothing
            // was removed.
            if (contexts[i]->IsFinished())
                contexts.erase(contexts.begin() + i);
            else
                ++i;
        }
    }
}

// Members are initialised in declaration order, so moviePlayer has to be declared before
// m_MovieView, whose constructor takes its pointer.
KestoMovieViewController::KestoMovieViewController(const MediaURL& url)
    : moviePlayer(new MoviePlayerController(url)), m_MovieView(new MoviePlayerView(ViewRect(), moviePlayer.get()))
{
    view = m_MovieView.get();
}

KestoMovieViewController::~KestoMovieViewController()
{
    // The view leaves its parent before it is destroyed, so the parent keeps no pointer to it, and
    // the base's view pointer is cleared for the same reason.
    if (m_MovieView)
        m_MovieView->RemoveFromSuperview();
    view = nullptr;
}

void MoviePlayerView::TouchesEnded(const std::vector<Touch*>& touches, const std::vector<Touch*>&)
{
    MoviePlayerContext* context = moviePlayerContext;
    if (context != nullptr && context->auxView != nullptr)
    {
        // With a cancel view up, a touch here counts as a touch there. Return at once: ending the
        // movie deletes that view.
        context->auxView->touchesEnded();
        return;
    }
    const ViewRect layout = GetLayoutBounds();
    // Only the first ended touch is passed on, in layout coordinates; further ones in the same
    // event are ignored.
    for (Touch* touch : touches)
        if (touch != nullptr && touch->phase == 3)
        {
            float x = 0.0f, y = 0.0f;
            ToLayoutPoint(touch->x, touch->y, x, y);
            m_Player->HandleTap(x, y, layout.width, layout.height);
            return;
        }
}

// The screen manager's size in points, which can differ from the view's own bounds. A 960 by 640
// screen at scale 2 gives 480 by 320. Without a usable screen size the view's bounds are taken,
// and a scale of zero or less counts as 1.
ViewRect MoviePlayerView::GetLayoutBounds() const
{
    const ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
    if (screen == nullptr || screen->GetWidth() <= 0 || screen->GetHeight() <= 0)
        return GetBounds();
    const float scale = GetContentScaleFactor() > 0.0f ? GetContentScaleFactor() : 1.0f;
    return ViewRect { 0.0f, 0.0f, (float)screen->GetWidth() / scale, (float)screen->GetHeight() / scale };
}

// Scales each axis by its share of the bounds. With bounds of 320 by 480 and a layout of 480 by
// 320, the point (160, 240) becomes (240, 160). An axis of zero length passes its value through,
// which avoids dividing by zero.
void MoviePlayerView::ToLayoutPoint(float x, float y, float& layoutX, float& layoutY) const
{
    const ViewRect& bounds = GetBounds();
    const ViewRect layout = GetLayoutBounds();
    layoutX = bounds.width > 0.0f ? x / bounds.width * layout.width : x;
    layoutY = bounds.height > 0.0f ? y / bounds.height * layout.height : y;
}

int GetLiveMovieContextCount() { return (int)Contexts().size(); }

// Merges instead of replacing: a null entry leaves the current one in place, so several installers
// can each supply their part. Going back to the defaults takes ResetMovieHostServices().
void SetMovieHostServices(const MovieHostServices& services)
{
#define KESTO_TAKE(name) if (services.name != nullptr) s_Host.name = services.name;
    KESTO_TAKE(presentMovieController)
    KESTO_TAKE(dismissMovieController)
    KESTO_TAKE(firstWindow)
    KESTO_TAKE(hideKeyboard)
    KESTO_TAKE(setStatusBarHidden)
    KESTO_TAKE(releaseMovieDrawing)
    KESTO_TAKE(makeController)
#undef KESTO_TAKE
}

void ResetMovieHostServices() { s_Host = MovieHostServices { nullptr, nullptr, nullptr, DefaultHideKeyboard, nullptr, nullptr, nullptr }; }
MovieHostServices& GetMovieHostServices() { return s_Host; }

namespace
{
    void ListMovieHostServicesAtDefault(dynamic_array<const char*>& out)
    {
        // Has to match the initial value of s_Host and the one in ResetMovieHostServices(), or the
        // listing reports the wrong entries.
        const MovieHostServices defaults = { nullptr, nullptr, nullptr, DefaultHideKeyboard, nullptr, nullptr, nullptr };
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, presentMovieController);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, dismissMovieController);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, firstWindow);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, hideKeyboard);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, setStatusBarHidden);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, releaseMovieDrawing);
        // makeController is the tests' own: the player makes its controllers itself.
    }
    KESTO_REGISTER_HOOK_TABLE(MovieHostServices, ListMovieHostServicesAtDefault);
}

// Any mode other than 0 or 1 hides the controls, but PlayFullScreenMovie() asks for the cancel
// view only for mode 2.
int MovieControlStyleForMode(int controlMode)
{
    switch (controlMode)
    {
        case 0: return 2;  // full screen controls
        case 1: return 1;  // embedded controls
        default: return 0; // cancel on touch, hidden
    }
}

int MovieScalingModeForMode(int scalingMode)
{
    // Values 0 to 3 pass unchanged; others, such as -1 or 7, become 0.
    return scalingMode >= 0 && scalingMode <= 3 ? scalingMode : 0;
}

MediaURL MakeMovieURL(const std::string& path, bool isURL)
{
    MediaURL url;
    if (isURL)
    {
        // The outcome of parsing is not returned; the caller recognises an unusable address by its
        // empty scheme.
        MediaURL::Parse(path, url);
        return url;
    }
    std::string bundle = Bundle::Main().GetBundlePath();
    if (!path.empty() && path[0] == '/')
        return MediaURL::FileURLWithPath(path);
    if (!bundle.empty() && bundle.back() != '/')
        bundle += '/';
    // A bundle path of "/apps/Game.app" and "Data/Raw/intro.mp4" give
    // "/apps/Game.app/Data/Raw/intro.mp4".
    return MediaURL::FileURLWithPath(bundle + path);
}

// Text containing "://" is treated as a URL, anything else as a path. The result is true even when
// no movie starts; a null path becomes empty and is dropped by PlayFullScreenMovie().
bool PlayMovieFromPathOrURL(const char* path, const unsigned char color[4], int controlMode, int scalingMode)
{
    const std::string text = path != nullptr ? path : "";
    PlayFullScreenMovie(text, color, controlMode, scalingMode, text.find("://") != std::string::npos);
    return true;
}

void PlayFullScreenMovie(const std::string& path, const unsigned char color[4], int controlMode, int scalingMode, bool isURL)
{
    // A request made during another movie is dropped, not queued. The empty check also makes
    // reading path[0] below valid.
    if (s_MoviePlaying || path.empty())
        return;
    const std::string resolved = isURL || path[0] == '/' ? path : "Data/Raw/" + path;
    const MediaURL url = MakeMovieURL(resolved, isURL);
    if (url.scheme.empty())
    {
        // Only file, http and https movies are opened.
        PrintConsole("Movie URL not supported: %s\n", path.c_str());
        return;
    }
    if (s_Host.hideKeyboard != nullptr)
        s_Host.hideKeyboard();
    // Bytes become fractions: 51 gives 0.2 and 255 gives 1.0.
    const ColorRGBAf background = { color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f };
    PurgeFinishedContexts();
    MoviePlayerContext* context = new MoviePlayerContext();
    Contexts().emplace_back(context);
    context->initAndPlay(url, background, MovieControlStyleForMode(controlMode), MovieScalingModeForMode(scalingMode), controlMode == 2);
}

void StopCurrentMovie()
{
    if (s_CurrentContext != nullptr)
        s_CurrentContext->stop();
}

bool MoviePlayerContext::isPlaying() { return s_MoviePlaying; }
MoviePlayerContext* MoviePlayerContext::currentPlayingContext() { return s_CurrentContext; }

MoviePlayerContext::~MoviePlayerContext()
{
    // A controller still held means the movie was never taken down, so its views and observers go
    // now, before they can refer to a dead context.
    if (movieController != nullptr)
        finish();
}

void MoviePlayerContext::initAndPlay(const MediaURL& url, ColorRGBAf color, int controlMode, int scaling, bool cancel)
{
    // Claimed here and not in the delayed start, so a second request in the same turn is already
    // refused.
    s_MoviePlaying = true;
    s_CurrentContext = this;
    PausePlayer(true);
    movieControlMode = controlMode;
    backgroundColor = color;
    scalingMode = scaling;
    cancelOnTouch = cancel;
    movieController = nullptr;
    moviePlayer = nullptr;
    auxView = nullptr;
    // The URL is captured by value because the caller's copy is gone by the time the start runs.
    RunLoop::Main().PerformAfterDelay(0.0, [this, url] { actuallyStartTheMovie(url); });
}

void MoviePlayerContext::actuallyStartTheMovie(const MediaURL& url)
{
    // The context may have been finished while the start was waiting; then nothing is opened.
    if (m_Finished)
        return;
    KestoVideoViewController::Initialize();
    movieController = s_Host.makeController != nullptr ? s_Host.makeController(url) : new KestoMovieViewController(url);
    if (movieController == nullptr || !movieController->moviePlayer)
    {
        // Nothing is shown: finish and resume, or the engine would stay paused for good.
        finish();
        // An application that is itself paused keeps the engine paused.
        if (!IsApplicationPaused())
            PausePlayer(false);
        return;
    }
    moviePlayer = movieController->moviePlayer.get();
    moviePlayer->backgroundColor[0] = backgroundColor.r;
    moviePlayer->backgroundColor[1] = backgroundColor.g;
    moviePlayer->backgroundColor[2] = backgroundColor.b;
    moviePlayer->backgroundColor[3] = backgroundColor.a;
    moviePlayer->SetControlStyle(1);
    moviePlayer->SetControlStyle(movieControlMode);
    moviePlayer->scalingMode = scalingMode;
    {
        Window* window = s_Host.firstWindow != nullptr ? s_Host.firstWindow() : nullptr;
        if (MoviePlayerView* view = movieController->GetMovieView())
        {
            // Presenting puts the view over the game view; until then it covers the window.
            view->SetBounds(window != nullptr ? window->GetBounds() : ViewRect());
            view->SetContentScaleFactor(GetMainScreen().scale);
            view->moviePlayerContext = this;
        }
    }

    // Observing starts before presenting and playing, so an early end is not missed. Both
    // notifications share one handler, and finish() removes both observers.
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kMoviePlayerPlaybackDidFinishNotification, moviePlayer, [this](const Notification&) { moviePlayBackDidFinish(); });
    center.AddObserver(this, kMoviePlayerDidExitFullscreenNotification, moviePlayer, [this](const Notification&) { moviePlayBackDidFinish(); });

    if (s_Host.presentMovieController != nullptr)
        s_Host.presentMovieController(movieController);
    moviePlayer->Play();

    if (cancelOnTouch)
    {
        Window* window = s_Host.firstWindow != nullptr ? s_Host.firstWindow() : nullptr;
        ViewRect frame = window != nullptr ? window->GetBounds() : ViewRect();
        CancelMovieView* view = new CancelMovieView(frame);
        view->moviePlayerContext = this;
        view->movieStartTime = (float)GetTimeSinceStartup();
        if (window != nullptr)
            window->AddSubview(view);
        auxView = view;
    }
}

void MoviePlayerContext::moviePlayBackDidFinish()
{
    finish();
    if (s_Host.setStatusBarHidden != nullptr)
    {
        const PlatformValue& info = Bundle::Main().GetInfoDictionary();
        bool hidden = false;
        // A missing key, or no dictionary at all, shows the status bar again.
        if (info.IsDictionary())
        {
            PlatformValue::Dictionary::const_iterator it = info.GetDictionary().find("UIStatusBarHidden");
            hidden = it != info.GetDictionary().end() && it->second.GetBoolValue();
        }
        s_Host.setStatusBarHidden(hidden);
    }
}

void MoviePlayerContext::finish()
{
    // Another context may have become current, so only its own entry is cleared.
    if (s_CurrentContext == this)
        s_CurrentContext = nullptr;
    if (auxView != nullptr)
    {
        auxView->RemoveFromSuperview();
        delete auxView;
        auxView = nullptr;
    }
    // The player belongs to the controller, so it is stopped before the controller is deleted
    // below.
    if (moviePlayer != nullptr)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
    }
    NotificationCenter::Default().RemoveObserver(this);
    if (movieController != nullptr)
    {
        // The members are cleared before the host is called, so a nested finish() finds no
        // controller to dismiss or delete twice.
        KestoMovieViewController* controller = movieController;
        movieController = nullptr;
        moviePlayer = nullptr;
        if (s_Host.dismissMovieController != nullptr)
            s_Host.dismissMovieController(controller);
        else
            controller->ViewDidDisappear();
        delete controller;
    }
    // The shell's drawing lets go of the movie's texture and last frame.
    if (s_Host.releaseMovieDrawing != nullptr)
        s_Host.releaseMovieDrawing();
    s_MoviePlaying = false;
    // The purge is queued once and runs later, because finish() can be running inside a callback
    // or method of this very context.
    if (!m_Finished)
    {
        m_Finished = true;
        RunLoop::Main().PerformAfterDelay(0.0, PurgeFinishedContexts);
    }
}

void CancelMovieView::touchesEnded()
{
    // Ending the movie through finish() deletes this view, so the context is copied first and no
    // member is used after stop().
    MoviePlayerContext* context = moviePlayerContext;
    RemoveFromSuperview();
    if (context != nullptr)
        context->stop();
}
