/*
 * Exercises the keyboard object against the shell's keyboard delegate, and the copy buffer and
 * system information beside it. All three rest on process-wide state, so the tests reset or
 * replace it around their checks. Memory sizes are tested through substitute source functions,
 * which makes the results independent of the machine.
 */
#include "Runtime/iPhone/ScriptKeyboard.h"
#include "Runtime/iPhone/CopyBuffer.h"
#include "Runtime/iPhone/SystemInfoIPhone.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Classes/UI/Keyboard.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    // Resets the shared keyboard both before and after each test, so that none inherits an open
    // keyboard or old text.
    class ScriptKeyboardTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetKeyboardState(); }
        void TearDown() override { ResetKeyboardState(); }
    };

    uint64_t Fail() { return 0; }
    uint64_t PageSize() { return 4096; }
    // 868 pages of 4096 bytes are 3,555,328 bytes, about 3.39 MB, which must be cut to 3.
    uint64_t Pages() { return 3 * 256 + 100; }  // 3 MB and a bit
    uint64_t s_Calls = 0;
    // Widened before the shift because 2048 << 20 is 2^31, too large for a 32-bit int. The counter
    // shows how often the source is asked.
    uint64_t CountedBytes() { ++s_Calls; return uint64_t(2048) << 20; }
}

TEST_F(ScriptKeyboardTest, ReactivationReopensWithTheFlagsButWithoutTheText)
{
    ScriptKeyboard keyboard("opening", 3, false, false, true, true, "hint");
    // Fetched after the constructor has opened the keyboard, since the pointer is dereferenced
    // without a check.
    KeyboardDelegate& d = *KeyboardDelegate::Existing();
    EXPECT_EQ("opening", keyboard.GetText());
    EXPECT_TRUE(keyboard.IsActive());
    keyboard.SetText("typed");
    EXPECT_EQ("typed", d.GetTextField().text);

    keyboard.SetActive(false);
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_TRUE(keyboard.IsDone());
    // Type, flags and placeholder must survive this reopening, while the typed text must be gone.
    keyboard.SetActive(true);
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_EQ("", keyboard.GetText());
    const KeyboardInputControl& f = d.GetTextField();
    EXPECT_EQ(3, f.keyboardType);
    EXPECT_EQ(1, f.autocorrectionType);
    EXPECT_EQ(1, f.keyboardAppearance);
    EXPECT_TRUE(f.secure);
    EXPECT_EQ("hint", f.placeholder);

    Rectf area = keyboard.GetArea();
    EXPECT_EQ(0.0f, area.width);
    keyboard.SetInputHidden(true);
    EXPECT_TRUE(keyboard.IsInputHidden());

    // Closing this way must not count as a cancel by the user.
    HideOnScreenKeyboard();  // a new level starts loading
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.WasCanceled());
}

// Null for both texts must behave like empty strings; the multiline flag is passed as true and
// read back from the delegate.
TEST_F(ScriptKeyboardTest, NullTextsOpenEmpty)
{
    ScriptKeyboard keyboard(nullptr, 0, true, true, false, false, nullptr);
    EXPECT_EQ("", keyboard.GetText());
    EXPECT_TRUE(KeyboardDelegate::Existing()->IsMultiline());
}

TEST(CopyBuffer, SharedAcrossFieldsAndSeparateFromTheSystem)
{
    SetCopyBuffer(EngineString("copied text"));
    EngineString a, b;
    GetCopyBuffer(a);
    GetCopyBuffer(b);
    EXPECT_EQ("copied text", a);
    EXPECT_EQ(a, b);
    // Changing one reader's string must alter neither the buffer nor what the next reader gets.
    a = "changed";
    GetCopyBuffer(b);
    EXPECT_EQ("copied text", b) << "readers get a copy";
    // Empties the shared buffer so that the text doesn't reach later tests.
    SetCopyBuffer(EngineString());
}

TEST(SystemInfoIPhone, TextsAndMemory)
{
    EngineString os = GetOperatingSystemText();
    EXPECT_EQ(EngineString((std::string(GetSystemName().c_str()) + " " + GetSystemVersion().c_str()).c_str()), os);
    EXPECT_FALSE(GetProcessorTypeText().empty());
    EXPECT_GE(GetProcessorCountForScripts(), 1);
    EXPECT_EQ(IsIPhone(), SupportsVibration());

    // The remainder below a full megabyte is dropped.
    EXPECT_EQ(1, PhysicalMemoryMBFromBytes((uint64_t(1) << 20) + 12345));
    // 8 GB needs more than 32 bits in bytes, so this also guards against a narrowing before the
    // division.
    EXPECT_EQ(8192, PhysicalMemoryMBFromBytes(uint64_t(8) << 30));

    PhysicalMemorySources s = { Fail, PageSize, Pages };
    SetPhysicalMemorySources(s);
    EXPECT_EQ(3, GetPhysicalMemoryMB()) << "page statistics when the size query fails";
    // With every source failing the answer must be 0, so the 3 found before may not be kept across
    // a change of sources.
    s = { Fail, Fail, Fail };
    SetPhysicalMemorySources(s);
    EXPECT_EQ(0, GetPhysicalMemoryMB());
    // The page functions may be null here because the size query succeeds and they aren't needed.
    s = { CountedBytes, nullptr, nullptr };
    SetPhysicalMemorySources(s);
    s_Calls = 0;
    EXPECT_EQ(2048, GetPhysicalMemoryMB());
    EXPECT_EQ(2048, GetPhysicalMemoryMB());
    EXPECT_EQ(1u, s_Calls) << "kept once known";
    ResetSystemInfoCache();
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}
