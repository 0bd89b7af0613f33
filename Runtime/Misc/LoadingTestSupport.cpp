/*
 * Gives the loading tests an engine with four test classes, data folders and files, console
 * capture and failure reports from child processes. SetUpLoadingTestEngine comes first, since the
 * object helpers need registered classes and WriteTestDataFile needs the persistent manager.
 * ConsoleLines collects output through a process-wide hook into one shared string. ExitChild ends
 * a child process with a code that tells its parent whether the test failed.
 */
#include "Runtime/Misc/LoadingTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

// The serialized-file writer of the serialization tests, compiled into this test program too.
#include "Runtime/Serialize/SerializedFileTestSupport.cpp"

KESTO_IMPLEMENT_OBJECT_CLASS(TestAsset)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestAsset, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(TestTexture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestTexture, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(TestRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestRenderer, nullptr, nullptr, nullptr)
KESTO_IMPLEMENT_OBJECT_CLASS(TestBehaviour)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TestBehaviour, nullptr, nullptr, nullptr)

namespace
{
void OnRendererLevelLoaded(Object* receiver, int, MessageData& data)
{
    // The cast holds because this callback is registered for TestRenderer alone. Each message adds
    // an entry, so tests can check both count and order.
    static_cast<TestRenderer*>(receiver)->m_LevelsLoaded.push_back(data.GetInt());
}

void OnBehaviourLightmapShift(Object* receiver, int, MessageData& data)
{
    static_cast<TestBehaviour*>(receiver)->m_LightmapShifts.push_back(data.GetInt());
}

std::string& ConsoleText()
{
    // Created on first use, so the hook can append whatever the order of static initialisation.
    static std::string text;
    return text;
}

bool& ConsoleCapturing()
{
    static bool capturing = false;
    return capturing;
}

void CaptureConsole(int, const char* format, va_list args)
{
    char buffer[4096];
    // Output longer than 4095 characters is cut off; the buffer stays terminated.
    vsnprintf(buffer, sizeof(buffer), format, args);
    ConsoleText() += buffer;
}

// Prints each failure to standard error as it happens, so it is not lost if the process ends
// early.
class StderrFailureReporter : public ::testing::EmptyTestEventListener
{
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed())
            fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?", result.line_number(), result.message());
    }
};
} // namespace

void SetUpLoadingTestEngine(const std::string& dataFolder)
{
    // The classes and their message tables once per test suite (the registry starts empty in
    // each), the data folder on every call: another test may have dropped the manager.
    if (Object::FindClassInfo(TestAsset::GetClassIDStatic()) == nullptr)
    {
        // Installed before RegisterAllClasses, so that classes 28 and 114 are registered with the
        // test implementations.
        InstallEngineClassImplementation(28, &RegisterClass_TestTexture, &TestTexture::RegisterClassStatic);
        InstallEngineClassImplementation(114, &RegisterClass_TestBehaviour, &TestBehaviour::RegisterClassStatic);
        RegisterAllClasses();
        RegisterClass_TestAsset();
        RegisterClass_TestRenderer();
        // Runs once all classes are registered, including the two test classes added just above.
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
        CleanupMessageHandler();
        InitializeMessageHandler();
        // Callbacks go in between initialising the handler and building its tables, so that the
        // tables include them.
        RegisterMessageCallback(TestRenderer::GetClassIDStatic(), kOnLevelWasLoaded, &OnRendererLevelLoaded, MessageIdentifier::kIntParameter);
        RegisterMessageCallback(TestBehaviour::GetClassIDStatic(), kShiftLightmapIndex, &OnBehaviourLightmapShift, MessageIdentifier::kIntParameter);
        BuildMessageHandlerTables();
    }
    // An empty name leaves the application folder and the persistent manager as they are, for
    // tests that read no files.
    if (!dataFolder.empty())
    {
        SetApplicationFolder(EngineString(dataFolder.c_str()));
        InitPersistentManager();
    }
}

std::string TestDataFolderPath(const std::string& name)
{
    const char* tmp = getenv("TMPDIR");
    // With TMPDIR unset, the name a gives /tmp/loading-a. The same name gives the same path, so
    // tests sharing a name share a folder.
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/loading-" + name;
}

std::string MakeTestDataFolder(const std::string& name)
{
    const std::string folder = TestDataFolderPath(name);
    // Removes what an earlier run left, so that the test starts with an empty folder.
    DeleteFileOrDirectory(EngineString(folder.c_str()));
    mkdir(folder.c_str(), 0755);
    return folder;
}

Kesto::GameObject& NewTestGameObject(const char* name)
{
    // The null ends the variable list of component names.
    return CreateGameObjectWithComponents(name, "Transform", nullptr);
}

void SetTestParent(Kesto::GameObject& child, Kesto::GameObject& parent)
{
    // Both game objects must have a Transform; the child's is used unchecked.
    Transform* childTransform = static_cast<Transform*>(child.QueryComponentExactClass(Transform::GetClassIDStatic()));
    Transform* parentTransform = static_cast<Transform*>(parent.QueryComponentExactClass(Transform::GetClassIDStatic()));
    childTransform->SetParent(parentTransform);
}

bool WriteTestDataFile(const std::string& folder, const std::string& name, const std::vector<TestFileObject>& objects)
{
    std::vector<TestObjectToWrite> toWrite;
    for (const TestFileObject& entry : objects)
        toWrite.push_back({ entry.object, entry.localID });
    // The objects are serialised in memory first and then written, each under the local id its
    // entry gives.
    TestSerializedFile file = MakeTestSerializedFileFromObjects(GetPersistentManager(), name, toWrite);
    return WriteTestSerializedFile(folder + "/" + name, file);
}

ConsoleLines::ConsoleLines()
{
    // The text is one shared string, emptied before the hook is set. Instances must not be nested:
    // an inner one would clear the outer one's text and remove its hook at its end.
    ConsoleText().clear();
    ConsoleCapturing() = true;
    SetConsoleOutputHook(&CaptureConsole);
}

ConsoleLines::~ConsoleLines()
{
    SetConsoleOutputHook(nullptr);
    ConsoleCapturing() = false;
}

const std::string& ConsoleLines::text() const
{
    // Refers to the shared string, so the text changes with further output and is cleared by the
    // next ConsoleLines.
    return ConsoleText();
}

// The listener list takes ownership of the reporter, so it is not deleted here.
void InstallChildFailureReporter()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new StderrFailureReporter());
}

// Ends the child without returning to the test runner. Call it while a test is current, or there
// are no recorded failures to repeat.
void ExitChild()
{
    // The parent only sees the exit code and standard error: repeat the failures there.
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        for (int i = 0; i < info->result()->total_part_count(); ++i)
        {
            const ::testing::TestPartResult& part = info->result()->GetTestPartResult(i);
            if (part.failed())
                fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(), part.message());
        }
    // _Exit does not flush the streams, so buffered output would be lost without these calls.
    fflush(stdout);
    fflush(stderr);
    // Skips static destructors and exit handlers; the code is 1 after a failure and 0 otherwise.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}
