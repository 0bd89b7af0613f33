/*
 * Checks how game controllers reach the input manager: the one-time framework load, the names, the
 * axis and button mapping, the pause press and the poll made by touch ageing. The fixture puts a
 * fresh InputManager in the manager slot and a default framework value in place, whose controller
 * list the tests fill through Connect. A test that wants its controllers counted must set
 * installed before LoadGameControllerFramework, because a failed load is not tried again until the
 * state is reset. Values then flow from the controller's fields through a poll into the input
 * manager, where they are read back by axis number or key name.
 */
#include "Runtime/iPhone/GameControllers.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Platform/Shell/GameController.h"
#include "Classes/ShellServices.h"
#include <gtest/gtest.h>

namespace
{
    // The framework value and the load state are both global, so each is reset before and after a
    // test to keep one test's controllers out of the next.
    class GameControllerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureTestClassesRegistered({ &RegisterClass_InputManager });
            input = NewTestObject<InputManager>();
            SetManagerByIndex(kInputManager, input);
            ResetGameControllerState();
            Platform::GetGameControllerFramework() = Platform::GameControllerFramework();
        }
        void TearDown() override
        {
            Platform::GetGameControllerFramework() = Platform::GameControllerFramework();
            ResetGameControllerState();
            // The slot is emptied before the manager is destroyed, so a lookup cannot return a
            // dead pointer.
            SetManagerByIndex(kInputManager, nullptr);
            DestroySingleObject(input);
        }
        // The controller is allocated apart from the list, so the returned reference stays good
        // when a later Connect grows the list.
        Platform::GameController& Connect(bool extended, const char* vendor = "Acme", bool wired = false)
        {
            auto& list = Platform::GetGameControllerFramework().controllers;
            list.emplace_back(new Platform::GameController());
            list.back()->extended = extended;
            list.back()->vendorName = vendor;
            list.back()->attachedToDevice = wired;
            return *list.back();
        }
        bool Key(const char* name) const { return input->GetKey(KeyNameToKeyCode(EngineString(name))); }
        InputManager* input = nullptr;
    };
}

// The controller is in the list although the framework is not installed, so the zero count comes
// from the load state and not from an empty list.
TEST_F(GameControllerTest, WithoutTheFrameworkNothingIsConnected)
{
    Connect(true);
    LoadGameControllerFramework();
    EXPECT_FALSE(IsGameControllerFrameworkLoaded());
    EXPECT_EQ(0, GetGameControllerCount());
    char name[128];
    GetGameControllerName(0, name, sizeof(name));
    EXPECT_STREQ("unknown", name);
    // Starts with one entry to show that GetJoystickNames empties the vector instead of appending
    // to it.
    std::vector<EngineString> names(1, EngineString("stale"));
    GetJoystickNames(names);
    EXPECT_TRUE(names.empty());
    PollGameControllers();
    EXPECT_FALSE(Platform::GetGameControllerFramework().controllers[0]->pausedHandler) << "no poll without it";

    Platform::GetGameControllerFramework().installed = true;
    LoadGameControllerFramework();
    EXPECT_FALSE(IsGameControllerFrameworkLoaded()) << "the framework is tried once";
}

TEST_F(GameControllerTest, NamesDescribeEachController)
{
    Platform::GetGameControllerFramework().installed = true;
    LoadGameControllerFramework();
    Connect(true, "Acme", true);
    Connect(false, "Pad Co");
    char name[128];
    GetGameControllerName(0, name, sizeof(name));
    EXPECT_STREQ("[extended,wired] joystick 1 by Acme", name);
    GetGameControllerName(1, name, sizeof(name));
    EXPECT_STREQ("[basic,wireless] joystick 2 by Pad Co", name);
    // With two controllers the valid positions are 0 and 1, so 2 is the first one past the end.
    for (int bad : { -1, 2, 1000 })
    {
        GetGameControllerName(bad, name, sizeof(name));
        EXPECT_STREQ("unknown", name) << bad;
    }
    // Seven characters and the terminator fill the eight bytes: a long name is cut but still
    // terminated.
    char tiny[8];
    GetGameControllerName(0, tiny, sizeof(tiny));
    EXPECT_STREQ("[extend", tiny);
    std::vector<EngineString> names;
    GetJoystickNames(names);
    ASSERT_EQ(2u, names.size());
    EXPECT_STREQ("[basic,wireless] joystick 2 by Pad Co", names[1].c_str());
}

