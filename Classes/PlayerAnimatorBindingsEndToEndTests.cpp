/*
 * Judges the Animator's script calls mainly from the log the sample scripts leave. A step at frame
 * 2 only confirms that both animators are bound and listed; at exit the log is read once and goes
 * first through the state, recording and playback checks, then through the foot match. The frame
 * numbers in the checks are the ones the scripts act on, so script and test have to change
 * together. Each check returns an empty string or the first problem.
 */
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Tarvel/base/NameId.h"
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <regex>
#include <string>

// The Animator's script calls in the player's real start-up, through the sample scripts:
// "Sample Animator Bindings" logs the hashes, sets Speed at frame 3 and goes from Idle to Move
// once the transition is over, records frames 2 to 5 and at frame 7 is back at frame 3's state;
// "Sample Humanoid Bindings" matches its left foot to a point and the match ends.

namespace
{
    const char* const kRunName = "e2e-animator-bindings";
    const int kFrames = 30;

    // The id is taken as a signed 32-bit number, because the log's hashes may carry a minus sign:
    // an id of 0xFFFFFFFF becomes -1. An unsigned value would not match the text for ids from
    // 0x80000000 up.
    int32_t Hash(const char* name)
    {
        return int32_t(tarvel::ComputeNameId(name));
    }

    std::string InspectTheAnimators()
    {
        for (const char* name : { "Sample Animator Bindings", "Sample Humanoid Bindings" })
        {
            Animator* animator = FindLoadedObject<Animator>(name);
            if (animator == nullptr || !animator->IsInManagerList() || animator->GetAvatarMemory() == nullptr ||
                animator->GetBoundControllerMemory() == nullptr)
                return std::string("the animator of ") + name + " is not bound in the manager";
        }
        return "";
    }

    // One state line of the log, kept under its frame number so that later checks can compare
    // frames far apart.
    struct StateLine
    {
        int32_t hash = 0;
        float time = 0;
        bool transition = false;
    };

    std::string CheckTheStates(const std::string& log)
    {
        const std::string hashes = "animbind hash Speed=" + std::to_string(Hash("Speed")) + " Idle=" + std::to_string(Hash("Idle")) +
            " Move=" + std::to_string(Hash("Move"));
        if (log.find(hashes) == std::string::npos)
            return "the script's hashes are not the CRC-32 of the names: want \"" + hashes + "\"";
        if (log.find("animbind speed set frame=3 value=1.000000") == std::string::npos)
            return "the script did not set Speed at frame 3";

        const std::regex line("animbind state frame=([0-9]+) hash=([-0-9]+) time=([-0-9.]+) length=[-0-9.]+ transition=(True|False)");
        std::map<int, StateLine> states;
        for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
            states[std::stoi((*i)[1])] = { std::stoi((*i)[2]), std::stof((*i)[3]), (*i)[4] == "True" };
        // A repeated frame number overwrites its entry, so 30 lines with one repeat leave 29
        // entries and fail here.
        if (int(states.size()) != kFrames || states.begin()->first != 1)
            return "the script logged " + std::to_string(states.size()) + " state lines";
        // Speed is set during frame 3, so frame 2 must still be plain Idle and frame 3 must
        // already report the transition.
        if (states[1].hash != Hash("Idle") || states[2].hash != Hash("Idle") || states[2].transition || !states[3].transition)
            return "the animator was not in Idle until Speed started the transition at frame 3";
        // Idle until the transition is over, then Move for good.
        int moved = 0;
        // The map runs in frame order. moved stays 0 until the first frame in Move and then holds
        // that frame's number, which switches the loop from allowing only Idle to allowing only
        // Move.
        for (const auto& state : states)
        {
            if (moved == 0 && state.second.hash == Hash("Move"))
                moved = state.first;
            if (moved == 0 && state.second.hash != Hash("Idle"))
                return "an unknown state at frame " + std::to_string(state.first);
            if (moved != 0 && (state.second.hash != Hash("Move") || state.second.transition))
                return "the animator left Move at frame " + std::to_string(state.first);
        }
        // Frames 1 and 2 were found in Idle above, so moved - 1 is a real frame. If Move first
        // shows at frame 12, frame 11 must still be in the transition; a jump without one is
        // refused.
        if (moved == 0 || !states[moved - 1].transition)
            return "the second state's hash never came after the transition";

        // Frames 2 to 5 recorded, their times the sums of the deltas from 0 (the player runs at a
        // captured frame rate: equal deltas); frame 3 restored at frame 7.
        const std::regex recorded("animbind recorded start=([-0-9.]+) stop=([-0-9.]+)");
        std::smatch r;
        if (!std::regex_search(log, r, recorded) || std::stof(r[1]) != 0.0f || !(std::stof(r[2]) > 0.0f))
            return "the recorder does not hold frames 2 to 5";
        // Four recorded frames have three equal gaps between them. A stop time of 0.06 gives a
        // step of 0.02, which is frame 3's time when frame 2 stands at 0.
        const float step = std::stof(r[2]) / 3.0f;
        const std::regex playback("animbind playback time=([-0-9.]+) state=([-0-9.]+) recorded=([-0-9.]+)");
        std::smatch p;
        if (!std::regex_search(log, p, playback))
            return "the script did not play a frame back";
        if (std::fabs(std::stof(p[1]) - step) > 1e-5f)
            return "the playback time is not frame 3's: " + p[0].str();
        // These times are compared exactly, without a tolerance: a restored state has to repeat
        // the recorded one, so the same value must be logged each time. Frame 7 must also be back
        // inside the transition, as frame 3 was.
        if (std::stof(p[2]) != std::stof(p[3]) || std::stof(p[3]) != states[3].time || states[7].time != states[3].time ||
            !states[7].transition)
            return "frame 7 is not frame 3's restored state: " + p[0].str();
        // Without this, an animator whose time stood still would pass the comparison of frame 7
        // with frame 3.
        if (!(states[6].time > states[3].time))
            return "the state did not move on between frames 3 and 6";
        return "";
    }

