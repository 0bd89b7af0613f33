/*
 * Checks that a movie's sound reaches the audio manager's mix, by playing a fixture movie and
 * measuring the frequency and peak of the mixed blocks. The fixture adds a manual clock and the
 * movie output hooks to AudioTest.
 */
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/MovieSoundOutput.h"

#include "Platform/Shell/Media/MovieTestSupport.h"
#include "Platform/Shell/MediaAudio.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/PlatformClock.h"

using namespace MovieTesting;

namespace
{
    class MovieSoundOutputTest : public AudioTest
    {
    protected:
        void SetUp() override
        {
            AudioTest::SetUp();
            Platform::SetClockKind(Platform::ClockKind::kManual);
            // Installed after the base SetUp, since opening a stream needs the manager and its
            // kit.
            InstallMovieSoundOutput();
        }
        void TearDown() override
        {
            // The hooks are reset while the manager still exists.
            Platform::ResetMediaAudioOutput();
            AudioTest::TearDown();
        }
        std::unique_ptr<Platform::MediaPlayer> Player(const std::string& name)
        {
            const Platform::MediaURL url = Platform::MediaURL::FileURLWithPath(FixturePath(name));
            return std::unique_ptr<Platform::MediaPlayer>(
                new Platform::MediaPlayer(std::make_shared<Platform::PlayerItem>(Platform::MediaLibrary::Shared().AssetForURL(url))));
        }
        // Half a second of the mix: 23 blocks of 1024 frames at 48 kHz.
        std::vector<float> HalfASecond() { return Mix(23); }
    };
}

TEST_F(MovieSoundOutputTest, AMoviePlaysIntoTheMixWhileTheEngineIsPausedAtThePlayersVolume)
{
    // Paused before the movie starts, so the tone below shows that the engine's pause does not
    // silence it.
    m_Manager->SetPause(true);
    std::unique_ptr<Platform::MediaPlayer> player = Player("colours-h264-aac.mp4");
    player->Play();
    const std::vector<float> first = HalfASecond();
    EXPECT_NEAR(440.0, Frequency(first, 2, 48000), 3.0);
    const float peak = Peak(first);
    EXPECT_GT(peak, 0.3f);

    m_Manager->SetVolume(0.5f);
    // Moves on to the movie's second tone: 23 + 30 blocks are 54272 frames, so the next window
    // starts at about 1.13 seconds.
    Mix(30);
    const std::vector<float> quieter = HalfASecond();
    EXPECT_NEAR(660.0, Frequency(quieter, 2, 48000), 3.0);
    EXPECT_NEAR(peak * 0.5f, Peak(quieter), 0.03f);

    player->Pause();
    // These two blocks are discarded, so the silence is measured only after the pause has had time
    // to reach the mix.
    Mix(2);
    EXPECT_EQ(0.0f, Peak(HalfASecond())) << "the sound pauses with the movie";
    player->Play();
    EXPECT_GT(Peak(HalfASecond()), 0.1f);
    player.reset();
    Mix(2);
    EXPECT_EQ(0.0f, Peak(HalfASecond())) << "and stops with it";
}
