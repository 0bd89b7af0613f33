/*
 * Drives an InputManager the way a player loop would and checks its key names, default axes, axis
 * maths, button queries and serialized layout. Tests feed device state in with SetKeyState,
 * SetJoystickPosition and SetMouseDelta, let ProcessInput turn it into axis values, and close the
 * frame with InputEndFrame, which drops the per-frame state. Key changes show up in the button and
 * key queries at once, while axis values wait for ProcessInput or a direct Update. The frame delta
 * comes from a function the fixture installs, so the expected values follow from sensitivity,
 * gravity and a chosen dt.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"

namespace
{
// Kept at file scope because the delta hook is a plain function pointer and cannot reach the
// fixture object.
float s_DeltaTime = 0.02f;
float TestDeltaTime()
{
    return s_DeltaTime;
}

class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration has to come first: NewTestObject creates the manager by its class ID.
        EnsureTestClassesRegistered({ &RegisterClass_InputManager });
        SetInputDeltaTimeFunction(&TestDeltaTime);
        s_DeltaTime = 0.02f;
        input = NewTestObject<InputManager>();
        ASSERT_NE(input, nullptr);
    }
    void TearDown() override
    {
        SetInputDeltaTimeFunction(nullptr);
        DestroySingleObject(input);
    }
    // Runs a whole frame with the given delta. Axis values can still be read afterwards, but the
    // down and up bits are already gone, so tests of those bits call InputEndFrame themselves.
    void Frame(float dt)
    {
        s_DeltaTime = dt;
        input->ProcessInput();
        input->InputEndFrame();
    }
    int Key(const char* name) { return KeyNameToKeyCode(name); }

    InputManager* input = nullptr;
};
} // namespace

TEST_F(InputManagerTest, KeyNamesAndCodes)
{
    // Each row is checked in both directions. Numbered controllers take 20 codes each from 350 on:
    // "joystick 3 button 5" is 350 + 2 * 20 + 5 = 395, and the last one, "joystick 11 button 19",
    // is 350 + 10 * 20 + 19 = 569.
    struct { int code; const char* name; } rows[] = {
        { 8, "backspace" }, { 13, "return" }, { 27, "escape" }, { 32, "space" }, { 33, "!" }, { 48, "0" },
        { 64, "@" }, { 91, "[" }, { 95, "_" }, { 97, "a" }, { 122, "z" }, { 127, "delete" }, { 160, "world 0" },
        { 255, "world 95" }, { 256, "[0]" }, { 266, "[.]" }, { 270, "[+]" }, { 271, "enter" }, { 272, "equals" },
        { 274, "down" }, { 281, "page down" }, { 282, "f1" }, { 296, "f15" }, { 300, "numlock" },
        { 313, "alt gr" }, { 322, "undo" }, { 323, "mouse 0" }, { 329, "mouse 6" }, { 330, "joystick button 0" },
        { 349, "joystick button 19" }, { 350, "joystick 1 button 0" }, { 395, "joystick 3 button 5" },
        { 569, "joystick 11 button 19" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(KeyCodeToName(row.code), row.name) << row.code;
        EXPECT_EQ(KeyNameToKeyCode(row.name), row.code) << row.name;
    }
    // Codes without a name give an empty string, also outside the range: 570 is the first code
    // past the last named one and -1 lies below it.
    for (int unnamed : { 0, 1, 37, 65, 90, 128, 297, 299, 570, -1 })
        EXPECT_EQ(KeyCodeToName(unnamed), "") << unnamed;
    // The lookup is case-sensitive, so "A" does not find "a" (97). The answer 0 means no key.
    EXPECT_EQ(KeyNameToKeyCode("A"), 0);
    EXPECT_EQ(KeyNameToKeyCode("Space"), 0);
    EXPECT_EQ(KeyNameToKeyCode(""), 0);
    // Continuing the numbering, controller 12 would begin at 350 + 11 * 20 = 570, just past the
    // last key.
    EXPECT_EQ(KeyNameToKeyCode("joystick 12 button 0"), 0);
}

TEST_F(InputManagerTest, DefaultAxes)
{
    const InputManager::Axes& axes = input->GetAxes();
    ASSERT_EQ(axes.size(), 15u);
    // Six names occur twice, once in rows 0 to 5 and again in rows 9 to 14. A query by name
    // therefore has to look at more than the first match, and a test that needs one particular row
    // has to use its index.
    const char* names[] = { "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
        "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump" };
    // Type 0 rows are driven by keys and buttons, type 1 rows by the mouse delta and type 2 rows
    // by a joystick position.
    const int types[] = { 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 0, 0, 0, 0 };
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(axes[i].m_Name, names[i]) << i;
        EXPECT_EQ(axes[i].type, types[i]) << i;
    }
    EXPECT_EQ(axes[0].positiveButton, 275);
    EXPECT_EQ(axes[0].altNegativeButton, Key("a"));
    EXPECT_TRUE(axes[0].snap);
    // 323 is "mouse 0", so the left half of the Fire1 pair answers to the mouse as well; the
    // unused negative button is 0, the code for no key.
    EXPECT_EQ(axes[2].altPositiveButton, 323);
    EXPECT_EQ(axes[2].negativeButton, 0);
    EXPECT_FLOAT_EQ(axes[2].gravity, 1000.0f);
    EXPECT_EQ(axes[8].axis, 2);
    EXPECT_FLOAT_EQ(axes[8].dead, 0.0f);
    EXPECT_FLOAT_EQ(axes[9].dead, 0.19f);
    EXPECT_TRUE(axes[10].invert);
    // 333 is 330 + 3, "joystick button 3", which the button test below presses for "Jump".
    EXPECT_EQ(axes[14].positiveButton, 333);

    // Emptying the list first shows that Reset rebuilds the defaults instead of relying on the
    // rows already there.
    input->GetAxes().clear();
    input->Reset();
    EXPECT_EQ(input->GetAxes().size(), 15u);
}

TEST_F(InputManagerTest, KeyAxisSnapSensitivityAndGravity)
{
    // "right" for one 0.02 s frame from rest, then "left" with snap, then "left" again.
    input->SetKeyState(Key("right"), true);
    // The sensitivity of this row is 3, so one frame adds 3 * 0.02 = 0.06. The raw value ignores
    // the ramp and goes straight to 1.
    Frame(0.02f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0.06f, 1e-6f);
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 1.0f);
    input->SetKeyState(Key("right"), false);
    input->SetKeyState(Key("left"), true);
    // The value is still +0.06 when the opposite key goes down. Snap sets it to 0 and uses up this
    // frame; only the next one moves it on to -0.06.
    Frame(0.02f);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
    Frame(0.02f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), -0.06f, 1e-6f);
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), -1.0f);

    // Both directions held: the value stays, raw is 0.
    input->SetKeyState(Key("d"), true);
    Frame(0.02f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), -0.06f, 1e-6f);
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 0.0f);

    // Released: gravity pulls back to 0 without overshoot.
    input->SetKeyState(Key("d"), false);
    input->SetKeyState(Key("left"), false);
    // Gravity is also 3: 0.01 s takes back 0.03 and leaves -0.03. The following 0.1 s would take
    // back 0.3, ten times what is left, so the value has to stop at 0.
    Frame(0.01f);
    EXPECT_NEAR(input->GetAxis("Horizontal"), -0.03f, 1e-6f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputManagerTest, KeyAxisWithoutSnapCrossesZeroWithGravity)
{
    // With sensitivity and gravity both 3, each moves the value by 0.3 in 0.1 s. Gravity joins in
    // only while the value is still on the wrong side: 0.5 with "down" held goes to 0.2, then by
    // gravity to -0.1, whereas -0.2 with "up" held reaches 0.1 without it.
    struct Case { float start; bool positive; float dt; float expected; } cases[] = {
        { -0.5f, true, 0.1f, 0.1f },   // -0.2 after sensitivity, still negative: gravity added
        { -0.2f, true, 0.1f, 0.1f },   // crosses zero with sensitivity alone
        { 0.5f, false, 0.1f, -0.1f },
        { 0.9f, true, 0.1f, 1.0f },    // clamped
        { -0.9f, false, 0.1f, -1.0f },
    };
    // A reference into the manager's own list, so switching snap off here changes the row that is
    // updated below.
    InputAxis& axis = input->GetAxes()[1];
    axis.snap = false;
    for (const Case& c : cases)
    {
        axis.value = c.start;
        input->ResetInputAxes();
        // ResetInputAxes lets go of the key held by the previous case but also zeroes the axis
        // values, so the start value has to be written after it.
        axis.value = c.start;
        input->SetKeyState(Key(c.positive ? "up" : "down"), true);
        // Updating the one axis directly passes the delta in, so s_DeltaTime plays no part here.
        axis.Update(*input, c.dt);
        EXPECT_NEAR(axis.GetValue(), c.expected, 1e-6f) << c.start;
    }
}

TEST_F(InputManagerTest, JoystickAxisDeadZoneSensitivityAndInvert)
{
    // Positions inside the dead zone of 0.19 give 0, and the rest is rescaled so that the value
    // starts from 0 at its edge: (0.595 - 0.19) / (1 - 0.19) = 0.5. The result is limited to 1 in
    // magnitude, as the 1.5 row shows. The vertical row is inverted.
    struct Case { float position; float horizontal; float vertical; } cases[] = {
        { 0.0f, 0.0f, 0.0f }, { 0.1f, 0.0f, 0.0f }, { 0.19f, 0.0f, -0.0f }, { 0.595f, 0.5f, -0.5f },
        { -0.595f, -0.5f, 0.5f }, { 1.5f, 1.0f, -1.0f }, { -1.0f, -1.0f, 1.0f },
    };
    for (const Case& c : cases)
    {
        input->SetJoystickPosition(2, 0, c.position);
        input->SetJoystickPosition(2, 1, c.position);
        Frame(0.02f);
        EXPECT_NEAR(input->GetAxes()[9].GetValue(), c.horizontal, 1e-5f) << c.position;
        EXPECT_NEAR(input->GetAxes()[10].GetValue(), c.vertical, 1e-5f) << c.position;
        // The raw value is inverted too, but it skips the dead zone and the limit: position 1.5
        // gives -1.5 and 0.1 gives -0.1.
        EXPECT_NEAR(input->GetAxes()[10].GetRawValue(), -c.position, 1e-6f);
    }
}

TEST_F(InputManagerTest, JoystickRowsMergeByMagnitudeAndIgnoreBadIndexes)
{
    // Joystick 0 stands for all controllers together and takes the position with the largest
    // magnitude. Joysticks 2 and 3 tie at 0.7 here, and the lower number wins with -0.7.
    input->SetJoystickPosition(1, 3, 0.4f);
    input->SetJoystickPosition(2, 3, -0.7f);
    input->SetJoystickPosition(3, 3, 0.7f);
    // Controller 12, axis 20 and controller -1 lie outside the table and are dropped. If the first
    // were stored, its 1.0 would win the merge on axis 3.
    input->SetJoystickPosition(12, 3, 1.0f);
    input->SetJoystickPosition(1, 20, 1.0f);
    input->SetJoystickPosition(-1, 0, 1.0f);
    input->ProcessInput();
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(0, 3), -0.7f);
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(12, 3), 0.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(1, 20), 0.0f);
    input->SetJoystickPosition(2, 3, 0.0f);
    // The merged row has to be worked out afresh: with joystick 2 back at 0, the old -0.7 must
    // give way to joystick 3.
    input->ProcessInput();
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(0, 3), 0.7f);
}

TEST_F(InputManagerTest, GetAxisTakesTheLargestMagnitudeAndTheFirstOnTies)
{
    InputManager::Axes& axes = input->GetAxes();
    // Values are written straight into rows 0 and 9, both named "Horizontal", with no ProcessInput
    // afterwards that would recompute them.
    axes[0].value = 0.5f;
    axes[9].value = -0.5f;
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.5f);
    axes[9].value = -0.6f;
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -0.6f);
    // An unknown name reads as 0, and names are matched with case, so "horizontal" counts as
    // unknown.
    EXPECT_FLOAT_EQ(input->GetAxis("Nothing"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("horizontal"), 0.0f);
    // Raw: raw value of key axes, value of the others.
    axes[0].rawValue = 1.0f;
    // Row 0 offers its raw 1.0 and row 9 its value of -0.6, so 1.0 wins. If row 0 offered its
    // value of 0.5 instead, the answer would be -0.6.
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputManagerTest, ButtonsAndPerFrameBits)
{
    int mouse0 = Key("mouse 0");
    input->SetKeyState(mouse0, true);
    // One press is seen through the button name, the held state and the mouse button number, with
    // no ProcessInput in between.
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    EXPECT_TRUE(input->GetButton("Fire1"));
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    // Ending the frame forgets that the key went down but not that it is held.
    input->InputEndFrame();
    input->SetKeyState(mouse0, true); // still held: no new down
    EXPECT_FALSE(input->GetButtonDown("Fire1"));
    EXPECT_TRUE(input->GetButton("Fire1"));
    input->SetKeyState(mouse0, false);
    EXPECT_TRUE(input->GetButtonUp("Fire1"));
    EXPECT_FALSE(input->GetButton("Fire1"));
    input->InputEndFrame();

    // Down and up within one frame: all three report it for that frame only.
    int jump = Key("joystick button 3");
    // A tap shorter than a frame must not get lost: GetKey also reports a key that went down in
    // this frame, even though it is already up again.
    input->SetKeyState(jump, true);
    input->SetKeyState(jump, false);
    EXPECT_TRUE(input->GetKeyDown(jump));
    EXPECT_TRUE(input->GetKeyUp(jump));
    EXPECT_TRUE(input->GetKey(jump));
    EXPECT_TRUE(input->GetButton("Jump"));
    EXPECT_TRUE(input->GetAnyKey());
    EXPECT_TRUE(input->GetAnyKeyThisFrame());
    input->InputEndFrame();
    EXPECT_FALSE(input->GetKeyDown(jump));
    EXPECT_FALSE(input->GetKeyUp(jump));
    EXPECT_FALSE(input->GetKey(jump));
    EXPECT_FALSE(input->GetAnyKey());

    // An up for a key not held makes no event.
    input->SetKeyState(Key("space"), false);
    EXPECT_FALSE(input->GetKeyUp(Key("space")));

    // Down/up queries only look at key axes; the held query looks at all.
    input->GetAxes()[6].positiveButton = Key("x");
    input->SetKeyState(Key("x"), true);
    EXPECT_TRUE(input->GetButton("Mouse X"));
    EXPECT_FALSE(input->GetButtonDown("Mouse X"));
}

TEST_F(InputManagerTest, CodesOutsideTheKeyRangeAndCodeZeroAreIgnored)
{
    // 0 and 570 are the neighbours of the valid range 1 to 569, so an off-by-one in the range
    // check shows up here. Code 0 matters most, because every key name that cannot be resolved
    // turns into it.
    for (int code : { 0, -1, -100, 570, 571, 100000 })
    {
        input->SetKeyState(code, true);
        EXPECT_FALSE(input->GetKey(code)) << code;
        EXPECT_FALSE(input->GetKeyDown(code)) << code;
        EXPECT_FALSE(input->GetKeyUp(code)) << code;
    }
    EXPECT_FALSE(input->GetAnyKey());
    // An unknown controller button name maps to 0 and stays unheard.
    input->SetKeyState(KeyNameToKeyCode("joystick 1 button 99"), true);
    EXPECT_FALSE(input->GetAnyKey());
    // The last valid code still works, the counterpart to 570 above.
    input->SetKeyState(569, true);
    EXPECT_TRUE(input->GetKey(569));
}

TEST_F(InputManagerTest, MouseAxesEndFrameAndReset)
{
    // The mouse axes scale the delta by 0.1: 10 gives 1.0 and -20 gives -2.0, so unlike key and
    // joystick axes they are not limited to 1. The z component feeds the scroll wheel.
    input->SetMouseDelta(Vector3f(10.0f, -20.0f, 3.0f));
    input->SetMousePosition(Vector2f(5.0f, 6.0f));
    input->ProcessInput();
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -2.0f);
    // Raw of a mouse axis is its (scaled) value.
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Mouse ScrollWheel"), 0.3f);
    // The delta belongs to one frame. If it survived, the same movement would be applied again in
    // the next.
    input->InputEndFrame();
    EXPECT_FLOAT_EQ(input->GetMouseDelta().x, 0.0f);

    input->SetKeyState(Key("w"), true);
    input->SetJoystickPosition(4, 4, 1.0f);
    input->ProcessInput();
    // The reset clears held keys, axis values and joystick positions but keeps the mouse position,
    // which is a place on the screen and not an input that can be let go.
    input->ResetInputAxes();
    EXPECT_FALSE(input->GetAnyKey());
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickPosition(4, 4), 0.0f);
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, 5.0f);
    EXPECT_FLOAT_EQ(input->GetMousePosition().z, 0.0f);
}

TEST_F(InputManagerTest, EatKeyPressFollowsTheModalWindow)
{
    EXPECT_TRUE(input->GetEatKeyPressOnTextFieldFocus());
    input->SetEatKeyPressOnTextFieldFocus(false);
    EXPECT_FALSE(input->GetEatKeyPressOnTextFieldFocus());
    GUIState& gui = GetGUIState();
    // A window set alone changes nothing. Once it has a modal window, the answer is true although
    // the stored flag is false.
    gui.m_Windows = KESTO_NEW(GUIWindowSet, kMemDefault)();
    EXPECT_FALSE(input->GetEatKeyPressOnTextFieldFocus());
    gui.m_Windows->m_ModalWindow = KESTO_NEW(GUIWindow, kMemDefault)(5);
    EXPECT_TRUE(input->GetEatKeyPressOnTextFieldFocus());
    // The GUI state is shared and outlives this test; a modal window left in it would change the
    // answer for later tests.
    CleanupGUIState();
}

TEST_F(InputManagerTest, AxesStreamAsKeyNames)
{
    InputManager::Axes& axes = input->GetAxes();
    axes.resize(1);
    // Buttons are saved by name. Code 37 has none, so it is written as an empty string and comes
    // back as 0: an unnamed code does not survive a round trip.
    axes[0].positiveButton = 37; // no name
    axes[0].negativeButton = Key("left");
    TestBytes written = WriteObject(*input);
    TestStream expected;
    // Four button names follow the axis name and two empty descriptions, in the order negative,
    // positive, alternative negative, alternative positive. The two one-byte flags then need two
    // bytes of padding before the integers.
    expected.Int(1).String("Horizontal").String("").String("").String("left").String("").String("a").String("d");
    expected.Float(3.0f).Float(0.001f).Float(3.0f).Bool(true).Bool(false).Align().Int(0).Int(0).Int(0);
    EXPECT_TRUE(SameBytes(written, expected.bytes));

    InputManager* other = NewTestObject<InputManager>();
    ASSERT_TRUE(ReadObjectFrom(*other, written));
    ASSERT_EQ(other->GetAxes().size(), 1u);
    EXPECT_EQ(other->GetAxes()[0].positiveButton, 0);
    EXPECT_EQ(other->GetAxes()[0].negativeButton, 276);
    EXPECT_EQ(other->GetAxes()[0].altPositiveButton, Key("d"));
    EXPECT_TRUE(other->GetAxes()[0].snap);

    // Crafted axis with an unknown and an upper-case key name.
    TestStream crafted;
    // "Q" lands in the negative button and "nokey" in the positive one. Neither resolves, so both
    // become 0, and the read as a whole still succeeds.
    crafted.Int(2);
    for (int i = 0; i < 2; ++i)
        crafted.String("Act").String("x").String("y").String("Q").String("nokey").String("").String("z")
            .Float(1.0f).Float(0.5f).Float(2.0f).Bool(false).Bool(true).Align().Int(2).Int(7).Int(3);
    ASSERT_TRUE(ReadObjectFrom(*other, crafted.bytes));
    ASSERT_EQ(other->GetAxes().size(), 2u);
    // The second element is checked because it is read correctly only if the first one consumed
    // exactly its own bytes, padding included. The reference points into the list and must not be
    // used after another read, which may resize it.
    const InputAxis& axis = other->GetAxes()[1];
    EXPECT_EQ(axis.descriptiveName, "x");
    EXPECT_EQ(axis.negativeButton, 0);
    EXPECT_EQ(axis.positiveButton, 0);
    EXPECT_EQ(axis.altPositiveButton, Key("z"));
    EXPECT_TRUE(axis.invert);
    EXPECT_EQ(axis.type, 2);
    EXPECT_EQ(axis.axis, 7);
    EXPECT_EQ(axis.joyNum, 3);
    EXPECT_FLOAT_EQ(axis.dead, 0.5f);

    // A count larger than the stream fails without allocating it.
    TestStream truncated;
    truncated.Int(1000000);
    EXPECT_FALSE(ReadObjectFrom(*other, truncated.bytes));
    DestroySingleObject(other);
}

#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"

TEST_F(InputManagerTest, TypeTreeOfTheAxes)
{
    TypeTree tree;
    GenerateTypeTree(*input, tree, 0);
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& axes = tree.m_Children.front();
    EXPECT_EQ(axes.m_Name, "m_Axes");
    EXPECT_EQ(axes.m_Type, "vector");
    EXPECT_NE(axes.m_MetaFlag & 0x800, 0);
    // The description of one element lies two levels below the vector node, as the last child of
    // its first child.
    const TypeTree& element = axes.m_Children.front().m_Children.back();
    EXPECT_EQ(element.m_Type, "InputAxis");
    EXPECT_EQ(element.m_Version, 3);
    const char* names[] = { "m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton", "positiveButton",
        "altNegativeButton", "altPositiveButton", "gravity", "dead", "sensitivity", "snap", "invert", "type", "axis",
        "joyNum" };
    // Has to stop the test on a mismatch, since the loop below indexes names without a bounds
    // check.
    ASSERT_EQ(element.m_Children.size(), 15u);
    int i = 0;
    for (const TypeTree& field : element.m_Children)
    {
        EXPECT_EQ(field.m_Name, names[i]) << i;
        ++i;
    }
    // The fourth field, negativeButton, is an integer in memory but a string in the tree, matching
    // the key names that are written to the stream.
    EXPECT_EQ(std::next(element.m_Children.begin(), 3)->m_Type, "string");
}
