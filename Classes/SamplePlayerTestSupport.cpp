/*
 * Runs the real player inside the current process and turns what the test finds into the process's
 * exit code. Each run function stores its callbacks in file-wide state, adds a frame hook where it
 * needs one, and enters RunPlayer, which calls KestoMain. From there control comes back only
 * through the main loop's timer and the exit handler, which judges the run and ends the process;
 * hence one run per process. The remaining helpers build paths and arguments, search logs and
 * compare pixels for such runs.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    const int* s_Result = nullptr;
    int (*s_AtExit)() = nullptr;
    std::function<void(unsigned long long)> s_OnFrame;
    unsigned long long s_LastFrame = 0;

    SamplePlayerCheck s_Check;
    size_t s_NextStep = 0;
    std::string s_Problem;

    // A clean quit with a result of 0 gives 0, and with any other result gives 3; a player code
    // that is not 0 passes through unchanged. On a clean quit atExit takes precedence over
    // *s_Result. The streams are flushed by hand because _exit does not do it.
    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        int result = 0;
        if (code == 0 && s_AtExit != nullptr)
            result = s_AtExit();
        else if (s_Result != nullptr)
            result = *s_Result;
        fflush(stderr);
        _exit(code == 0 ? (result == 0 ? 0 : 3) : code);
    }

    // Calls s_OnFrame on the main run loop once the display link has fired for a new frame.
    void AddFrameHook()
    {
        // The timer looks every 4 ms, so several looks can fall within one frame; those that find
        // the fire count unchanged return. If the count moved by more than one between looks, the
        // hook sees just the newest value.
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (link == nullptr || link->GetFireCount() == s_LastFrame)
                return;
            s_LastFrame = link->GetFireCount();
            s_OnFrame(s_LastFrame);
        });
    }

    [[noreturn]] void RunPlayer(const std::string& logPath, int frames, const std::vector<std::string>& extraArgs,
        void (*exitHandler)(int code))
    {
        // Sends standard output to standard error, the stream a death test matches its pattern
        // against.
        dup2(2, 1);
        Platform::SetExitHandler(exitHandler);
        UseSharedShaderCacheInThisPlayer();
        const char* build = getenv("KESTO_BUILD_DIR");
        const std::string data = !s_Check.dataFolder.empty() ? s_Check.dataFolder : std::string(build ? build : ".") + "/SampleData/Data";
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", logPath,
            "-quitafterframes", std::to_string(frames) };
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        // The pointers refer to the strings in args, which must not change or go away while the
        // player runs. The closing null is not part of the count passed to KestoMain.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        // The exit handler normally ends the process inside KestoMain; code 7 marks a player that
        // came back instead.
        fprintf(stderr, "the player returned instead of exiting\n");
        _exit(7);
    }

    // At most one step runs per frame, and the next is tried only once the one before it has run,
    // so frames must be distinct and rising. After the first problem neither steps nor everyFrame
    // run again, which keeps that problem as the one reported.
    void RunTheDueStep(unsigned long long frame)
    {
        if (s_Problem.empty() && s_NextStep < s_Check.steps.size() && s_Check.steps[s_NextStep].frame == frame)
            s_Problem = s_Check.steps[s_NextStep++].run();
        if (s_Problem.empty() && s_Check.everyFrame)
            s_Problem = s_Check.everyFrame(frame);
    }

    // The checks go from the player's code to steps that never ran, then atExit, then the
    // screenshot, and a problem found earlier skips the later ones. A failed player's code is put
    // in front of a step's problem, as in "the player exited with code 2: ...", and stays the exit
    // code; a problem after a clean quit gives 1.
    void ExitWithTheCheck(int code)
    {
        fflush(stdout);
        if (code != 0)
            s_Problem = "the player exited with code " + std::to_string(code) + (s_Problem.empty() ? "" : ": " + s_Problem);
        else if (s_Problem.empty() && s_NextStep < s_Check.steps.size())
            s_Problem = "the player quit before the step of frame " + std::to_string(s_Check.steps[s_NextStep].frame) + " ran";
        if (s_Problem.empty() && s_Check.atExit)
            s_Problem = s_Check.atExit();
        if (s_Problem.empty() && s_Check.checkScreenshot)
        {
            const std::string path = SamplePlayerScreenshotPath(s_Check.name);
            const RGBFile shot = ReadPNGFileAsRGB(path);
            s_Problem = shot.ok ? s_Check.checkScreenshot(shot) : "no readable screenshot at " + path;
        }
        if (s_Problem.empty())
            fprintf(stderr, "%s\n", s_Check.passLine.c_str());
        else
            fprintf(stderr, "e2e failed: %s\n", s_Problem.c_str());
        fflush(stderr);
        _exit(code != 0 ? code : (s_Problem.empty() ? 0 : 1));
    }
}

void RunSamplePlayerAndExit(const char* logName, int frames, const int* result, const std::vector<std::string>& extraArgs,
    int (*atExit)())
{
    // The pointer is kept, not the value, because the result is read at exit. A local variable of
    // the caller will do, since this function never returns.
    s_Result = result;
    s_AtExit = atExit;
    RunPlayer(SamplePlayerLogPath(logName), frames, extraArgs, ExitWithTheResult);
}

void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames, std::function<void(unsigned long long)> onFrame)
{
    RunSamplePlayerWithFrameHookAndExit(logPath, frames, std::move(onFrame), {}, nullptr);
}

void RunSamplePlayerWithFrameHookAndExit(const std::string& logPath, int frames, std::function<void(unsigned long long)> onFrame,
    const std::vector<std::string>& extraArgs, int (*atExit)())
{
    s_AtExit = atExit;
    s_OnFrame = std::move(onFrame);
    // Added before the player starts, so the hook is already in the main loop when the first frame
    // comes. s_Result stays null here: without atExit a clean quit gives 0.
    AddFrameHook();
    RunPlayer(logPath, frames, extraArgs, ExitWithTheResult);
}

void RunCheckedSamplePlayer(const SamplePlayerCheck& check)
{
    s_Check = check;
    s_OnFrame = RunTheDueStep;
    AddFrameHook();
    std::vector<std::string> extraArgs = s_Check.extraArgs;
    if (s_Check.checkScreenshot)
    {
        const std::string screenshot = SamplePlayerScreenshotPath(s_Check.name);
        // Removes the picture of an earlier run, which could otherwise pass for this one's if the
        // player wrote none.
        remove(screenshot.c_str());
        extraArgs.push_back("-screenshot");
        extraArgs.push_back(screenshot);
    }
    RunPlayer(SamplePlayerLogPath(s_Check.name), s_Check.frames, extraArgs, ExitWithTheCheck);
}

void UseSharedShaderCacheInThisPlayer()
{
    // Must run before the graphics driver reads its environment; RunPlayer calls it ahead of
    // KestoMain.
    if (getenv("MESA_SHADER_CACHE_DIR") != nullptr)
        setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
}

std::string SharedShaderCacheAssignment()
{
    // The trailing space lets the caller put the text straight in front of the command.
    return getenv("MESA_SHADER_CACHE_DIR") != nullptr ? "MESA_SHADER_CACHE_DISABLE=false " : "";
}

std::vector<std::string> SampleSteppedClockArguments()
{
    return { "-steppedclock", "30" };
}

std::vector<std::string> WithSampleSteppedClock(std::vector<std::string> args)
{
    for (const std::string& arg : SampleSteppedClockArguments())
        args.push_back(arg);
    return args;
}

std::string SamplePlayerLogProblem(const std::string& log, std::initializer_list<const char*> inOrder,
    std::initializer_list<const char*> bad)
{
    // Each search begins behind the previous match, so a line listed twice must occur twice: the
    // log "a b a" satisfies a, a but not b, b. Other text may stand in between. The bad texts are
    // looked for in the whole log.
    size_t at = 0;
    for (const char* line : inOrder)
    {
        at = log.find(line, at);
        if (at == std::string::npos)
            return std::string("the log lacks \"") + line + "\" in its order";
        at += strlen(line);
    }
    for (const char* text : bad)
        if (log.find(text) != std::string::npos)
            return std::string("the log has \"") + text + "\"";
    return "";
}

std::string SamplePlayerLogPath(const std::string& name)
{
    return ::testing::TempDir() + name + ".log";
}

void UseOwnSamplePlayerDataHome(const std::string& name)
{
    const std::string home = ::testing::TempDir() + name + "-data";
    if (system(("rm -rf '" + home + "'").c_str()) != 0)
        fprintf(stderr, "could not clear %s\n", home.c_str());
    // Set in this process's environment, which the players it starts inherit.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
}

std::string SamplePlayerScreenshotPath(const std::string& name)
{
    return ::testing::TempDir() + name + ".png";
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string LinesStartingWith(const std::string& text, const char* prefix)
{
    std::istringstream in(text);
    std::string line, lines;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            lines += line + "\n";
    return lines;
}

std::string MessagesStartingWith(const std::string& log, const char* prefix)
{
    std::istringstream in(LinesStartingWith(log, prefix));
    std::string line, messages;
    // A line without a source part is kept whole, since substr takes npos as up to the end.
    while (std::getline(in, line))
        messages += line.substr(0, line.find(" (Filename:")) + "\n";
    return messages;
}

bool LogReportsAny(const std::string& log, std::initializer_list<const char*> errors)
{
    for (const char* error : errors)
        if (log.find(error) != std::string::npos)
        {
            fprintf(stderr, "e2e failed: the log reports \"%s\"\n", error);
            return true;
        }
    return false;
}

std::string TestBuildFolder()
{
    const char* build = getenv("KESTO_BUILD_DIR");
    return build != nullptr ? build : ".";
}

std::string SampleUIDataFolder()
{
    return TestBuildFolder() + "/SampleDataUI/Data";
}

std::vector<std::string> SampleUISessionArguments()
{
    const char* source = getenv("KESTO_SOURCE_DIR");
    return { "-datafolder", SampleUIDataFolder(), "-devicesettings",
        std::string(source != nullptr ? source : ".") + "/tools/sample-data/SampleUISession.plist" };
}

int CountInTextFile(const std::string& path, const std::string& text)
{
    const std::string all = ReadTextFile(path);
    int count = 0;
    // Moves on by one character, not by the length of the text, so "aa" counts twice in "aaa".
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++count;
    return count;
}

int FrameChannel(float value)
{
    // Adding 0.5 before the cut to int rounds to the nearest step: 0.5 becomes 127.5, then 128.
    return int(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f);
}

std::string CheckScreenshotPixel(const RGBFile& shot, int x, int y, const int expected[3], const char* what, int tolerance)
{
    if (x < 0 || y < 0 || unsigned(x) >= shot.width || unsigned(y) >= shot.height)
        return std::string(what) + " lies outside the frame";
    // Pixels are three bytes each, with rows stored back to back: at a width of 640 the pixel (2,
    // 1) starts at byte (640 + 2) * 3 = 1926.
    const uint8_t* p = &shot.pixels[(size_t(y) * shot.width + size_t(x)) * 3];
    char text[200];
    snprintf(text, sizeof(text), "%s at (%d, %d) is (%d, %d, %d), expected (%d, %d, %d)", what, x, y, p[0], p[1], p[2],
        expected[0], expected[1], expected[2]);
    fprintf(stderr, "e2e: %s\n", text);
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - expected[c]) > tolerance)
            return text;
    return "";
}

void SampleMainCameraPixel(const Vector3f& world, int& x, int& y)
{
    // Pixels per world unit at the point's depth: half the frame height over half the height the
    // camera sees there. The point (1, 0, 0) is 10 units away, so the scale is about 83.1 and the
    // pixel is (403, 480). A point at z = -10 or behind it has no meaningful result.
    const float scale = 480.0f / ((world.z + 10.0f) * std::tan(30.0f * 3.14159265f / 180.0f));
    x = int(std::lround(320.0f + world.x * scale));
    // World y goes up while rows count down, hence the minus.
    y = int(std::lround(480.0f - world.y * scale));
}

// Only lines that begin with the prefix count, and other verbs, such as release, are passed over.
// Points are added to what the map already holds.
std::vector<SamplePlayerRequest> ReadSamplePlayerRequests(const std::string& log, std::map<std::string, SamplePlayerPoint>& points)
{
    std::vector<SamplePlayerRequest> requests;
    std::istringstream lines(log);
    std::string line;
    const std::string prefix = "autoplay: ";
    while (std::getline(lines, line))
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::istringstream words(line.substr(prefix.size()));
        std::string verb;
        words >> verb;
        if (verb == "point")
        {
            std::string name;
            SamplePlayerPoint p;
            // A point lacking its name or a number is dropped, leaving any earlier one of that
            // name.
            if (words >> name >> p.x >> p.y)
                points[name] = p;
        }
        else if (verb == "tap" || verb == "hold" || verb == "drag")
        {
            SamplePlayerRequest r;
            r.gesture = verb;
            // A tap or hold has no third word, which leaves r.to empty.
            words >> r.name >> r.to;
            requests.push_back(r);
        }
    }
    return requests;
}

SamplePlayerPoint SamplePlayerTouchPoint(const SamplePlayerPoint& pixels, int screenHeight)
{
    // On a screen 960 high the pixel (100, 900) becomes (50, 30).
    return { pixels.x * 0.5f, (screenHeight - pixels.y) * 0.5f };
}

bool SameAsGameGolden(const std::string& build, const std::string& documents, const std::string& shot, const std::string& pixels)
{
    const char* source = getenv("KESTO_SOURCE_DIR");
    // An unset source folder gives the same answer as a picture that differs.
    if (source == nullptr)
        return false;
    const std::string root = source;
    // The text in pixels is left unquoted so that the shell splits it into separate arguments. The
    // tool's output goes to standard error, beside the test's other messages.
    const std::string command = "'" + build + "/KestoImageCompare' '" + documents + "/" + shot + "' '" + root
        + "/Testing/golden/game-" + shot + "' 4 " + pixels + " >&2";
    return system(command.c_str()) == 0;
}
