/*
 * Checks the cursor state through its static calls and queries: falling back to the default, and
 * keeping one entry per device texture id. Both tests share process-wide state, which TearDown
 * resets.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/CursorState.h"
#include "Runtime/Misc/EngineClassesTestSupport.h"

namespace
{
class CursorStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEngineClassesRegistered();
        // Any object stands in for a texture here: the state keeps only ids.
        m_First = Object::CreateByClassID(11, 0, kMemBaseObject, kRegisterNow);
        m_Second = Object::CreateByClassID(30, 0, kMemBaseObject, kRegisterNow);
    }
    void TearDown() override
    {
        // The id function is not part of the state that Destroy deletes, so it needs its own reset
        // to keep the constant 77 out of later tests.
        CursorState::SetDeviceTextureIDFunction(nullptr);
        CursorState::Destroy();
        DestroySingleObject(m_First);
        DestroySingleObject(m_Second);
    }
    Object* m_First = nullptr;
    Object* m_Second = nullptr;
};

TEST_F(CursorStateTest, NoTextureRestoresTheDefault)
{
    // A null texture is ignored, so the default stays unset.
    CursorState::SetDefaultCursor(nullptr, 1, 1);
    EXPECT_FALSE(CursorState::IsDefaultSet());
    CursorState::SetDefaultCursor(m_First, 2, 3);
    EXPECT_TRUE(CursorState::IsDefaultSet());
    CursorState::SetCursor(m_Second, 5, 6, 0);
    EXPECT_EQ(m_Second->GetInstanceID(), CursorState::GetCurrentCursor().textureInstanceID);
    CursorState::SetCursor(nullptr, 0, 0, 0);
    EXPECT_EQ(m_First->GetInstanceID(), CursorState::GetCurrentCursor().textureInstanceID);
    EXPECT_EQ(2.0f, CursorState::GetCurrentCursor().hotspotX);
    EXPECT_EQ(3.0f, CursorState::GetCurrentCursor().hotspotY);
}

TEST_F(CursorStateTest, EntriesAreKeptPerDeviceTextureAndReplacedWhenTheHotspotMoves)
{
    CursorState::SetCursor(m_First, 4, 4, 0);
    // Floats near 4 are about 4.8e-7 apart, so this literal rounds to 4 and the entry is reused.
    CursorState::SetCursor(m_First, 4.0000001f, 4, 0);
    EXPECT_EQ(1u, CursorState::GetEntryCount());
    EXPECT_FLOAT_EQ(4.0000001f, CursorState::GetCurrentCursor().hotspotX);

    // A move from 4 to 8 exceeds the tolerance: the old entry is erased and a new one takes its
    // id, leaving the count at 1.
    CursorState::SetCursor(m_First, 8, 4, 0);
    EXPECT_EQ(1u, CursorState::GetEntryCount());
    EXPECT_EQ(8.0f, CursorState::GetCurrentCursor().hotspotX);
    CursorState::SetCursor(m_Second, 1, 1, 2);
    EXPECT_EQ(2u, CursorState::GetEntryCount());

    // Two textures the device knows under one id share an entry.
    CursorState::Destroy();
    CursorState::SetDeviceTextureIDFunction([](Object*) { return 77; });
    CursorState::SetCursor(m_First, 1, 1, 0);
    CursorState::SetCursor(m_Second, 1, 1, 0);
    EXPECT_EQ(1u, CursorState::GetEntryCount());
    // The second call finds the entry made for m_First, whose instance id therefore stays current.
    EXPECT_EQ(m_First->GetInstanceID(), CursorState::GetCurrentCursor().textureInstanceID);
}
} // namespace
