/*
 * Starts the player on generated data folders and checks start-up errors, pause and quit messages,
 * and level switches. Each scenario has a child function that drives the engine, prints markers
 * such as "{state 0}" and leaves with _exit, and a test that writes the folder and matches the
 * exit code and text with EXPECT_EXIT. A child shares no memory with its parent, so results travel
 * only through standard error and the exit code. StartEngine must succeed before a child uses
 * managers, objects or levels.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Testing/TestTimeScale.h"

// Every start-up runs in a re-executed child process: class registration and the engine's
// one-time set-up happen once per process. The child prints to standard error so the parent can
// match it.

namespace
{
    // The tool is looked for in KESTO_BUILD_DIR, or in the working directory when that variable is
    // not set.
    std::string SampleDataTool()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build != nullptr ? build : ".") + "/KestoSampleData";
    }

    // A data folder written by the sample data tool with the given options. The scripting
    // manager is left out: this executable has only its stand-in, which the player creates.
    std::string WriteDataFolder(const std::string& name, const std::string& options)
    {
        // Data gets a parent folder of its own per name, because StartEngine also hands the parent
        // path to the engine.
        std::string folder = ::testing::TempDir() + "player-" + name + "/Data";
        // The old folder is removed first, so files from an earlier run with other options cannot
        // leak into this one.
        std::string command = "rm -rf '" + folder + "' && '" + SampleDataTool() + "' '" + folder + "' -omit 6 " + options +
            " > /dev/null";
        // An empty string tells the caller that the tool failed; the tests assert on it before
        // starting a child.
        if (system(command.c_str()) != 0)
            return "";
        return folder;
    }

    std::string ParentOf(const std::string& folder)
    {
        // Cuts at the last slash: "/tmp/player-pause/Data" gives "/tmp/player-pause". Without a
        // slash, rfind returns npos and the whole string comes back.
        return folder.substr(0, folder.rfind('/'));
    }

    // A component that prints the engine messages it receives.
    enum { kListenerClassID = 215 };
    class MessageListener : public Kesto::Component
    {
    public:
        MessageListener(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode) {}
        int GetInstanceClassID() const override { return kListenerClassID; }
        static Object* Produce(MemoryLabel label, ObjectCreationMode mode) { return KESTO_NEW(MessageListener, label)(label, mode); }
    };

    void OnPause(Object*, int, MessageData& data)
    {
        // A bool parameter arrives as a number in data.data, where nonzero means true.
        fprintf(stderr, "[pause %s]", data.data != 0 ? "true" : "false");
    }

    void OnQuit(Object*, int, MessageData&)
    {
        fprintf(stderr, "[quit]");
        // A script cannot cancel the quit from here: the shutdown goes on.
        GetInputManager().SetShouldQuit(false);
    }

    // Starts the engine on the folder in this (child) process; the listener class is registered
    // between the two halves, before the message tables are built.
    bool StartEngine(const std::string& folder, bool withListener = false, int32_t alsoLoadLocalID = 0)
    {
        // A death test matches standard error only, so standard output is joined to it and text
        // the engine prints there can be matched too.
        dup2(2, 1);
        PlayerStaticInitialize();
        if (!PlayerInitEngineNoGraphics(EngineString(folder.c_str()), EngineString(ParentOf(folder).c_str())))
            return false;
        // Another object of the file loaded before the global managers (as a reference would).
        if (alsoLoadLocalID != 0)
            PPtr<Object>::FromInstanceID(GetPersistentManager().GetInstanceIDForPath(EngineString("mainData"), alsoLoadLocalID)).Get();
        if (withListener)
        {
            Object::RegisterClass(kListenerClassID, Kesto::Component::GetClassIDStatic(), "MessageListener",
                sizeof(MessageListener), &MessageListener::Produce, false);
            Object::InitializeAllClasses();
            RegisterMessageCallback(kListenerClassID, kOnApplicationPause, &OnPause, MessageIdentifier::kBoolParameter);
            RegisterMessageCallback(kListenerClassID, kOnApplicationQuit, &OnQuit, 0);
        }
        return PlayerInitEngineGraphics();
    }

    // Exit code 0 means the engine started and 1 that it did not, which is what the failure cases
    // expect.
    void StartAndExit(const std::string& folder, int32_t alsoLoadLocalID)
    {
        bool started = StartEngine(folder, false, alsoLoadLocalID);
        // _exit neither flushes stdio buffers nor runs static destructors, so pending output has
        // to be pushed out by hand.
        fflush(stdout);
        _exit(started ? 0 : 1);
    }

    class PlayerStartup : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Skipping in SetUp also keeps the test body from running, so no test tries to write a
            // folder without the tool.
            if (access(SampleDataTool().c_str(), X_OK) != 0)
                GTEST_SKIP() << "the sample data tool is not built";
            // Each child is a fresh process: other tests of this executable register classes.
            GTEST_FLAG_SET(death_test_style, "threadsafe");
        }
    };
}

TEST_F(PlayerStartup, BadDataFoldersFailWithTheirText)
{
    struct Case
    {
        const char* name;
        const char* options;
        int32_t alsoLoad;
        const char* text;
    };
    // The number in the text is one lower than the ID given to the tool: 12 is reported as #11, 10
    // as #9 and 2 as #1.
    const Case cases[] = {
        { "wrong-build-settings", "-wrongclass 12", 0,
            "PlayerInitEngineNoGraphics settings: Could not preload global game manager #11\n" },
        { "wrong-delayed-calls", "-wrongclass 10", 0, "PlayerInitEngineGraphics: Could not load global game manager #9\n" },
        // The tool writes the second time manager at local ID 100.
        { "two-time-managers", "-duplicate 8", 100,
            "PlayerInitEngineGraphics: PlayerLoadGlobalManagers:  Too many instances of TimeManager\n" },
        { "no-input-manager", "-omit 2", 0, "Could not preload global game manager #1" },
    };
    for (const Case& c : cases)
    {
        std::string folder = WriteDataFolder(c.name, c.options);
        ASSERT_FALSE(folder.empty()) << c.name;
        // The child prints other text as well, so the message is matched as a substring. EXPECT
        // rather than ASSERT lets the remaining cases run after a mismatch.
        EXPECT_EXIT(StartAndExit(folder, c.alsoLoad), ::testing::ExitedWithCode(1), ::testing::HasSubstr(c.text)) << c.name;
    }

    std::string empty = ::testing::TempDir() + "player-empty/Data";
    // The folder exists but holds nothing, so start-up must stop at the absent mainData and not at
    // a bad path.
    ASSERT_EQ(0, system(("mkdir -p '" + empty + "'").c_str()));
    EXPECT_EXIT(StartAndExit(empty, 0), ::testing::ExitedWithCode(1),
        ::testing::HasSubstr("No mainData file was found, quitting player!\n"));
}

namespace
{
    // Separate exit codes tell the failures apart: 1 when the engine does not start, 2 when the
    // time manager is absent or has another name.
    void StartWithMissingTimeManager(const std::string& folder)
    {
        if (!StartEngine(folder))
            _exit(1);
        TimeManager* time = GetTimeManagerPtr();
        if (time == nullptr || std::string(time->GetName()) != "TimeManager")
            _exit(2);
        // Files opened from now on hand out ids from 10000 up, run-time objects from -10000 down.
        int32_t fileID = GetPersistentManager().GetInstanceIDForPath(EngineString("level0"), 1);
        // The component list is variadic and ends at the nullptr.
        Kesto::GameObject& go = CreateGameObjectWithComponents("Run-time", "Transform", nullptr);
        fprintf(stderr, "[file %d] [run-time %d]", fileID >= 10000 ? 1 : 0, go.GetInstanceID() <= -10000 ? 1 : 0);
        fflush(stderr);
        _exit(0);
    }
}

TEST_F(PlayerStartup, AMissingManagerIsCreatedAndInstanceIDsAreReserved)
{
    std::string folder = WriteDataFolder("no-time-manager", "-omit 8");
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(StartWithMissingTimeManager(folder), ::testing::ExitedWithCode(0),
        ::testing::HasSubstr("[file 1] [run-time 1]"));
}

namespace
{
    // The markers print in call order, so the whole sequence is checked as one string, including
    // the places where no message may appear.
    void PauseTwiceThenResumeThenQuit(const std::string& folder)
    {
        if (!StartEngine(folder, true))
            _exit(1);
        // The listener has to exist before the first pause, otherwise nothing would print the
        // messages.
        Kesto::GameObject& go = CreateGameObjectWithComponents("Listener", "Transform", "MessageListener", nullptr);
        (void)go;
        fprintf(stderr, "<");
        SetPlayerPause(kPlayerPaused);
        // Repeating the current state must send nothing: the expected text has one "[pause true]"
        // and then the 2 from GetPlayerPause.
        SetPlayerPause(kPlayerPaused);
        fprintf(stderr, "%d", GetPlayerPause());
        SetPlayerPause(kPlayerRunning);
        fprintf(stderr, "%d>", GetPlayerPause());
        // Cleanup sends the quit message, and OnQuit then clears the quit flag. The loop below
        // proves that the shutdown still went through, since every manager slot must be null.
        PlayerCleanup();
        bool emptied = true;
        for (int i = 0; i < kManagerCount; ++i)
            emptied = emptied && GetManagerByIndex(i) == nullptr;
        fprintf(stderr, "{paused %d, managers %s}", GetPlayerPause(), emptied ? "gone" : "left");
        fflush(stderr);
        _exit(0);
    }

    // StartEngine is left out on purpose: the request for state 2 must leave the state at 0.
    void PauseBeforeTheEngineLoads()
    {
        SetPlayerPause(kPlayerPaused);
        fprintf(stderr, "{state %d}", GetPlayerPause());
        _exit(0);
    }
}

TEST_F(PlayerStartup, PauseIsSentOncePerChangeAndQuitCannotBeCancelledFromOnApplicationQuit)
{
    // Before the engine has loaded, a pause request changes nothing.
    EXPECT_EXIT(PauseBeforeTheEngineLoads(), ::testing::ExitedWithCode(0), ::testing::HasSubstr("{state 0}"));

    std::string folder = WriteDataFolder("pause", "");
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(PauseTwiceThenResumeThenQuit(folder), ::testing::ExitedWithCode(0),
        ::testing::HasSubstr("<[pause true]2[pause false]0>[quit]{paused 2, managers gone}"));
}

namespace
{
    // Looks through the live game objects and compares names exactly, so 0 shows that an object is
    // gone and 2 would reveal a duplicate.
    int CountGameObjectsNamed(const char* name)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjectPointers(Kesto::GameObject::GetClassIDStatic(), &objects, false);
        int count = 0;
        for (Object* object : objects)
            count += std::string(object->GetName()) == name ? 1 : 0;
        return count;
    }

    // Loads build index 1 ("level0") as a single load, running frames until it is done.
    bool SwitchToSecondLevel()
    {
        PreloadLevelOperation* operation = QueueLevelLoad(EngineString("level0"), EngineString("sharedassets1.assets"), 1, 0, false);
        // The frame limit keeps a load that never finishes from hanging the child; the function
        // then returns false. Sleeping between frames gives the loading thread time to work.
        for (int frame = 0; frame < 500 * Testing::TimeScale() && !operation->IsDone(); ++frame)
        {
            PlayerLoop();
            Thread::Sleep(0.002);
        }
        PlayerLoop();
        // The state is read before Release, because the caller's reference may be the last one and
        // the operation must not be touched afterwards.
        bool done = operation->IsDone();
        operation->Release();
        return done;
    }

    void SwitchLevelKeepingOneObject(const std::string& folder)
    {
        if (!StartEngine(folder))
            _exit(1);
        PlayerStartFirstScene();
        fprintf(stderr, "{first: level %d, sample %d}", GetLoadedLevel(), CountGameObjectsNamed("Sample Object"));
        Kesto::GameObject& kept = CreateGameObjectWithComponents("Kept", "Transform", nullptr);
        CreateGameObjectWithComponents("Dropped", "Transform", nullptr);
        // The ID is remembered instead of the reference: if the switch destroyed the object, a
        // lookup by ID gives null where the reference would dangle.
        const int32_t keptID = kept.GetInstanceID();
        DontDestroyOnLoad(&kept);
        bool done = SwitchToSecondLevel();
        // The flags print as -1 if the kept object is gone. The expected 0 shows that it survived
        // and that its hide flags are clear after the switch.
        fprintf(stderr, "{switch: done %d, level %d, sample %d, second %d, kept %d, dropped %d, kept flags %d}", done ? 1 : 0,
            GetLoadedLevel(), CountGameObjectsNamed("Sample Object"), CountGameObjectsNamed("Second Scene Object"),
            Object::FindByInstanceID(keptID) != nullptr ? 1 : 0, CountGameObjectsNamed("Dropped"),
            Object::FindByInstanceID(keptID) != nullptr ? Object::FindByInstanceID(keptID)->GetHideFlags() : -1);
        PlayerCleanup();
        fflush(stderr);
        _exit(0);
    }

    void SwitchToACorruptLevel(const std::string& folder)
    {
        if (!StartEngine(folder))
            _exit(1);
        PlayerStartFirstScene();
        // The result is ignored, since an operation whose level file cannot be opened also ends as
        // done. What counts is the scene left behind: still level 0 with its one sample object.
        SwitchToSecondLevel();
        // The player keeps running on the first scene: further frames work.
        for (int frame = 0; frame < 3; ++frame)
            PlayerLoop();
        fprintf(stderr, "{still running, level %d, sample %d}", GetLoadedLevel(), CountGameObjectsNamed("Sample Object"));
        fflush(stderr);
        _exit(0);
    }
}

TEST_F(PlayerStartup, ASingleLevelLoadReplacesTheSceneAndKeepsMarkedObjects)
{
    std::string folder = WriteDataFolder("switch", "");
    ASSERT_FALSE(folder.empty());
    // AllOf needs all three texts but not their order, so other log output may come between them.
    EXPECT_EXIT(SwitchLevelKeepingOneObject(folder), ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::HasSubstr("{first: level 0, sample 1}"), ::testing::HasSubstr("UnloadTime: "),
            ::testing::HasSubstr("{switch: done 1, level 1, sample 0, second 1, kept 1, dropped 0, kept flags 0}")));
}

TEST_F(PlayerStartup, ACorruptLevelFileIsLoggedAndThePlayerKeepsRunning)
{
    std::string folder = WriteDataFolder("corrupt-level", "-corruptlevel");
    ASSERT_FALSE(folder.empty());
    EXPECT_EXIT(SwitchToACorruptLevel(folder), ::testing::ExitedWithCode(0), ::testing::AllOf(::testing::HasSubstr("could not be read"), ::testing::HasSubstr("{still running, level 0, sample 1}")));
}
