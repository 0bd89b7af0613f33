/*
 * Checks two sample animators in one player run. The frame-2 step confirms the hooks, the
 * manager's lists, the job scheduler and how each animator is bound; after the run the log alone
 * decides whether they moved as they should. The generic bone is compared with a curve computed
 * here from the summed frame deltas, while the humanoid is held to looser limits on its arm, its
 * path and the pairing of its IK calls. No state passes between the two stages, and each returns
 * an empty string or the first problem.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Threads/JobScheduler.h"
#include <gtest/gtest.h>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

// The two sample animators in the player's real start-up: the animator manager on the loop's
// four hooks, its jobs on the engine's scheduler. The generic animator's bone follows its clip
// at the times the animator advanced by; the humanoid's arm turns, root motion carries it
// forward and its script hears OnAnimatorIK once a frame, before its frame line.

namespace
{
    const char* const kRunName = "e2e-animators";
    const int kFrames = 30;
    // Where the sample data places the humanoid across; its root motion only moves it forward.
    const float kHumanoidX = 0.074f;

    std::string CheckAnimator(const char* name, bool human)
    {
        Animator* animator = FindLoadedObject<Animator>(name);
        if (animator == nullptr)
            return std::string("the animator of ") + name + " was not loaded with the first scene";
        // A negative list index counts as not being in the normal list. The culling mode is
        // required as well, so that the poses in the log do not depend on what the camera sees.
        if (!animator->IsInManagerList() || animator->GetNormalListIndex() < 0 || animator->GetCullingMode() != kAnimatorCullingAlwaysAnimate)
            return std::string(name) + " is not in the manager's normal list, always animating";
        if (animator->GetAvatarMemory() == nullptr || animator->GetBoundControllerMemory() == nullptr || animator->IsHuman() != human)
            return std::string(name) + " is not bound as it should be";
        if (!animator->IsVisible())
            return std::string(name) + " is not visible";
        return "";
    }

    std::string InspectTheAnimators()
    {
        const PlayerHooks& hooks = GetPlayerHooks();
        if (hooks.animatorUpdateEvaluate == nullptr || hooks.animatorUpdateWrite == nullptr || hooks.animatorFixedUpdateEvaluate == nullptr ||
            hooks.animatorFixedUpdateWrite == nullptr)
            return "the player loop's animator hooks are not installed";
        AnimatorManager* manager = GetAnimatorManager();
        // The manager has to list four animators, though only two of them are examined by name
        // below; adding one to the sample scene means changing this number.
        if (manager == nullptr || manager->GetAnimators().size() != 4 || !manager->GetPhysicsAnimators().empty())
            return "the animator manager does not list the four sample animators";
        if (GetJobScheduler() == nullptr)
            return "the engine has no job scheduler";
        std::string problem = CheckAnimator("Sample Animated", false);
        return problem.empty() ? CheckAnimator("Sample Humanoid", true) : problem;
    }

    // The generic clip: Body's local rotation about z, straight from 0 to 60 degrees and back
    // over a loop of one second, the samples' mix normalised.
    void BendAt(float time, float& z, float& w)
    {
        // 0.5235988 is 30 degrees in radians, half of the 60 degree turn, because a quaternion
        // holds the sine and cosine of half its angle.
        const float s = std::sin(0.5235988f), c = std::cos(0.5235988f);
        const float u = time - std::floor(time);
        // Rises from 0 to 1 in the first half of the loop and falls back in the second: u = 0.25
        // and u = 0.75 both give 0.5.
        const float k = u < 0.5f ? u / 0.5f : (1.0f - u) / 0.5f;
        // Mixes the unturned (0, 1) with the full turn (s, c) by k, then scales to length 1. For k
        // = 0.5 that is 0.25 and 0.933 with a length of 0.966, so z is 0.259, a turn of 30
        // degrees. Skipping the scaling would give z = 0.25 and miss the 1e-4 tolerance.
        const float qz = k * s, qw = 1 + k * (c - 1), n = std::sqrt(qz * qz + qw * qw);
        z = qz / n;
        w = qw / n;
    }

    std::string CheckTheGenericAnimator(const std::string& log)
    {
        const std::regex line("animator generic time=([-0-9.]+) dt=([-0-9.]+) bone=([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)");
        int frames = 0;
        double played = 0;
        for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i, ++frames)
        {
            // The frame's own delta is added before the comparison, so the first line is expected
            // one step into the clip, not at 0. The sum is kept in double so that rounding does
            // not build up over the frames.
            played += std::stod((*i)[2]);
            float z = 0, w = 0;
            BendAt(float(played), z, w);
            if (std::fabs(std::stof((*i)[3])) > 1e-4f || std::fabs(std::stof((*i)[4])) > 1e-4f || std::fabs(std::stof((*i)[5]) - z) > 1e-4f ||
                std::fabs(std::stof((*i)[6]) - w) > 1e-4f)
                return "the generic bone does not follow its clip after " + std::to_string(played) + " s: " + (*i)[0].str();
        }
        if (frames != kFrames)
            return "the generic animator's script logged " + std::to_string(frames) + " frames";
        // A run with tiny deltas would compare the bone near its rest pose alone, so a minimum
        // played time is required.
        if (played < 0.3)
            return "the generic animator played only " + std::to_string(played) + " s";
        return "";
    }

    std::string CheckTheHumanoid(const std::string& log)
    {
        const std::regex line("animator humanoid time=([-0-9.]+) dt=[-0-9.]+ bone=([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+) "
                              "position=([-0-9.]+),([-0-9.]+),([-0-9.]+)");
        const std::regex ik("animator humanoid ik layer=([0-9]+) time=([-0-9.]+)");
        // The times are kept as logged text and matched by position with the frame lines, so the
        // nth IK call must carry exactly the same time as the nth frame.
        std::vector<std::string> ikTimes;
        for (std::sregex_iterator i(log.begin(), log.end(), ik), end; i != end; ++i)
        {
            if ((*i)[1] != "0")
                return "OnAnimatorIK came for a layer other than 0: " + (*i)[0].str();
            ikTimes.push_back((*i)[2]);
        }
        int frames = 0;
        float firstX = 0, firstY = 0, firstZ = 0, turned = 0, startZ = 0, lastZ = 0;
        for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i, ++frames)
        {
            const float x = std::stof((*i)[2]), y = std::stof((*i)[3]), z = std::stof((*i)[4]);
            const float px = std::stof((*i)[6]), pz = std::stof((*i)[8]);
            if (frames == 0)
                firstX = x, firstY = y, firstZ = z, startZ = pz;
            // Holds the largest departure from the first frame's rotation, as a sum of differences
            // in x, y and z. These are quaternion parts, not degrees.
            turned = std::max(turned, std::fabs(x - firstX) + std::fabs(y - firstY) + std::fabs(z - firstZ));
            // lastZ starts at 0, so the first line must not lie behind the origin either; later
            // lines may fall back by no more than 1e-5, which allows for rounding.
            if (pz < lastZ - 1e-5f || std::fabs(px - kHumanoidX) > 1e-3f)
                return "the humanoid does not walk straight forward: " + (*i)[0].str();
            lastZ = pz;
            // Each frame's write pass calls OnAnimatorIK once, before the frame's line.
            if (size_t(frames) >= ikTimes.size() || ikTimes[size_t(frames)] != (*i)[1].str())
                return "OnAnimatorIK did not come once in the frame of " + (*i)[0].str();
        }
        // The loop finds a missing IK call, but extra ones after the last frame line show only in
        // this count.
        if (frames != kFrames || ikTimes.size() != size_t(kFrames))
            return "the humanoid logged " + std::to_string(frames) + " frames and " + std::to_string(ikTimes.size()) + " IK passes";
        if (turned < 0.05f)
            return "the humanoid's arm did not turn";
        // Measured from the first logged frame, so where the scene places the humanoid does not
        // count as distance walked.
        if (lastZ - startZ < 0.3f)
            return "root motion did not carry the humanoid forward: " + std::to_string(lastZ - startZ);
        return "";
    }

    std::string CheckTheLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        // The last two entries end in an open bracket and so match any message that begins that
        // way, whatever name follows.
        for (const char* refused : { "cannot find Transform", "Animatorcontroller failed to load", "Avatar binding is not valid",
                                     "Binding Skeleton to Avatar failed", "Human Animator [", "Generic Animator [" })
            if (log.find(refused) != std::string::npos)
                return std::string("the log reports an animator binding problem: ") + refused;
        std::string problem = CheckTheGenericAnimator(log);
        return problem.empty() ? CheckTheHumanoid(log) : problem;
    }

    void RunPlayerAndCheckTheAnimators()
    {
        // Unlike a run with stepped clock arguments, nothing here fixes the frame times, which is
        // why the generic check works from the logged deltas and not from the frame number.
        RunCheckedSamplePlayer({ .name = kRunName, .frames = kFrames, .steps = { { 2, &InspectTheAnimators } }, .atExit = &CheckTheLog,
            .passLine = "e2e: the sample animators play their clips" });
    }
}

TEST(PlayerAnimatorEndToEnd, TheSampleAnimatorsPlayTheirClipsOnThePlayerLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A problem in the child reaches this test as a wrong exit code or a missing pass line.
    EXPECT_EXIT(RunPlayerAndCheckTheAnimators(), ::testing::ExitedWithCode(0), "e2e: the sample animators play their clips");
}