// An extended gamepad drives axes 0 to 3 from its sticks, while a basic one drives axes 0 and 1
// from its d-pad. Vertical values change sign on the way: leftY 0.25 reads as -0.25 on axis 1.
TEST_F(GameControllerTest, ExtendedAndBasicGamepadsMapOntoAxesAndButtons)
{
    Platform::GetGameControllerFramework().installed = true;
    LoadGameControllerFramework();
    Platform::GameController& e = Connect(true);
    e.leftX = 0.5f;
    e.leftY = 0.25f;
    e.rightX = -1.0f;
    e.rightY = -0.75f;
    e.dpadX = 1.0f;
    e.a = true;
    e.y = true;
    e.rightShoulder = true;
    e.leftTrigger = true;
    Platform::GameController& b = Connect(false);
    b.dpadX = -1.0f;
    b.dpadY = 1.0f;
    b.x = true;
    b.leftTrigger = true;  // a basic gamepad has no triggers
    PollGameControllers();

    EXPECT_EQ(0.5f, input->GetJoystickPosition(1, 0));
    EXPECT_EQ(-0.25f, input->GetJoystickPosition(1, 1));
    EXPECT_EQ(-1.0f, input->GetJoystickPosition(1, 2));
    EXPECT_EQ(0.75f, input->GetJoystickPosition(1, 3));
    EXPECT_EQ(-1.0f, input->GetJoystickPosition(2, 0));
    EXPECT_EQ(-1.0f, input->GetJoystickPosition(2, 1));

    struct Case { const char* key; bool down; };
    const Case cases[] = {
        { "joystick 1 button 5", true },   // d-pad right
        { "joystick 1 button 4", false },
        { "joystick 1 button 14", true },  // A
        { "joystick 1 button 12", true },  // Y
        { "joystick 1 button 13", false },
        { "joystick 1 button 9", true },   // right shoulder
        { "joystick 1 button 10", true },  // left trigger
        { "joystick 1 button 0", false },
        { "joystick 2 button 4", true },   // d-pad up
        { "joystick 2 button 7", true },   // d-pad left
        { "joystick 2 button 15", true },  // X
        { "joystick 2 button 10", false },
        { "joystick button 15", true },
        { "joystick button 14", true },    // the shared key: pressed by the first controller this frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.down, Key(c.key)) << c.key;
}

// A pause press arrives through a handler between polls, so it is held until the next poll, shown
// as button 0 and dropped by the poll after that. The first poll has to come before PressPause,
// since it sets the handlers.
TEST_F(GameControllerTest, PauseReadsAsButtonZeroForOnePoll)
{
    Platform::GetGameControllerFramework().installed = true;
    LoadGameControllerFramework();
    Connect(true);
    Platform::GameController& second = Connect(true);
    PollGameControllers();  // installs the handlers
    ASSERT_TRUE(second.pausedHandler);
    second.PressPause();
    second.PressPause();  // twice before a poll is still one press
    input->InputEndFrame();
    PollGameControllers();
    EXPECT_TRUE(Key("joystick 2 button 0"));
    EXPECT_FALSE(Key("joystick 1 button 0"));
    input->InputEndFrame();
    PollGameControllers();
    EXPECT_FALSE(Key("joystick 2 button 0"));
}

TEST_F(GameControllerTest, TouchAgeingEndsWithThePoll)
{
    Platform::GetGameControllerFramework().installed = true;
    InstallMotionShellServices();
    LoadGameControllerFramework();
    Connect(true).b = true;
    // The test makes no poll of its own, so button 13 can only be down if AgeTouches ran one.
    AgeTouches();
    EXPECT_TRUE(Key("joystick 1 button 13"));
    SetTouchAgeingPoll(nullptr);
    ResetShellServices();
}
