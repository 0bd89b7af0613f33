#pragma once

#include "Classes/KestoViewController.h"
#include "Platform/Shell/MoviePlayerController.h"
#include "Platform/Shell/View.h"
#include <memory>
#include <string>

class MoviePlayerContext;
class CancelMovieView;

// The movie's own view, over the game view: its taps reach the player's controls, or the cancel
// view in cancel-on-touch mode.
class MoviePlayerView : public Platform::View
{
public:
    MoviePlayerView(const Platform::ViewRect& frame, Platform::MoviePlayerController* player) : Platform::View(frame), m_Player(player) {}
    void TouchesEnded(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& allTouches) override;
    // Where the movie and its controls are laid out: the game's screen in points (its pixels at
    // the view's content scale), whatever size the device's screen has; the view's own bounds
    // before the game has a screen.
    Platform::ViewRect GetLayoutBounds() const;
    // A point of the view in the layout's points: the view covers the whole game screen.
    void ToLayoutPoint(float x, float y, float& layoutX, float& layoutY) const;
    MoviePlayerContext* moviePlayerContext = nullptr;

private:
    Platform::MoviePlayerController* m_Player;
};

// The movie view controller: the shell's video controller with its platform movie player and
// the view that shows it.
class KestoMovieViewController : public KestoVideoViewController
{
public:
    explicit KestoMovieViewController(const Platform::MediaURL& url);
    ~KestoMovieViewController() override;
    std::unique_ptr<Platform::MoviePlayerController> moviePlayer;
    MoviePlayerView* GetMovieView() const { return m_MovieView.get(); }

private:
    std::unique_ptr<MoviePlayerView> m_MovieView;
};

struct ColorRGBAf { float r, g, b, a; };

// One full-screen movie: pauses the engine, shows the movie, finishes when it ends.
class MoviePlayerContext
{
public:
    MoviePlayerContext() {}
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    static bool isPlaying();
    static MoviePlayerContext* currentPlayingContext();

    void initAndPlay(const Platform::MediaURL& url, ColorRGBAf color, int controlMode, int scalingMode, bool cancelOnTouch);
    void actuallyStartTheMovie(const Platform::MediaURL& url);
    void moviePlayBackDidFinish();
    void moviePreloadDidFinish() {}
    void stop() { finish(); }
    void finish();

    Platform::MoviePlayerController* moviePlayer = nullptr;
    KestoMovieViewController* movieController = nullptr;
    CancelMovieView* auxView = nullptr;
    int movieControlMode = 0;
    ColorRGBAf backgroundColor = { 0, 0, 0, 1 };
    int scalingMode = 0;
    bool cancelOnTouch = false;

    bool IsFinished() const { return m_Finished; }

private:
    bool m_Finished = false;
};

class CancelMovieView : public Platform::View
{
public:
    explicit CancelMovieView(const Platform::ViewRect& frame) : Platform::View(frame) {}
    void touchesEnded();
    void TouchesEnded(const std::vector<Platform::Touch*>&, const std::vector<Platform::Touch*>&) override { touchesEnded(); }
    MoviePlayerContext* moviePlayerContext = nullptr;
    float movieStartTime = 0.0f;
};

// What the movie needs of the application: presenting over the root view controller, the first
// window, the keyboard, the status bar and the shell's drawing of the movie. Null entries do
// nothing (dismiss: the controller's view disappears at once).
struct MovieHostServices
{
    void (*presentMovieController)(KestoMovieViewController* controller);
    void (*dismissMovieController)(KestoMovieViewController* controller);
    Platform::Window* (*firstWindow)();
    void (*hideKeyboard)();
    void (*setStatusBarHidden)(bool hidden);
    // The movie finished: the drawing lets go of its texture and last frame.
    void (*releaseMovieDrawing)();
    // Tests: a controller that cannot be made (null answer).
    KestoMovieViewController* (*makeController)(const Platform::MediaURL& url);
};
// Sets the entries given; null entries keep what is installed.
void SetMovieHostServices(const MovieHostServices& services);
void ResetMovieHostServices();
MovieHostServices& GetMovieHostServices();

// The path counts as a URL when it contains "://". Answers true.
bool PlayMovieFromPathOrURL(const char* path, const unsigned char color[4], int controlMode, int scalingMode);
void PlayFullScreenMovie(const std::string& path, const unsigned char color[4], int controlMode, int scalingMode, bool isURL);
// With the flag the text is the URL; else a file URL of the bundle's path joined with the path.
// A URL whose scheme is not file, http or https gives an empty URL.
Platform::MediaURL MakeMovieURL(const std::string& path, bool isURL);
void StopCurrentMovie();
// Contexts not yet released (tests).
int GetLiveMovieContextCount();
int MovieControlStyleForMode(int controlMode);
int MovieScalingModeForMode(int scalingMode);
