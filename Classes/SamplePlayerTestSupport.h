#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Runs the real player entry (KestoMain) on the build's sample data for the given frames, with
// its log in the test folder under the name and further player arguments; meant for a
// death-test child. atExit, when given, runs once the player has quit cleanly (after its last
// frame and screenshot) and its answer is the result. The process exits with the player's code,
// or 3 when the player quit cleanly but the result (*result, or atExit's answer) is not 0.
[[noreturn]] void RunSamplePlayerAndExit(const char* logName, int frames, const int* result,
    const std::vector<std::string>& extraArgs, int (*atExit)());

// The same with the log at the given path, calling onFrame once a frame (on the main run loop,
// before the frame) with the frame count; exits with the player's code.
[[noreturn]] void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames,
    std::function<void(unsigned long long frame)> onFrame);

// The same with further player arguments; atExit, when given, runs once the player has quit
// cleanly and its answer is the result.
[[noreturn]] void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames,
    std::function<void(unsigned long long frame)> onFrame, const std::vector<std::string>& extraArgs, int (*atExit)());

// A step of a checked run, on the main run loop once the display link's fire count reaches
// frame. It answers the problem it finds, "" when there is none.
struct SamplePlayerStep
{
    unsigned long long frame = 0;
    std::function<std::string()> run {};
};

// A run of the player on the sample data, checked between frames and once it has quit.
struct SamplePlayerCheck
{
    // Names the log and the screenshot in the test folder (SamplePlayerLogPath and
    // SamplePlayerScreenshotPath).
    std::string name {};
    // The player quits after these.
    int frames = 0;
    // Further player arguments.
    std::vector<std::string> extraArgs {};
    // In the order of their frames.
    std::vector<SamplePlayerStep> steps {};
    // When given, runs on every frame after the step due on it, until the player quits: a poll
    // that needs no frame of its own to come, so the run may end whenever the player quits.
    std::function<std::string(unsigned long long frame)> everyFrame {};
    // Each of these, when given, runs once the player has quit cleanly and answers a problem
    // or "": first atExit, then checkScreenshot on the player's last frame (giving it is what
    // asks the player for the screenshot).
    std::function<std::string()> atExit {};
    std::function<std::string(const RGBFile& screenshot)> checkScreenshot {};
    // Printed when the player quit cleanly and no step or check found a problem.
    std::string passLine {};
    // The data folder the player runs; empty: the build's sample data.
    std::string dataFolder {};
};

// Runs the check in a death-test child: the player for its frames with the steps between them,
// then its checks at exit. The first problem stops the steps; a step whose frame never came is
// one too. Prints the pass line, or "e2e failed: " and the problem, and exits with 0 only on
// the pass line.
[[noreturn]] void RunCheckedSamplePlayer(const SamplePlayerCheck& check);

// Turns the driver's shader cache of the build (MESA_SHADER_CACHE_DIR) on in this process, a
// death-test child started afresh that is about to become a player: the test program keeps it
// off, since its writer thread does not survive the program's forks.
void UseSharedShaderCacheInThisPlayer();
// The same for a player started by a shell command: the assignment to put before it.
std::string SharedShaderCacheAssignment();

// The player arguments of the stepped clock at the sample's 30 frames a second: a frame moves the
// clock 1/30 s, as the display link does on a machine that keeps up, and the frames come as fast
// as the player draws them instead of waiting out real time.
std::vector<std::string> SampleSteppedClockArguments();
// The arguments followed by those of the stepped clock.
std::vector<std::string> WithSampleSteppedClock(std::vector<std::string> args);

std::string SamplePlayerLogPath(const std::string& name);
// What is wrong with a player's log: the first of the lines it lacks in their order, or the first
// of the bad texts it holds; empty when neither.
std::string SamplePlayerLogProblem(const std::string& log, std::initializer_list<const char*> inOrder,
    std::initializer_list<const char*> bad);
std::string SamplePlayerScreenshotPath(const std::string& name);

// Gives the players this process starts an empty persistent data folder of their own, named
// after the run in the test folder: runs of other tests that share the default one write and
// remove their saves there while this one reads and writes its own.
void UseOwnSamplePlayerDataHome(const std::string& name);

// The loaded object of class T (or derived from it) of that name, or null; a component's name
// is its game object's.
template<class T>
T* FindLoadedObject(const char* name)
{
    dynamic_array<int32_t> ids;
    Object::FindAllDerivedObjects(T::GetClassIDStatic(), &ids, false);
    for (int32_t id : ids)
        if (Object* object = Object::FindByInstanceID(id))
            if (strcmp(object->GetName(), name) == 0)
                return dynamic_cast<T*>(object);
    return nullptr;
}

// The whole file, or "" when it cannot be read.
std::string ReadTextFile(const std::string& path);
// The lines of the text that start with the prefix, each with its line break, in order.
std::string LinesStartingWith(const std::string& text, const char* prefix);

// The same with each line's source (from " (Filename:" on) cut off.
std::string MessagesStartingWith(const std::string& log, const char* prefix);

// Whether the log holds one of the errors; prints "e2e failed: the log reports" and the first
// one found.
bool LogReportsAny(const std::string& log, std::initializer_list<const char*> errors);

// The build folder the tests run in (KESTO_BUILD_DIR, else the working folder).
std::string TestBuildFolder();
// The build's UI sample data folder.
std::string SampleUIDataFolder();
// The player arguments that run the UI sample data with the sample's touch session.
std::vector<std::string> SampleUISessionArguments();

// How many times the text stands in the file (overlapping ones each count).
int CountInTextFile(const std::string& path, const std::string& text);

// A colour channel as an 8-bit frame holds it: clamped to 0..1 and rounded.
int FrameChannel(float value);

// The screenshot's pixel at (x, y), rows counted from the top, against the expected RGB: logs
// "e2e: <what> at (x, y) is (...), expected (...)" and answers that text when a channel lies
// further than the tolerance from it, or a problem when the pixel lies outside the frame.
std::string CheckScreenshotPixel(const RGBFile& shot, int x, int y, const int expected[3], const char* what,
    int tolerance = 2);

// The screenshot pixel of a world point in front of the sample's main camera (at (0, 0, -10),
// looking down +z, 60 degrees high, on the 640 x 960 frame).
void SampleMainCameraPixel(const Vector3f& world, int& x, int& y);

// Touches a game driver asks for: "autoplay: point NAME X Y" (screen pixels from the bottom
// left) and gestures "autoplay: tap NAME", "hold NAME" (until "release NAME"), "drag NAME TO".
struct SamplePlayerPoint
{
    float x = 0.0f, y = 0.0f;
};

struct SamplePlayerRequest
{
    std::string gesture, name, to;
};

// The gestures in log order; the points go to `points` by name (a later one replaces).
std::vector<SamplePlayerRequest> ReadSamplePlayerRequests(const std::string& log, std::map<std::string, SamplePlayerPoint>& points);

// A screen pixel as a touch screen point: half the pixels, from the top left.
SamplePlayerPoint SamplePlayerTouchPoint(const SamplePlayerPoint& pixels, int screenHeight);

// The game's capture DOCUMENTS/SHOT against Testing/golden/game-SHOT through the image compare
// tool of the build, with the reference's facts file and the checks the caller computes from its
// run ("ink=x,y,w,h=r,g,b ...", "skip=x,y,w,h").
bool SameAsGameGolden(const std::string& build, const std::string& documents, const std::string& shot, const std::string& pixels);