    std::string CheckTheMatch(const std::string& log)
    {
        const std::regex start("animbind match start frame=4 from=([-0-9.]+) to=([-0-9.]+) point=[-0-9.,]+ matching=True");
        if (!std::regex_search(log, start))
            return "the humanoid's match did not start at frame 4";
        const std::regex line("animbind match frame=([0-9]+) matching=(True|False)");
        int frames = 0, ended = 0;
        for (std::sregex_iterator i(log.begin(), log.end(), line), end; i != end; ++i)
        {
            const int frame = std::stoi((*i)[1]);
            // frames is raised after its use, so the first line must be frame 4, the next 5 and so
            // on. Once a line with matching=False has set ended, any further line is refused.
            if (frame != 4 + frames++ || ended != 0)
                return "the match lines are not one a frame until the end: " + (*i)[0].str();
            if ((*i)[2] == "False")
                ended = frame;
        }
        if (ended == 0)
            return "the match never ended";
        // The match starts at frame 4, so an end at frame 5 counts as ending at once; frame 6 is
        // the earliest accepted. The script's own end line must name the same frame.
        if (ended < 6 || log.find("animbind match ended frame=" + std::to_string(ended)) == std::string::npos)
            return "the match ended at once or without its line";
        return "";
    }

    std::string CheckTheLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath(kRunName));
        if (log.find("animbind humanoid human=True") == std::string::npos)
            return "the humanoid's script did not find a human animator";
        const std::string problem = CheckTheStates(log);
        // The match is checked only when the states are in order, so the reported problem is the
        // first in this sequence.
        return problem.empty() ? CheckTheMatch(log) : problem;
    }

    void RunPlayerAndCheckTheAnimatorBindings()
    {
        RunCheckedSamplePlayer({ .name = kRunName, .frames = kFrames, .extraArgs = SampleSteppedClockArguments(),
            .steps = { { 2, &InspectTheAnimators } },
            .atExit = &CheckTheLog, .passLine = "e2e: the animator's script calls drive the sample animators" });
    }
}

TEST(PlayerAnimatorBindingsEndToEnd, ParametersStateQueriesRecordingAndMatchingThroughTheScriptCalls)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunPlayerAndCheckTheAnimatorBindings(), ::testing::ExitedWithCode(0),
        "e2e: the animator's script calls drive the sample animators");
}
