/*
 * Exercises the audio source against a real manager and mixer, from the fixture's AudioTest base.
 * The first tests cover stored settings and the rolloff formula, the middle ones the channels
 * behind Play and PlayOneShot, including a volume write while another thread is mixing. The rest
 * cover playback control, clip changes, group routing, the distance-driven low-pass cutoff and the
 * choice of update pass. Tests that play sound build a clip, hand it to NewSource and start
 * playback themselves, then look at channels, groups or mixed samples.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"

using namespace AudioKit;

namespace
{
    class AudioSourceTest : public AudioTest
    {
    protected:
        // Builds an object named "Source", a name that one expected log message contains. extra
        // adds one more component, such as a filter.
        AudioSource& NewSource(AudioClip* clip = nullptr, const char* extra = nullptr)
        {
            Kesto::GameObject& go = NewObject("Source", "AudioSource", extra);
            AudioSource& source = Get<AudioSource>(go);
            // Off before the clip is assigned, so that sound starts only when a test calls Play.
            source.SetPlayOnAwake(false);
            if (clip != nullptr)
                source.SetAudioClip(clip);
            return source;
        }
    };
}

TEST_F(AudioSourceTest, SettersClampAsTheyStore)
{
    AudioSource& s = NewSource();
    struct Case
    {
        const char* what;
        void (*set)(AudioSource&);
        float (*get)(AudioSource&);
        float expected;
    };
    // The rows run in order on one source, so a row must set whatever it depends on; "max below
    // min" sets its own minimum of 4 first. Pitch 10 is expected back unchanged, because that
    // setter has no range.
    const Case cases[] = {
        { "volume 2", [](AudioSource& a) { a.SetVolume(2); }, [](AudioSource& a) { return a.GetVolume(); }, 1 },
        { "priority 300", [](AudioSource& a) { a.SetPriority(300); }, [](AudioSource& a) { return float(a.GetPriority()); }, 255 },
        { "pan -4", [](AudioSource& a) { a.SetPan(-4); }, [](AudioSource& a) { return a.GetPan(); }, -1 },
        { "doppler 9", [](AudioSource& a) { a.SetDopplerLevel(9); }, [](AudioSource& a) { return a.GetDopplerLevel(); }, 5 },
        { "min -3", [](AudioSource& a) { a.SetMinDistance(-3); }, [](AudioSource& a) { return a.GetMinDistance(); }, 0 },
        { "max below min", [](AudioSource& a) { a.SetMinDistance(4); a.SetMaxDistance(2); }, [](AudioSource& a) { return a.GetMaxDistance(); }, 4 },
        { "pitch 10", [](AudioSource& a) { a.SetPitch(10); }, [](AudioSource& a) { return a.GetPitch(); }, 10 },
        { "spread 720", [](AudioSource& a) { a.SetSpread(720); }, [](AudioSource& a) { return a.GetSpread(); }, 360 },
        { "pan level -1", [](AudioSource& a) { a.SetPanLevel(-1); }, [](AudioSource& a) { return a.GetPanLevel(); }, 0 },
    };
    for (const Case& c : cases)
    {
        c.set(s);
        EXPECT_FLOAT_EQ(c.expected, c.get(s)) << c.what;
    }
    // The 720 degrees from the table were cut to 360, which the curve holds as the fraction 1.
    EXPECT_FLOAT_EQ(1.0f, s.GetSpreadCurve().GetKey(0).value);
    // The consistency check narrows what the setters let through.
    s.CheckConsistency();
    // The pitch is still 10 from the table until the check cuts it to 3.
    EXPECT_FLOAT_EQ(3.0f, s.GetPitch());
    s.SetMinDistance(2);
    s.SetMaxDistance(2);
    s.CheckConsistency();
    EXPECT_FLOAT_EQ(2.0f + 0.000001f, s.GetMaxDistance());
}

TEST_F(AudioSourceTest, InfiniteAndNaNPitchesAreRefused)
{
    AudioSource& s = NewSource();
    // A value other than the default of 1, so that a refused pitch can be told from a reset one.
    s.SetPitch(1.5f);
    LogCapture log;
    s.SetPitch(INFINITY);
    s.SetPitch(NAN);
    // One message per bad value: SetPitch returns after the infinity test, so the NaN message
    // isn't logged for it as well.
    EXPECT_EQ(1, log.Count("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_EQ(1, log.Count("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
    EXPECT_FLOAT_EQ(1.5f, s.GetPitch());
}

TEST_F(AudioSourceTest, RolloffGainsFollowTheMode)
{
    AudioSource& s = NewSource();
    struct Case
    {
        int mode;
        float min, max, scale, distance, gain;
    };
    // Linear from 1 to 11: distance 0 gives 1.1, cut to 1; 6 gives 0.5; 20 gives -0.9, cut to 0.
    // Logarithmic from 1: distance 0.5 gives 2, cut to 1; 4 gives 0.25, or 1/7 once scale 2
    // stretches it to 7. A custom curve with maximum 0 and the unlisted mode 7 both give 1.
    const Case cases[] = {
        { 1, 1, 11, 1, 0, 1 }, { 1, 1, 11, 1, 6, 0.5f }, { 1, 1, 11, 1, 11, 0 }, { 1, 1, 11, 1, 20, 0 },
        { 0, 1, 500, 1, 0.5f, 1 }, { 0, 1, 500, 1, 4, 0.25f }, { 0, 1, 500, 2, 4, 1.0f / 7.0f },
        { 2, 1, 0, 1, 3, 1 }, { 7, 1, 11, 1, 6, 1 },
    };
    for (const Case& c : cases)
    {
        s.SetRolloffMode(c.mode);
        s.SetMinDistance(c.min);
        s.SetMaxDistance(std::max(c.min, c.max));
        // The setters won't store a maximum below the minimum, so this row sets both to 0 to reach
        // the custom mode's guard against dividing by zero.
        if (c.max < c.min)
        {
            s.SetMinDistance(0);
            s.SetMaxDistance(0);
        }
        // The scale belongs to the manager, so it is set for each row; otherwise the 2 of one row
        // would carry over to the next.
        m_Manager->SetRolloffScale(c.scale);
        EXPECT_NEAR(c.gain, s.GetRolloffGain(c.distance), 1e-6f) << "mode " << c.mode << " at " << c.distance;
    }
}

TEST_F(AudioSourceTest, ChannelUserDataNamesTheSourceAndTagsOneShots)
{
    AudioClip& clip = NewClip(TestSine(9600, 440, 48000, 0.5f));
    AudioSource& s = NewSource(&clip);
    s.Play();
    s.PlayOneShot(clip, 0.5f);
    ASSERT_NE(nullptr, s.GetMainChannel());
    ASSERT_EQ(1u, s.GetOneShots().size());
    void* data = nullptr;
    s.GetOneShots()[0]->channel->getUserData(&data);
    // The set bit marks the user data as a OneShot record; the two lookups below show that both
    // kinds of channel still lead to the same source.
    EXPECT_EQ(1u, reinterpret_cast<uintptr_t>(data) & 1u);
    EXPECT_EQ(&s, AudioSource::GetFromChannel(s.GetMainChannel()));
    EXPECT_EQ(&s, AudioSource::GetFromChannel(s.GetOneShots()[0]->channel));
    // A channel that carries nothing gets no gain.
    Channel* bare = m_Manager->PlaySound(clip.GetSound(), true);
    // Nothing has attached a source to this channel, as it was started through the manager
    // directly.
    EXPECT_EQ(nullptr, AudioSource::GetFromChannel(bare));
    EXPECT_EQ(0.0f, AudioSource::RolloffCallback(bare, 1.0f));
    // The loop flag leaves the one-shot alone.
    s.SetLoop(true);
    Mode mode = 0;
    s.GetOneShots()[0]->channel->getMode(&mode);
    // SetLoop reaches both channels but has to give them opposite modes.
    EXPECT_TRUE(mode & kModeLoopOff);
    s.GetMainChannel()->getMode(&mode);
    EXPECT_TRUE(mode & kModeLoopNormal);
}

// The scripts' quick volume write: SetVolume's result on the source and each channel, or, while
// another thread mixes, false with nothing changed.
TEST_F(AudioSourceTest, TrySetVolumeActsAsSetVolumeOrChangesNothingWhileTheMixerRuns)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    AudioSource& s = NewSource(&clip);
    s.Play();
    s.PlayOneShot(clip, 0.5f);
    ASSERT_NE(nullptr, s.GetMainChannel());
    ASSERT_EQ(1u, s.GetOneShots().size());
    auto channelVolumes = [&s]() {
        // Starting from -1, which no clamped volume can be, a failed read shows up in the
        // comparison.
        float main = -1.0f, oneShot = -1.0f;
        s.GetMainChannel()->getVolume(&main);
        s.GetOneShots()[0]->channel->getVolume(&oneShot);
        return std::make_pair(main, oneShot);
    };
    // The quick write goes first and its result is recorded, then SetVolume with the same input
    // must lead to the same state. 2 and -0.5 show that both clamp alike. 0.3 comes last and is
    // the volume the second half expects to survive.
    for (float volume : { 0.8f, 2.0f, -0.5f, 0.3f })
    {
        EXPECT_TRUE(s.TrySetVolume(volume)) << volume;
        const float tried = s.GetVolume();
        const auto triedChannels = channelVolumes();
        s.SetVolume(volume);
        EXPECT_EQ(s.GetVolume(), tried) << volume;
        EXPECT_EQ(channelVolumes(), triedChannels) << volume;
    }

    // A DSP that stops the mixer at a known point. The mixing thread sets stage 1 and spins inside
    // Read until the test sets 2, so the volume write in between surely meets a running mix.
    struct Hold
    {
        std::atomic<int> stage{0}; // 1: inside the mix, 2: let it finish
        static Result Read(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
        {
            void* user = nullptr;
            state->instance->getUserData(&user);
            Hold* hold = static_cast<Hold*>(user);
            hold->stage = 1;
            while (hold->stage.load() != 2)
                std::this_thread::yield();
            // Passes the input through unchanged: length frames of inChannels samples each.
            std::memcpy(out, in, sizeof(float) * length * unsigned(inChannels));
            return kOK;
        }
    } hold;
    DSPDescription description;
    // Zeroes the fields the test doesn't fill in, so the kit doesn't read garbage from the stack.
    std::memset(&description, 0, sizeof(description));
    description.read = Hold::Read;
    description.userData = &hold;
    DSP* unit = nullptr;
    System* system = m_Manager->GetKitSystem();
    ASSERT_EQ(kOK, system->createDSP(&description, &unit));
    ChannelGroup* master = nullptr;
    ASSERT_EQ(kOK, system->getMasterChannelGroup(&master));
    // On the master group, so that the mix is bound to pass through the unit.
    ASSERT_EQ(kOK, master->addDSP(unit, nullptr));
    const auto before = channelVolumes();
    std::thread mixer([this] { Mix(1); });
    // Waits until the mixer is inside Read. Without this, TrySetVolume could run before the mix
    // starts and succeed.
    while (hold.stage.load() != 1)
        std::this_thread::yield();
    // EXPECT and not ASSERT while the thread runs: an early return would destroy a joinable
    // std::thread, which ends the program.
    EXPECT_FALSE(s.TrySetVolume(0.9f));
    EXPECT_EQ(0.3f, s.GetVolume());
    // Has to come before the join, as the mixer thread spins until it sees this value.
    hold.stage = 2;
    mixer.join();
    EXPECT_EQ(before, channelVolumes());
    // The unit's user data points at the local hold, so it must leave the network before the test
    // returns.
    ASSERT_EQ(kOK, unit->remove());
    ASSERT_EQ(kOK, unit->release());
}

TEST_F(AudioSourceTest, ATwoDimensionalSourceMixesTheClipAtItsVolumeAndCentrePan)
{
    const std::vector<float> tone = TestSine(4096, 440, 48000, 0.5f);
    AudioClip& clip = NewClip(tone);
    AudioSource& s = NewSource(&clip);
    s.SetVolume(0.5f);
    s.Play();
    // Must yield at least as many stereo frames as the tone has samples, since the loop below
    // indexes that far.
    const std::vector<float> out = Mix(4);
    // Expected level: the sample as stored in 16 bits, times volume 0.5, times 0.7071 for centre
    // pan on either side. A sample of 0.5 becomes 16384 / 32768 = 0.5 and comes out near 0.1768.
    // Output is interleaved, so frame i starts at i * 2.
    for (size_t i = 0; i < tone.size(); ++i)
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(std::round(tone[i] * 32767.0f) / 32768.0f * 0.5f * 0.70710678f, out[i * 2 + c], 1e-4f) << i;
}

TEST_F(AudioSourceTest, PlayRestartsPauseResumesAndDisabledSourcesSaySo)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    AudioSource& s = NewSource(&clip);
    s.Play();
    Channel* first = s.GetMainChannel();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(s.IsPlaying());
    s.Play();
    EXPECT_NE(nullptr, s.GetMainChannel());
    bool playing = true;
    // The old handle may have become invalid or may just report that it stopped; either proves
    // that the second Play replaced it.
    EXPECT_TRUE(first->isPlaying(&playing) != kOK || !playing);

    s.Pause();
    // Remembered so that the next Play can be shown to continue this same channel.
    Channel* paused = s.GetMainChannel();
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_EQ(paused, s.GetMainChannel()); // resumed, not restarted
    EXPECT_TRUE(s.IsPlaying());

    s.Stop(true);
    EXPECT_EQ(nullptr, s.GetMainChannel());
    EXPECT_FALSE(s.IsPlaying());

    s.SetEnabled(false);
    LogCapture log;
    s.Play();
    s.PlayOneShot(clip);
    // One message from Play and one from PlayOneShot, as both refuse a disabled source.
    EXPECT_EQ(2, log.Count("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, ASourceWithoutClipPlaysOnlyCustomFilters)
{
    AudioSource& bare = NewSource();
    LogCapture log;
    bare.Play();
    // Checked before the second source exists, so the log covers the bare source alone: no clip
    // and no filter is quietly ignored.
    EXPECT_TRUE(log.entries().empty());
    // A chorus is a built-in filter and produces no sound of its own, so Play warns and creates no
    // channel.
    AudioSource& filtered = NewSource(nullptr, "AudioChorusFilter");
    filtered.Play();
    EXPECT_EQ(1, log.Count("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Source)."));
    EXPECT_EQ(nullptr, filtered.GetMainChannel());
}

TEST_F(AudioSourceTest, SwitchingTheClipStopsEverythingButTheSameClipDoesNot)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    AudioClip& other = NewClip(TestSine(48000, 220, 48000, 0.5f));
    AudioSource& s = NewSource(&clip);
    s.Play();
    s.PlayOneShot(clip);
    // Assigning the same clip again must not cut off what is playing.
    s.SetAudioClip(&clip);
    EXPECT_NE(nullptr, s.GetMainChannel());
    s.SetAudioClip(&other);
    EXPECT_EQ(nullptr, s.GetMainChannel());
    EXPECT_TRUE(s.GetOneShots().empty());
}

TEST_F(AudioSourceTest, TheManagerGroupFollowsTheTwoFlags)
{
    AudioSource& s = NewSource();
    // Creates the groups before the loop asks for the wet group's parent.
    s.SetupGroups();
    struct Case
    {
        bool bypassListenerEffects, ignoreListenerVolume;
        ChannelGroup* expected;
    };
    const Case cases[] = {
        { false, false, m_Manager->GetChannelGroup_FX_UseVolume() },
        { false, true, m_Manager->GetChannelGroup_FX_IgnoreVolume() },
        { true, false, m_Manager->GetChannelGroup_NoFX_UseVolume() },
        { true, true, m_Manager->GetChannelGroup_NoFX_IgnoreVolume() },
    };
    for (const Case& c : cases)
    {
        // This setter redoes the routing even when its flag is unchanged, while the next one
        // returns early, so each row is routed at least once.
        s.SetBypassListenerEffects(c.bypassListenerEffects);
        s.SetIgnoreListenerVolume(c.ignoreListenerVolume);
        ChannelGroup* parent = nullptr;
        s.GetWetGroup()->getParentGroup(&parent);
        EXPECT_EQ(c.expected, parent) << c.bypassListenerEffects << c.ignoreListenerVolume;
    }
    // Bypassing the effects hangs the dry group straight under the manager group.
    s.SetBypassEffects(true);
    ChannelGroup* parent = nullptr;
    s.GetDryGroup()->getParentGroup(&parent);
    // Both flags are still true from the last row, which is why this group is expected.
    EXPECT_EQ(m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), parent);
}

TEST_F(AudioSourceTest, TheLowPassCurveSetsTheCutoffByDistanceToTheListener)
{
    NewObject("Ear", "AudioListener");
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f), 1, 16, true);
    AudioSource& s = NewSource(&clip, "AudioLowPassFilter");
    Kesto::GameObject& go = s.GetGameObject();
    AudioLowPassFilter& lowPass = Get<AudioLowPassFilter>(go);
    s.SetMaxDistance(100);
    // The test never moves the listener, so the distances below are measured from where it reports
    // itself here.
    m_Manager->Update(); // the listener reports its place
    // One key: the filter's own cutoff stays.
    lowPass.m_CutoffFrequency = 1234;
    s.Play();
    s.UpdateChannel3D(s.GetMainChannel());
    EXPECT_FLOAT_EQ(1234.0f, lowPass.m_CutoffFrequency);
    AnimationCurve::Keyframe keys[2] = {};
    keys[1].time = 1;
    keys[1].value = 1;
    // Slopes of 1 make the curve a straight line from 0 to 1, so halfway along its value is 0.5.
    keys[0].outSlope = keys[1].inSlope = 1;
    keys[1].outSlope = keys[0].inSlope = 1;
    lowPass.lowpassLevelCustomCurve.SetKeys(keys, 2);
    TransformOf(go).SetPosition(Vector3f(50, 0, 0));
    s.UpdateChannel3D(s.GetMainChannel());
    // 50 units of a maximum of 100 read the curve at 0.5, for a cutoff of 11005.
    EXPECT_NEAR(22000.0f - 21990.0f * 0.5f, lowPass.m_CutoffFrequency, 0.5f);
    TransformOf(go).SetPosition(Vector3f(0, 0, 0));
    s.UpdateChannel3D(s.GetMainChannel());
    // At the listener the curve reads 0, which opens the filter to 22000 and shows that the cutoff
    // follows movement both ways.
    EXPECT_NEAR(22000.0f, lowPass.m_CutoffFrequency, 0.5f);
}

TEST_F(AudioSourceTest, VelocityUpdateModesPickOneOfTheTwoPasses)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f), 1, 16, true);
    AudioSource& plain = NewSource(&clip);
    EXPECT_EQ(0, plain.GetVelocityUpdateMode());
    // The first Update replaces the automatic 0 with the mode for an object without a rigidbody.
    plain.Update();
    EXPECT_EQ(2, plain.GetVelocityUpdateMode());
    Kesto::GameObject& body = NewObject("Body", "Rigidbody", "AudioSource");
    AudioSource& moving = Get<AudioSource>(body);
    // Update resolves the mode here too, although the result, 1, leaves the channel refresh to
    // FixedUpdate.
    moving.Update();
    EXPECT_EQ(1, moving.GetVelocityUpdateMode());
}
