/*
 * Checks which sampler settings a Texture2D sends to the graphics device, and when, by reading
 * back the text lines a RecordingGfxDevice keeps for each call. The fixture installs that device,
 * creates one texture and clears the recording, so a test sees only the calls it caused.
 * Anisotropy mode and limits, colour space and the TexEnv hooks are process-wide state, which is
 * why TearDown puts them back. The last test covers clamping of bad settings and the index
 * bookkeeping of TexEnv users.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
    // Registers the classes on first use only, since registration lasts for the whole process. The
    // texture has no pixels or size, which is enough for tests of its settings. The caller
    // destroys it.
    Texture2D* NewTexture()
    {
        if (Object::FindClassInfo(28) == nullptr)
        {
            RegisterClass_Object();
            Texture2D::RegisterClassStatic();
            Object::InitializeAllClasses();
        }
        return static_cast<Texture2D*>(Object::CreateByClassID(28, 0, kMemTexture, kRegisterNow));
    }

    class TextureBaseTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetGraphicsCaps();
            // The device is installed before the texture exists, and whatever creation records is
            // cleared at the end of SetUp.
            SetGfxDevice(&m_Device);
            Texture::ResetGlobalTextureState();
            m_Texture = NewTexture();
            m_Device.ClearCalls();
        }
        void TearDown() override
        {
            // The texture goes while its device is still installed. The device is a member of the
            // fixture, so the global pointer to it must be cleared before the fixture dies.
            DestroySingleObject(m_Texture);
            SetGfxDevice(nullptr);
            Texture::ResetGlobalTextureState();
            SetActiveColorSpace(-1);
            // Drops the hook a test may have installed, so it is not called for textures of later
            // tests.
            GetTexEnvUserHooks() = TexEnvUserHooks();
        }
        // The anisotropy of the last SetTextureParams call (-1 when none).
        int LastAniso() const
        {
            int aniso = -1;
            for (const EngineString& call : m_Device.GetCalls())
            {
                unsigned id;
                int dim, filter, wrap, level, mip, cs;
                // Only lines where all seven numbers parse count, so other device calls are passed
                // over. Each match overwrites the last, leaving the newest level.
                if (sscanf(call.c_str(), "SetTextureParams %u %d %d %d %d %d %d", &id, &dim, &filter, &wrap, &level,
                        &mip, &cs) == 7)
                    aniso = level;
            }
            return aniso;
        }

        RecordingGfxDevice m_Device;
        Texture2D* m_Texture = nullptr;
    };
}

TEST_F(TextureBaseTest, SettersReachTheDeviceOnlyOnAChange)
{
    EXPECT_EQ(1, m_Texture->GetFilterMode());
    EXPECT_EQ(1, m_Texture->GetAnisoLevel());
    // These four calls repeat the values a new texture already has, so none may reach the device.
    m_Texture->SetFilterMode(1);
    m_Texture->SetWrapMode(0);
    m_Texture->SetAnisoLevel(1);
    m_Texture->SetMipMapBias(0.0f);
    EXPECT_TRUE(m_Device.GetCalls().empty());
    m_Texture->SetFilterMode(2);
    m_Texture->SetWrapMode(1);
    m_Texture->SetAnisoLevel(4);
    m_Texture->SetMipMapBias(-0.5f);
    ASSERT_EQ(4u, m_Device.GetCalls().size());
    char expected[96];
    // The numbers after the id are dimension 2, filter 2, wrap 1, anisotropy 4, mip 0 and colour
    // space 0. The bias change still makes a call of its own, the fourth, though its -0.5 does not
    // show in the line.
    snprintf(expected, sizeof(expected), "SetTextureParams %u 2 2 1 4 0 0", m_Texture->GetTextureID());
    EXPECT_EQ(expected, m_Device.GetCalls()[3]);
}

TEST_F(TextureBaseTest, AnisotropyFollowsTheGlobalModeAndLimits)
{
    struct Case
    {
        int mode, level, expected;
    };
    // Mode 2 lifts low levels to the default minimum 9 and caps at 16, yet an explicit 0 still
    // means 1. Mode 1 keeps the level within 1 to 16, so 20 becomes 16 and -3 becomes 1. Mode 0
    // turns level 12 into 1.
    const Case cases[] = {
        { 2, 1, 9 }, { 2, 12, 12 }, { 2, 20, 16 }, { 2, 0, 1 }, { 2, -3, 9 },
        { 1, 1, 1 }, { 1, 20, 16 }, { 1, -3, 1 }, { 0, 12, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        Texture::SetAnisoLimit(c.mode, true);
        m_Texture->SetAnisoLevel(c.level);
        // Cleared after both setters, so the value read back comes from ApplySettings alone.
        m_Device.ClearCalls();
        m_Texture->ApplySettings();
        EXPECT_EQ(c.expected, LastAniso());
    }
    // Point sampling never filters anisotropically.
    Texture::SetAnisoLimit(2);
    // The level is still 12 from the last row and mode 2 would pass it on, so the 1 expected here
    // is due to the filter mode.
    m_Texture->SetFilterMode(0);
    EXPECT_EQ(1, LastAniso());

    // A mode change reaches every live texture at once; the same mode again does nothing.
    m_Texture->SetFilterMode(1);
    m_Texture->SetAnisoLevel(1);
    m_Device.ClearCalls();
    // Mode 2 is already in force from the point sampling check, so nothing is sent.
    Texture::SetAnisoLimit(2);
    EXPECT_TRUE(m_Device.GetCalls().empty());
    Texture::SetAnisoLimit(1);
    EXPECT_EQ(1, LastAniso());
    // The texture's own level stays 1 throughout; going back to mode 2 lifts it to the minimum of
    // 9 without touching the texture.
    Texture::SetAnisoLimit(2);
    EXPECT_EQ(9, LastAniso());

    // The limits: -1 means the default; out-of-range values are logged and kept.
    LogCapture log;
    Texture::SetGlobalAnisotropicFilteringLimits(4, 8);
    int minimum = 0, maximum = 0;
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(4, minimum);
    EXPECT_EQ(8, maximum);
    // Both limits are out of range, one on each side, so a single call must log two messages.
    Texture::SetGlobalAnisotropicFilteringLimits(0, 20);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(20, maximum);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(9, minimum);
    EXPECT_EQ(16, maximum);
}

TEST_F(TextureBaseTest, ColorSpaceReachesTheDeviceOnlyInLinearRendering)
{
    m_Texture->SetStoredColorSpace(1);
    SetActiveColorSpace(kGammaColorSpace);
    m_Device.ClearCalls();
    m_Texture->ApplySettings();
    EXPECT_NE(std::string::npos, std::string(m_Device.GetCalls().back().c_str()).rfind(" 0"));
    SetActiveColorSpace(kLinearColorSpace);
    m_Device.ClearCalls();
    m_Texture->ApplySettings();
    const std::string call = m_Device.GetCalls().back().c_str();
    // Colour space is the last number in the line. The space before it proves the number is
    // exactly 1 and not a longer one ending in 1.
    EXPECT_EQ(' ', call[call.size() - 2]);
    EXPECT_EQ('1', call.back());
}

TEST_F(TextureBaseTest, ConsistencyClampsAndUsersKeepTheirIndices)
{
    // Writes past the setters, so that CheckConsistency is what has to bring 5 down to 2 and 3
    // down to 1.
    GLTextureSettings& settings = const_cast<GLTextureSettings&>(m_Texture->GetSettings());
    settings.m_FilterMode = 5;
    settings.m_WrapMode = 3;
    m_Texture->CheckConsistency();
    EXPECT_EQ(2, m_Texture->GetFilterMode());
    EXPECT_EQ(1, m_Texture->GetWrapMode());

    // Static, because the hook lambda captures nothing and can still reach them.
    static int s_Index[3];
    static Texture* s_Owner[3];
    GetTexEnvUserHooks().setRegistration = [](ShaderLang::TexEnv* env, Texture* texture, int index) {
        // The users are made-up pointers with values 1 to 3, so that none is null; subtracting one
        // gives the slot. They must never be dereferenced.
        const intptr_t slot = reinterpret_cast<intptr_t>(env) - 1;
        s_Owner[slot] = texture;
        s_Index[slot] = index;
    };
    ShaderLang::TexEnv* users[3];
    for (intptr_t i = 0; i < 3; ++i)
    {
        users[i] = reinterpret_cast<ShaderLang::TexEnv*>(i + 1);
        m_Texture->AddTexEnvUser(users[i]);
        EXPECT_EQ(int(i), s_Index[i]);
    }
    // The last user fills the gap: users 1, 2, 3 become 3, 2. The hook is called for the moved
    // user with its new index 0 and for the removed one with a null texture.
    m_Texture->RemoveTexEnvUser(users[0], 0);
    ASSERT_EQ(2u, m_Texture->GetTexEnvUsers().size());
    EXPECT_EQ(users[2], m_Texture->GetTexEnvUsers()[0]);
    EXPECT_EQ(0, s_Index[2]);
    EXPECT_EQ(nullptr, s_Owner[0]);
    // Releasing the device resources detaches every user and returns the texture id.
    m_Texture->ReleaseDeviceResources();
    EXPECT_TRUE(m_Texture->GetTexEnvUsers().empty());
    EXPECT_EQ(nullptr, s_Owner[1]);
    EXPECT_EQ(nullptr, s_Owner[2]);
    EXPECT_EQ(0u, m_Texture->GetTextureID());
}
