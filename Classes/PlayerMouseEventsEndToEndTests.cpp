#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/TouchScreen.h"
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The real player on the sample data, with a finger on its touch screen (the mouse follows the
// first touch): the sample box (a physics target) and the sample GUI texture (a GUI layer
// target) carry a script that logs every mouse message with its frame.
namespace
{
    // Touch points (320 x 480, from the top left) over the resting box's centre (pixel 193, 436),
    // over the GUI texture (pixel 576, 896) and over nothing.
    const float kBox[2] = { 96.5f, 218.0f };
    const float kGUITexture[2] = { 288.0f, 448.0f };
    const float kNothing[2] = { 250.0f, 20.0f };

    struct Step
    {
        unsigned long long frame;
        int action; // 0 press, 1 move, 2 release
        const float* at;
    };

    std::string LogPath(const char* name) { return ::testing::TempDir() + name + ".log"; }

    [[noreturn]] void RunWithSteps(const std::string& log, const std::vector<Step>& steps)
    {
        static std::vector<Step> s_Steps;
        static int s_Finger = -1;
        s_Steps = steps;
        RunSamplePlayerWithFrameHookAndExit(log, 40, [](unsigned long long frame) {
            Platform::TouchScreen& screen = Platform::TouchScreen::Main();
            for (const Step& step : s_Steps)
                if (step.frame == frame)
                {
                    if (step.action == 0)
                        s_Finger = screen.Press(step.at[0], step.at[1]);
                    else if (step.action == 1)
                        screen.Move(s_Finger, step.at[0], step.at[1]);
                    else
                        screen.Release(s_Finger);
                }
        }, SampleSteppedClockArguments(), nullptr);
    }

    // The messages each frame, for one object: frame -> "down enter over ...".
    std::map<int, std::string> MessagesOf(const std::string& path, const std::string& object)
    {
        std::ifstream in(path);
        std::map<int, std::string> frames;
        std::string line;
        const std::string prefix = "mouse ";
        while (std::getline(in, line))
        {
            if (line.compare(0, prefix.size(), prefix) != 0)
                continue;
            std::istringstream words(line.substr(prefix.size()));
            std::string message, name, frameText;
            words >> message;
            std::string rest;
            std::getline(words, rest);
            const size_t at = rest.find(" frame=");
            if (at == std::string::npos || rest.substr(1, at - 1) != object)
                continue;
            const int frame = atoi(rest.c_str() + at + 7);
            std::string& text = frames[frame];
            text += text.empty() ? message : " " + message;
        }
        return frames;
    }

    // The frames' messages in order, from the first frame with any.
    std::vector<std::string> Sequence(const std::map<int, std::string>& frames)
    {
        std::vector<std::string> sequence;
        for (const auto& entry : frames)
            sequence.push_back(entry.second);
        return sequence;
    }
}

TEST(PlayerMouseEvents, DraggingOffTheBoxAndReleasingOverTheGUITextureSendsEachMessageInItsFrame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string log = LogPath("mouse-drag-off");
    remove(log.c_str());
    const std::vector<Step> steps = {
        { 12, 0, kBox }, { 15, 1, kNothing }, { 17, 2, nullptr },
        { 22, 0, kGUITexture }, { 24, 2, nullptr },
    };
    EXPECT_EXIT(RunWithSteps(log, steps), ::testing::ExitedWithCode(0), "");

    // The box: down with enter and over, drags while held (also over it), then exit when the
    // finger leaves, then only up: it was released elsewhere.
    const std::vector<std::string> box = Sequence(MessagesOf(log, "Sample Box"));
    const std::vector<std::string> expectedBox = { "down enter over", "drag over", "drag over", "drag exit", "drag", "up" };
    EXPECT_EQ(expectedBox, box);

    // The GUI texture: pressed and released over it, so up-as-button comes before up; the
    // finger stays there, so it is still hovered.
    const std::vector<std::string> gui = Sequence(MessagesOf(log, "Sample GUITexture"));
    ASSERT_GE(gui.size(), 3u);
    EXPECT_EQ("down enter over", gui[0]);
    EXPECT_EQ("drag over", gui[1]);
    EXPECT_EQ("upasbutton up over", gui[2]);
}

TEST(PlayerMouseEvents, ReleasingOverTheBoxIsAButtonPressAndDraggingOffTheGUITextureIsNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string log = LogPath("mouse-release-over");
    remove(log.c_str());
    const std::vector<Step> steps = {
        { 12, 0, kBox }, { 14, 2, nullptr },
        { 20, 0, kGUITexture }, { 22, 1, kNothing }, { 23, 2, nullptr },
    };
    EXPECT_EXIT(RunWithSteps(log, steps), ::testing::ExitedWithCode(0), "");

    const std::vector<std::string> box = Sequence(MessagesOf(log, "Sample Box"));
    ASSERT_GE(box.size(), 3u);
    EXPECT_EQ("down enter over", box[0]);
    EXPECT_EQ("drag over", box[1]);
    EXPECT_EQ("upasbutton up over", box[2]);

    const std::vector<std::string> gui = Sequence(MessagesOf(log, "Sample GUITexture"));
    const std::vector<std::string> expectedGui = { "down enter over", "drag over", "drag exit", "up" };
    EXPECT_EQ(expectedGui, gui);
}
