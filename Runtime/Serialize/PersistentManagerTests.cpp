/*
 * Runs a path-name manager against small serialized files that each test writes into its own
 * folder, and checks which objects come back, under which IDs and with what messages. Most tests
 * share a fixture that builds a manager, loads by (path name, local ID) and afterwards destroys
 * the objects before the manager. Threaded tests start a loader that reads a batch, while the test
 * body acts as the main thread, allows integration and takes the waiting objects. Static gates and
 * flags of the test classes hold a read open or make an awake slow, so the tests reset them around
 * their use.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <climits>
#include <sys/stat.h>
#include "Runtime/Serialize/ConsoleCaptureTestSupport.h"
#include "Runtime/Serialize/IntegrationClock.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistTestClassesTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/WakeableSleep.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// The payload of one test object: a 4-byte value followed by an 8-byte reference, 12 bytes in all.
// The defaults 0 and 0 make the reference null.
std::vector<uint8_t> PersistData(int32_t value, int32_t fileID = 0, int32_t pathID = 0)
{
    std::vector<uint8_t> data;
    AppendSInt32(data, value);
    AppendPPtr(data, fileID, pathID);
    return data;
}

// File ID 0 in the reference means the file the object itself lies in, and 1 means the first entry
// of the file's external list. PersistObject(1, 11, 0, 2) is therefore local ID 1 with value 11,
// pointing at local ID 2 beside it.
TestSerializedObject PersistObject(int64_t localID, int32_t value, int32_t fileID = 0, int32_t pathID = 0)
{
    TestSerializedObject o;
    o.localID = localID;
    o.classID = kPersistTestClassID;
    o.data = PersistData(value, fileID, pathID);
    return o;
}

TestExternalReference External(const std::string& path)
{
    TestExternalReference e;
    e.path = path;
    return e;
}

// Gives a test its own data folder and a manager of its own. The object table and the application
// folder are shared by the whole process, so both are put back at the end of a test.
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePersistTestClassesRegistered();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name makes the folder unique, so tests can reuse file names such as "level0"
        // without reading each other's files.
        m_Folder = ::testing::TempDir() + "persist-" + info->name();
        mkdir(m_Folder.c_str(), 0755);
        // Relative path names resolve below this folder, which lets tests write a file with
        // Path("x") and load it simply as "x".
        SetApplicationFolder(EngineString(m_Folder.c_str()));
        m_Manager = new PathNamePersistentManager(2);
    }

    // The order matters: destroying a persistent object also unmaps its ID and marks it destroyed
    // in its stream, so the manager has to outlive the objects.
    void TearDown() override
    {
        // Objects live in the process-wide table; this test's objects go with it.
        dynamic_array<Object*> alive;
        // The pointers are gathered into an array first, so the loop does not walk the object
        // table while destroying objects changes it.
        Object::FindAllDerivedObjectPointers(0, &alive, false);
        for (Object* object : alive)
            DestroySingleObject(object);
        delete m_Manager;
        ClearApplicationFolder();
    }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    // Returns nothing because ASSERT_TRUE can only be used in a function returning void.
    void Write(const std::string& name, const TestSerializedFile& file) { ASSERT_TRUE(WriteTestSerializedFile(Path(name), file)); }

    // The order of externals fixes the file IDs that references use: the first entry is file ID 1,
    // since 0 is the file itself.
    TestSerializedFile FileOf(std::vector<TestSerializedObject> objects, std::vector<TestExternalReference> externals = {})
    {
        TestSerializedFile file;
        file.objects = std::move(objects);
        file.externals = std::move(externals);
        return file;
    }

    // Goes the way a dereference does: the path and local ID become an instance ID, and the object
    // is read if it is not alive yet. An ID is handed out even when the file or object does not
    // exist, so a failure shows only as null here. An object of another class also gives null,
    // through the cast.
    PersistTestObject* Load(const char* pathName, int32_t localID)
    {
        int32_t id = m_Manager->GetInstanceIDForPath(EngineString(pathName), localID);
        return dynamic_cast<PersistTestObject*>(Object::LoadByInstanceID(id));
    }

    std::string m_Folder;
    PathNamePersistentManager* m_Manager = nullptr;
};

TEST_F(PersistentManagerTest, PathNamesDifferingInCaseShareOneFileIndex)
{
    int first = m_Manager->InsertPathName(EngineString("Library/Kesto Default Resources"), true);
    EXPECT_EQ(first, m_Manager->InsertPathName(EngineString("library/kesto default resources"), true));
    // With create false the call is only a lookup. It finds the entry whatever the case of the
    // letters, and for an unknown name it answers -1 without adding it, which is why "level0"
    // below still gets the very next index.
    EXPECT_EQ(first, m_Manager->InsertPathName("LIBRARY/KESTO DEFAULT RESOURCES", false));
    EXPECT_EQ(-1, m_Manager->InsertPathName("level0", false));
    // The spelling of the first insertion is the one kept.
    EXPECT_EQ("Library/Kesto Default Resources", ToStdString(m_Manager->PathIDToPathName(first)));
    EXPECT_EQ(first + 1, m_Manager->InsertPathName(EngineString("level0"), true));
    // Indices count from 0 and one stream record exists per index: the highest is first + 1, so
    // the count is first + 2.
    EXPECT_EQ(first + 2, int(m_Manager->GetStreamCount()));
}

TEST_F(PersistentManagerTest, ObjectsLoadOnDemandAndFollowTheirReferences)
{
    // Object 1 refers to object 2 through file ID 0, so following the reference stays in this
    // file.
    Write("level.assets", FileOf({ PersistObject(1, 11, 0, 2), PersistObject(2, 22) }));
    PersistTestObject* first = Load("level.assets", 1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(11, first->m_Value);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(first, Object::FindByInstanceID(first->GetInstanceID()));
    // Mode 1 marks a direct load on the main thread. Objects read by the threaded calls awake with
    // mode 3 instead, which other tests rely on to tell the two ways apart.
    EXPECT_EQ(std::vector<int>{ 1 }, first->m_AwakeModes);

    // Nothing has loaded object 2 so far. Get() reads it at this moment through the instance ID
    // that was made when the reference was read.
    PersistTestObject* second = dynamic_cast<PersistTestObject*>(first->m_Reference.Get());
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(22, second->m_Value);
    EXPECT_EQ(m_Manager->GetInstanceIDForPath(EngineString("LEVEL.assets"), 2), second->GetInstanceID());

    // A second dereference gives the same object.
    EXPECT_EQ(first, Load("level.assets", 1));
    // Local ID 3 is not in the file, and the next file does not exist at all. Both end in null
    // rather than in an error of the test.
    EXPECT_EQ(nullptr, Load("level.assets", 3));
    EXPECT_EQ(nullptr, Load("missing.assets", 1));
}

TEST_F(PersistentManagerTest, ExternalReferencesResolveOnlyBelowTheDataFolderOrThroughRemaps)
{
    Write("other.assets", FileOf({ PersistObject(1, 77) }));
    Write("builtin.bytes", FileOf({ PersistObject(1, 88) }));
    // The remap sends a name to a file that has a different name on disk. It is written in lower
    // case, while the reference that uses it below begins with a capital.
    m_Manager->SetPathRemap(EngineString("library/kesto default resources"), EngineString(Path("builtin.bytes").c_str()));
    const std::string absolute = Path("other.assets");

    struct Case
    {
        const char* name;
        std::string reference;
        int expected; // 0: the reference stays null
        bool refusedMessage;
    };
    // A reference is judged by its text, not by where it would lead: "sub/../other.assets" ends
    // inside the data folder and is still refused. A missing file has an acceptable name, so it
    // gives null without the refusal message. The refused rows use different names because the
    // manager keeps a flag per file index to report an unsafe name once.
    const Case cases[] = {
        { "relative", "other.assets", 77, false },
        { "built-in remap in another spelling", "Library/kesto default resources", 88, false },
        { "absolute path", absolute, 0, true },
        { "parent folder", "../" + std::string(::testing::TempDir().empty() ? "x" : "persist-x") + "/other.assets", 0, true },
        { "parent folder inside", "sub/../other.assets", 0, true },
        { "missing file", "nothing.assets", 0, false },
    };
    int fileNumber = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string name = "referrer" + std::to_string(fileNumber++) + ".assets";
        // The object's reference (1, 1) means local ID 1 of the first external file, which is the
        // row's reference under test. Each row gets a new referrer name, so no row meets a file
        // that is already open.
        Write(name, FileOf({ PersistObject(1, 1, 1, 1) }, { External(c.reference) }));
        ConsoleCapture console;
        PersistTestObject* referrer = Load(name.c_str(), 1);
        ASSERT_NE(nullptr, referrer);
        PersistTestObject* target = dynamic_cast<PersistTestObject*>(referrer->m_Reference.Get());
        // The capture ends only after Get(), since the referenced file is not needed, and may not
        // be opened, before that.
        const std::string& printed = console.Finish();
        EXPECT_EQ(c.expected, target ? target->m_Value : 0);
        EXPECT_EQ(c.refusedMessage, printed.find("Refusing to open the external reference") != std::string::npos) << printed;
    }
}

TEST_F(PersistentManagerTest, NamesGivenByTheEngineMayBeAbsolute)
{
    Write("absolute.assets", FileOf({ PersistObject(1, 5) }));
    // The same kind of absolute name is refused when it comes from a file's external reference.
    // Here it comes from the caller, so it opens.
    PersistTestObject* object = Load(Path("absolute.assets").c_str(), 1);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(5, object->m_Value);
}

TEST_F(PersistentManagerTest, BrokenFilesStayUnopenedAndTheirObjectsLoadAsNull)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each broken file starts as a copy of this good one with a single thing changed, so a failure
    // can only come from that change.
    TestSerializedFile good = FileOf({ PersistObject(1, 1) });
    TestSerializedFile wrongTarget = good;
    wrongTarget.targetPlatform = 5;
    TestSerializedFile wrongVersion = good;
    wrongVersion.engineVersion = "0.1";
    TestSerializedFile corrupt = good;
    // The object holds 12 bytes but claims 100, so its range runs past the data that is really
    // there.
    corrupt.objects[0].byteSize = 100;
    std::vector<uint8_t> truncated = BuildTestSerializedFile(good);
    truncated.resize(19);
    const Case cases[] = {
        { "19 bytes", truncated, nullptr },
        { "wrong target", BuildTestSerializedFile(wrongTarget), "File's Build target is: 5" },
        { "wrong version", BuildTestSerializedFile(wrongVersion), "Invalid serialized file version." },
        { "corrupt metadata", BuildTestSerializedFile(corrupt), "because it is corrupted." },
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string name = "broken" + std::to_string(n++);
        ASSERT_TRUE(WriteTestBytesToFile(Path(name), c.bytes));
        ConsoleCapture console;
        EXPECT_EQ(nullptr, Load(name.c_str(), 1));
        EXPECT_FALSE(m_Manager->IsStreamLoaded(EngineString(name.c_str())));
        const std::string& printed = console.Finish();
        // A null message in the table demands that nothing at all is printed, not merely that the
        // text is unknown.
        if (c.message != nullptr)
            EXPECT_NE(std::string::npos, printed.find(c.message)) << printed;
        else
            EXPECT_EQ("", printed);
    }
}

TEST_F(PersistentManagerTest, ObjectReadProblemsAreReported)
{
    TestSerializedObject unknownClass = PersistObject(1, 1);
    unknownClass.classID = 99;
    TestSerializedObject longer = PersistObject(2, 2);
    // Adds four zero bytes to the 12 that the class reads. The difference is reported as a
    // mismatch, yet the object is kept with the value it read.
    longer.data.resize(16, 0);
    Write("problems.assets", FileOf({ unknownClass, longer }));

    ConsoleCapture console;
    // Loads without the helper, whose cast would also turn an object of a wrong class into null
    // and so hide that one had been made.
    EXPECT_EQ(nullptr, Object::LoadByInstanceID(m_Manager->GetInstanceIDForPath(EngineString("problems.assets"), 1)));
    PersistTestObject* kept = Load("problems.assets", 2);
    const std::string& printed = console.Finish();
    EXPECT_NE(std::string::npos, printed.find("Could not produce class with ID 99")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Mismatched serialization in the builtin class 'PersistTestObject'. (Read 12 bytes but expected 16 bytes)")) << printed;
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(2, kept->m_Value);
}

TEST_F(PersistentManagerTest, BuiltinResourcesOpenWithAnyVersionAndHideTheirObjects)
{
    TestSerializedFile file = FileOf({ PersistObject(1, 3) });
    // An ordinary file with a foreign version string is refused; under the name of the built-in
    // resources it must open.
    file.engineVersion = "made by some other build";
    Write("builtin", file);
    m_Manager->SetPathRemap(EngineString("Library/Kesto Default Resources"), EngineString(Path("builtin").c_str()));
    // An existing remap is kept.
    m_Manager->SetPathRemap(EngineString("library/kesto default resources"), EngineString("/nowhere"));
    // Had the second SetPathRemap replaced the first, the name would lead to "/nowhere" and this
    // load would give null.
    PersistTestObject* object = Load("library/kesto default resources", 1);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(kHideFlagsAll, object->GetHideFlags());

    m_Manager->SetPathRemap(EngineString("library/kesto default resources"), EngineString());
    // With its remap gone, the name resolves like any other, to its ordinary absolute path.
    EXPECT_EQ(ToStdString(PathToAbsolutePath(EngineString("library/kesto default resources"))),
        ToStdString(m_Manager->RemapToAbsolutePath(EngineString("library/kesto default resources"))));
}

TEST_F(PersistentManagerTest, ReservedInstanceIDsStartAbove10000)
{
    for (int i = 1; i <= 18; ++i)
        m_Manager->GetInstanceIDForPath(EngineString("mainData"), i);
    // Instance IDs go up in steps of 2, so 18 new objects end at 18 * 2 = 36.
    EXPECT_EQ(36, m_Manager->GetRemapper().GetHighestInstanceID());
    m_Manager->ReserveInstanceIDs();
    // Reserving lifts the highest ID from 36 to 10000, and the next one handed out is a step of 2
    // above it.
    EXPECT_EQ(10002, m_Manager->GetInstanceIDForPath(EngineString("level0"), 1));
}

TEST_F(PersistentManagerTest, PreallocatedLoadGivesIDsFromTheLocalIDsAndFallsBackOnOverflow)
{
    Write("scene", FileOf({ PersistObject(1, 10), PersistObject(2, 20), PersistObject(5, 50) }));
    // Sets a known starting point for the range. With the highest ID at 100, an object's ID comes
    // out as 102 + 2 * local ID: 104 for 1, 106 for 2 and 112 for 5. The gaps between local IDs
    // stay as gaps, so IDs 108 and 110 belong to no object.
    m_Manager->GetRemapper().RaiseHighestInstanceID(100);
    int32_t local[3] = { 1, 2, 5 };
    int32_t ids[3] = { 0, 0, 0 };
    m_Manager->LoadFileCompletelyThreaded(EngineString("scene"), local, ids, 3, true, nullptr);
    EXPECT_EQ(104, ids[0]);
    EXPECT_EQ(106, ids[1]);
    EXPECT_EQ(112, ids[2]);
    EXPECT_EQ(112, m_Manager->GetRemapper().GetHighestInstanceID());
    m_Manager->IntegrateAllThreadedObjects();
    PersistTestObject* last = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(112));
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(50, last->m_Value);
    // IDs from a preallocated range link the objects only during the load. Afterwards they no
    // longer stand for a place in the file, so the object does not count as persistent.
    EXPECT_FALSE(last->IsPersistent());
    // The range is closed after the load.
    EXPECT_FALSE(m_Manager->GetRemapper().IsMapped(112));

    // A range that would pass the largest ID: one ID per object instead.
    Write("far", FileOf({ PersistObject(1, 1), PersistObject(1000000, 2) }));
    // Leaves room for only 1000 more IDs, while a range reaching local ID 1000000 would need about
    // 2000000.
    m_Manager->GetRemapper().RaiseHighestInstanceID(INT32_MAX - 1000);
    int32_t farLocal[2] = { 1, 1000000 };
    int32_t farIDs[2] = { 0, 0 };
    m_Manager->LoadFileCompletelyThreaded(EngineString("far"), farLocal, farIDs, 2, true, nullptr);
    // The fallback hands out IDs one by one in steps of 2: the highest was INT32_MAX - 1000, so
    // the first is INT32_MAX - 998 and the second INT32_MAX - 996, however far apart the local IDs
    // are.
    EXPECT_EQ(INT32_MAX - 998, farIDs[0]);
    EXPECT_EQ(INT32_MAX - 996, farIDs[1]);
    m_Manager->IntegrateAllThreadedObjects();
    PersistTestObject* second = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(farIDs[1]));
    ASSERT_NE(nullptr, second);
    // IDs given one by one keep their mapping after the load, unlike those of a preallocated
    // range.
    EXPECT_TRUE(second->IsPersistent());
}

TEST_F(PersistentManagerTest, AWholeFileListsTheObjectsWhoseClassHasAFactoryInTheirOrder)
{
    // Runs and changes of classes: known, unknown to the engine, abstract with a factory; and a
    // destroyed object in the middle of a run.
    const int32_t classes[] = { kPersistTestClassID, kPersistTestClassID, 4242, 4242, kAbstractTestClassID, kPersistTestClassID,
        4242, kPersistTestClassID, kPersistTestClassID, kAbstractTestClassID, 4243 };
    std::vector<TestSerializedObject> objects;
    for (int i = 0; i < int(sizeof(classes) / sizeof(classes[0])); ++i)
    {
        TestSerializedObject o = PersistObject(i + 1, i);
        o.classID = classes[i];
        objects.push_back(o);
    }
    Write("classes", FileOf(objects));
    m_Manager->InsertPathName(EngineString("classes"));
    SerializedFile* file = m_Manager->GetSerializedFile(EngineString("classes"));
    ASSERT_NE(nullptr, file);
    // Local ID 9 is the second of two neighbours of the same class, so the listing has to look at
    // single objects and not only at the class of a run.
    file->DestroyObject(9);
    dynamic_array<int32_t> ids;
    file->GetAllFileIDs(ids);
    // Local IDs are the index plus 1. Classes 4242 and 4243 drop 3, 4, 7 and 11, and the destroyed
    // object drops 9. The abstract class stays in with 5 and 10, because having a factory is
    // enough to be listed, even though no object can be made of it.
    EXPECT_EQ((std::vector<int32_t>{ 1, 2, 5, 6, 8, 10 }), std::vector<int32_t>(ids.begin(), ids.end()));
}

TEST_F(PersistentManagerTest, AnObjectNamedTwiceInOneBatchIsReadOnceAndCountedTwice)
{
    for (bool preallocate : { false, true })
    {
        SCOPED_TRACE(preallocate ? "preallocated IDs" : "one ID per object");
        // The two rounds use different files, because the first one is already open and its
        // objects are already mapped when the second round starts.
        const char* name = preallocate ? "twice-range" : "twice";
        Write(name, FileOf({ PersistObject(1, 10), PersistObject(2, 20) }));
        int32_t local[3] = { 1, 2, 1 };
        int32_t ids[3] = { 0, 0, 0 };
        LoadProgress progress;
        m_Manager->LoadFileCompletelyThreaded(EngineString(name), local, ids, 3, preallocate, &progress);
        // Progress counts entries of the list, not reads. The repeated local ID 1 still adds 1, or
        // a progress display would stop short of its total.
        EXPECT_EQ(3, progress.doneItems.load());
        EXPECT_EQ(ids[0], ids[2]);
        m_Manager->IntegrateAllThreadedObjects();
        EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
        dynamic_array<Object*> alive;
        EXPECT_EQ(2, Object::FindAllDerivedObjectPointers(kPersistTestClassID, &alive, false));
        PersistTestObject* first = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(ids[0]));
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(10, first->m_Value);
        // A second read or a second integration would leave another entry here.
        EXPECT_EQ(std::vector<int>{ 3 }, first->m_AwakeModes);
        // The object table is shared by both rounds, so these must go before the next round counts
        // 2 again.
        for (Object* object : alive)
            DestroySingleObject(object);
    }
}

TEST_F(PersistentManagerTest, AListOfIDsReadsEachObjectOnceAndCountsEveryEntryLeftToRead)
{
    // A list names an object twice, an ID no file knows, an object whose file is gone, one
    // already alive and one still waiting from an earlier batch. The first two of those count
    // as done without a read; the alive and the waiting one are left out before the reads.
    Write("list", FileOf({ PersistObject(1, 10), PersistObject(2, 20), PersistObject(3, 30), PersistObject(4, 40) }));
    Write("gone", FileOf({ PersistObject(1, 50) }));
    const EngineString list("list");
    // Slot 0 is left unused so that the index equals the local ID.
    int32_t id[5] = {};
    for (int i = 1; i <= 4; ++i)
        id[i] = m_Manager->GetInstanceIDForPath(list, i);
    const int32_t gone = m_Manager->GetInstanceIDForPath(EngineString("gone"), 1);
    // The file is removed after its object got an ID but before anything opened it: the ID stays
    // mapped while the read has to fail.
    ASSERT_EQ(0, remove(Path("gone").c_str()));
    // Lies far above the highest ID handed out so far, so no file place belongs to it.
    const int32_t unknown = m_Manager->GetInstanceIDForPath(list, 4) + 1000;
    ASSERT_NE(nullptr, Load("list", 3));
    const int32_t earlier[1] = { id[4] };
    m_Manager->LoadObjectsThreaded(earlier, 1, nullptr);

    const int32_t ids[] = { id[2], id[1], unknown, id[2], gone, id[3], id[4], id[1] };
    LoadProgress progress;
    m_Manager->LoadObjectsThreaded(ids, int(sizeof(ids) / sizeof(ids[0])), &progress);
    // Of the 8 entries, id[3] is alive and id[4] is waiting, which leaves 6 to count: id[2] and
    // id[1] are read, and the unknown ID, the second id[2], the lost file's object and the second
    // id[1] count without giving an object.
    EXPECT_EQ(6, progress.doneItems.load());
    EXPECT_TRUE(m_Manager->IsObjectAvailable(id[1]));
    EXPECT_FALSE(m_Manager->IsObjectAvailable(unknown));

    // Integration takes them in list order after the earlier batch's object.
    dynamic_array<ThreadedAwakeData> waiting;
    // Extraction hands the waiting objects to the caller and empties the manager's list, so they
    // will not be integrated any more.
    m_Manager->ExtractThreadedObjects(waiting);
    ASSERT_EQ(3u, waiting.size());
    EXPECT_EQ(id[4], waiting[0].instanceID);
    EXPECT_EQ(id[2], waiting[1].instanceID);
    EXPECT_EQ(id[1], waiting[2].instanceID);
    for (const ThreadedAwakeData& data : waiting)
    {
        ASSERT_TRUE(data.completed);
        PersistTestObject* object = dynamic_cast<PersistTestObject*>(data.object);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(data.instanceID == id[4] ? 40 : data.instanceID == id[2] ? 20 : 10, object->m_Value);
        // Extracted objects are not in the object table yet. Registering them lets the teardown
        // find and destroy them.
        Object::RegisterInstanceID(object);
    }
}

TEST_F(PersistentManagerTest, ObjectsTakenBeforeIntegrationLeaveTheOthersInReadOrder)
{
    // A main-thread dereference takes a waiting object from anywhere in the list; integration
    // then goes on with the rest in the order they were read, and the list counts as empty once
    // only taken objects are left in it.
    Write("taken", FileOf({ PersistObject(1, 1), PersistObject(2, 2), PersistObject(3, 3), PersistObject(4, 4), PersistObject(5, 5) }));
    Write("later", FileOf({ PersistObject(1, 6), PersistObject(2, 7) }));
    m_Manager->LoadFileCompletelyThreaded(EngineString("taken"), nullptr, nullptr, -1, false, nullptr);
    int32_t ids[6] = {};
    for (int i = 1; i <= 5; ++i)
        ids[i] = m_Manager->GetInstanceIDForPath(EngineString("taken"), i);

    // Takes one from the middle, then the first and then the last, so a gap, a moved front and a
    // taken end all occur in the same list.
    for (int i : { 3, 1, 5 })
    {
        PersistTestObject* object = dynamic_cast<PersistTestObject*>(Object::LoadByInstanceID(ids[i]));
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(i, object->m_Value);
    }
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate()) << "waiting, but not to be integrated before it is allowed";
    EXPECT_TRUE(m_Manager->IsObjectAvailable(ids[2]));

    // A time limit of 0 integrates one object a call.
    m_Manager->SetIntegrationAllowed(true);
    EXPECT_TRUE(m_Manager->HasThreadedObjectsToIntegrate());
    // Objects 2 and 4 are left. The first call has to pass over the taken node of 1 to reach 2,
    // and the second passes over 3 to reach 4.
    m_Manager->IntegrateThreadedObjects(0.0f);
    EXPECT_NE(nullptr, Object::FindByInstanceIDLocked(ids[2]));
    EXPECT_EQ(nullptr, Object::FindByInstanceIDLocked(ids[4]));
    m_Manager->IntegrateThreadedObjects(0.0f);
    EXPECT_NE(nullptr, Object::FindByInstanceIDLocked(ids[4]));
    // The node of object 5 was taken earlier and may still sit behind 4, but taken nodes do not
    // count as waiting.
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    for (int i = 1; i <= 5; ++i)
    {
        PersistTestObject* object = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(ids[i]));
        ASSERT_NE(nullptr, object) << i;
        // Whether an object was dereferenced early or integrated in its turn, it awakes once, with
        // the threaded mode 3.
        EXPECT_EQ(std::vector<int>{ 3 }, object->m_AwakeModes) << i;
    }

    // The next batch, its last object taken first, then the first one: nothing is left.
    m_Manager->LoadFileCompletelyThreaded(EngineString("later"), nullptr, nullptr, -1, false, nullptr);
    const int32_t first = m_Manager->GetInstanceIDForPath(EngineString("later"), 1);
    const int32_t second = m_Manager->GetInstanceIDForPath(EngineString("later"), 2);
    // Taking the last object leaves a taken node behind a waiting one, so the list still has work.
    // Only taking the first as well empties it.
    ASSERT_NE(nullptr, Object::LoadByInstanceID(second));
    EXPECT_TRUE(m_Manager->HasThreadedObjectsToIntegrate());
    ASSERT_NE(nullptr, Object::LoadByInstanceID(first));
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    m_Manager->IntegrateThreadedObjects(1.0f);
    m_Manager->SetIntegrationAllowed(false);
    EXPECT_EQ(7, dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(second))->m_Value);
    EXPECT_EQ(std::vector<int>{ 3 }, dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(first))->m_AwakeModes);
}

TEST_F(PersistentManagerTest, ASliceOfSlowObjectsEndsWithinItsLimitWhateverCameBefore)
{
    // The clock is read less often while objects are cheap; slow ones bring a read after each
    // object back. Objects of at least 1 ms each in a slice of 10 ms: at most one gap of reads
    // (8 objects) passes before the first read that sees them, then every object is followed by a
    // read, so the slice ends after at most 11 of them, whether cheap ones came first in the same
    // slice or not. A fixed gap of 8 would integrate 16.
    const int cases[] = { 0, 200 };
    const int kSlow = 30;
    // With 1 ms an object, the first gap of 8 uses at least 8 ms. After that the clock is read
    // after each object, so the ninth and tenth reach the 10 ms limit, and one more is allowed.
    const int kMostSlowIntegrated = 11;
    int fileIndex = 0;
    for (int cheapFirst : cases)
    {
        const EngineString name(("slow" + std::to_string(fileIndex++)).c_str());
        std::vector<TestSerializedObject> objects;
        // The value equals the local ID, so one threshold on the value splits the file into cheap
        // objects first and slow ones after them.
        for (int i = 1; i <= cheapFirst + kSlow; ++i)
            objects.push_back(PersistObject(i, i));
        Write(name.c_str(), FileOf(objects));
        m_Manager->LoadFileCompletelyThreaded(name, nullptr, nullptr, -1, false, nullptr);
        m_Manager->SetIntegrationAllowed(true);

        // With 200 cheap objects, those with values 201 to 230 become slow; with none, all 30 are.
        PersistTestObject::s_SlowAwakeFromValue = cheapFirst + 1;
        m_Manager->IntegrateThreadedObjects(0.010f);
        // The threshold is static. Resetting it at once keeps the remaining objects of this file
        // and the later tests quick.
        PersistTestObject::s_SlowAwakeFromValue = INT32_MAX;
        int slowIntegrated = 0;
        for (int i = cheapFirst + 1; i <= cheapFirst + kSlow; ++i)
            if (Object::FindByInstanceIDLocked(m_Manager->GetInstanceIDForPath(name, i)) != nullptr)
                ++slowIntegrated;
        // A lower bound holds only without cheap objects, since those could use up the slice
        // before a slow one is reached.
        if (cheapFirst == 0)
            EXPECT_GE(slowIntegrated, 1);
        EXPECT_LE(slowIntegrated, kMostSlowIntegrated) << cheapFirst;

        // The rest still come, in read order, each awoken once.
        m_Manager->IntegrateThreadedObjects(1.0f);
        m_Manager->SetIntegrationAllowed(false);
        EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
        for (int i = 1; i <= cheapFirst + kSlow; ++i)
        {
            PersistTestObject* object = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(m_Manager->GetInstanceIDForPath(name, i)));
            ASSERT_NE(nullptr, object) << i;
            EXPECT_EQ(std::vector<int>{ 3 }, object->m_AwakeModes) << i;
        }
    }
}

TEST(PersistentManagerClock, ObjectsBetweenClockReadsFitTheSpacing)
{
    // Cheap objects get the longest gap; otherwise the gap's objects take at most the spacing,
    // and a slow object is followed by a read right after it.
    const double spacing = kClockReadSpacingSeconds;
    const int most = kMaxObjectsBetweenClockReads;
    EXPECT_EQ(most, ObjectsUntilNextClockRead(0.0));
    EXPECT_EQ(most, ObjectsUntilNextClockRead(1e-7));
    EXPECT_EQ(1, ObjectsUntilNextClockRead(0.001));
    // An absurdly large cost still gives 1 and not 0, because a gap of 0 would mean no object
    // before the next clock read.
    EXPECT_EQ(1, ObjectsUntilNextClockRead(1e300));
    // Growing the cost by 1.37 each time tries 44 values over six powers of ten, which covers both
    // limits and the range between them.
    for (double cost = 1e-9; cost < 1e-3; cost *= 1.37)
    {
        const int gap = ObjectsUntilNextClockRead(cost);
        EXPECT_GE(gap, 1) << cost;
        EXPECT_LE(gap, most) << cost;
        // The small factor allows for rounding when gap * cost lands right on the spacing.
        EXPECT_TRUE(gap == 1 || gap * cost <= spacing * (1 + 1e-12)) << cost;
        // The gap must also be the longest that fits: unless it is capped, one more object would
        // go past the spacing. Without this check a function answering 1 for everything would
        // pass.
        EXPECT_TRUE(gap == most || (gap + 1) * cost > spacing) << cost;
    }
}

// Shared by the test and its loader thread. It lives on the test's stack, so the test waits for
// the thread to exit before it returns. The counts and the flag are atomic because one side polls
// them while the other writes.
struct LoaderArguments
{
    PersistentManager* manager;
    const char* pathName;
    LoadProgress progress;
    std::atomic<bool> finished{ false };
};

// The loader's whole job: read the batch, then allow integration and block until the main thread
// has emptied the waiting list. The finished flag is therefore set only after integration, and a
// test using this must keep integrating or the thread does not end.
int LoadWholeFileAndWait(void* userData)
{
    LoaderArguments& arguments = *static_cast<LoaderArguments*>(userData);
    arguments.manager->LoadFileCompletelyThreaded(EngineString(arguments.pathName), nullptr, nullptr, -1, false, &arguments.progress);
    arguments.manager->AllowIntegrationAndWait();
    arguments.finished.store(true);
    return 0;
}

TEST_F(PersistentManagerTest, LoadingThreadReadsAndMainThreadIntegrates)
{
    const int kCount = 300;
    std::vector<TestSerializedObject> objects;
    // The references form a ring, 1 to 2 and so on up to 300 back to 1, so nearly all of them
    // point at an object that has not been read yet.
    for (int i = 1; i <= kCount; ++i)
        objects.push_back(PersistObject(i, i * 3, 0, i == kCount ? 1 : i + 1));
    Write("threaded", FileOf(objects));

    LoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "threaded";
    Thread loader;
    loader.Run(&LoadWholeFileAndWait, &arguments);

    int calls = 0;
    int takingCalls = 0;
    int missedCalls = 0;
    while (!arguments.finished.load())
    {
        // The loader allows integration only after it has read everything.
        bool waiting = m_Manager->HasThreadedObjectsToIntegrate() && m_Manager->IsIntegrationAllowed();
        dynamic_array<Object*> before;
        int aliveBefore = Object::FindAllDerivedObjectPointers(kPersistTestClassID, &before, false);
        // A limit of 0 takes one object a call, which stretches integration over hundreds of calls
        // running beside the loader.
        m_Manager->IntegrateThreadedObjects(0.0f);
        ++calls;
        // With integration allowed, every call takes at least the first waiting object.
        dynamic_array<Object*> after;
        int aliveAfter = Object::FindAllDerivedObjectPointers(kPersistTestClassID, &after, false);
        // A call can miss only when its try-lock meets the loader's brief poll of the lock.
        if (waiting && arguments.progress.doneItems.load() == kCount && aliveBefore < kCount)
        {
            ++takingCalls;
            if (aliveAfter <= aliveBefore)
                ++missedCalls;
        }
        Thread::Sleep(0.0005);
    }
    loader.WaitForExit(false);
    // Tolerates misses in up to one call in ten, because the main thread only tries the
    // integration lock and returns without work when the loader holds it.
    EXPECT_LE(missedCalls * 10, takingCalls) << missedCalls << " of " << takingCalls << " calls integrated nothing";

    EXPECT_EQ(kCount, arguments.progress.totalItems.load());
    EXPECT_EQ(kCount, arguments.progress.doneItems.load());
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    EXPECT_GT(calls, 0);
    for (int i = 1; i <= kCount; ++i)
    {
        int32_t id = m_Manager->GetInstanceIDForPath(EngineString("threaded"), i);
        PersistTestObject* object = dynamic_cast<PersistTestObject*>(Object::FindByInstanceID(id));
        ASSERT_NE(nullptr, object) << i;
        EXPECT_EQ(i * 3, object->m_Value);
        EXPECT_TRUE(object->m_AwokeOnLoadingThread);
        EXPECT_TRUE(object->m_AwokeOnMainThread);
        EXPECT_EQ(std::vector<int>{ 3 }, object->m_AwakeModes);
        // Compares the stored ID and does not call Get(), so the check cannot load a missing
        // object and hide the problem.
        EXPECT_EQ(m_Manager->GetInstanceIDForPath(EngineString("threaded"), i == kCount ? 1 : i + 1), object->m_Reference.GetInstanceID());
    }
}

TEST_F(PersistentManagerTest, AMainThreadSleepingBetweenStepsWakesWhenTheLoaderHandsItsObjectsOver)
{
    std::vector<TestSerializedObject> objects;
    for (int i = 1; i <= 20; ++i)
        objects.push_back(PersistObject(i, i, 0, 0));
    Write("handed over", FileOf(objects));

    // The main thread's step sleeps long between its integrations, as a loading screen's does.
    WakeableSleep wake;
    // Set before the loader starts, so the hand-over cannot come before the manager knows whom to
    // wake.
    m_Manager->SetIntegrationAllowedWake(&wake);
    LoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "handed over";
    Thread loader;
    loader.Run(&LoadWholeFileAndWait, &arguments);
    const auto start = std::chrono::steady_clock::now();
    // The loader cannot end before the main thread has integrated its objects: the one sleep
    // comes before the hand-over or finds its wake kept.
    bool slept = false;
    while (!arguments.finished.load())
    {
        // The loader may allow integration between this check and the sleep. The wake is then kept
        // and ends the sleep at once.
        if (!slept && !m_Manager->IsIntegrationAllowed())
        {
            wake.Sleep(30.0);
            slept = true;
        }
        m_Manager->IntegrateThreadedObjects(1.0f);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    loader.WaitForExit(false);
    // The manager holds a plain pointer to this local variable, so it is cleared before the
    // variable goes out of scope. The loader has ended by then and cannot use it either.
    m_Manager->SetIntegrationAllowedWake(nullptr);
    // Woken, the sleep ends when the objects are handed over; unwoken it lasts 30 s.
    EXPECT_LT(seconds, 20.0);
    EXPECT_TRUE(arguments.finished.load());
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    EXPECT_NE(nullptr, Object::FindByInstanceID(m_Manager->GetInstanceIDForPath(EngineString("handed over"), 20)));
}

// Like the other loader but without the hand-over: it neither allows integration nor waits for it,
// so the test alone decides when integration starts, even while a read is held open.
int LoadWholeFile(void* userData)
{
    LoaderArguments& arguments = *static_cast<LoaderArguments*>(userData);
    arguments.manager->LoadFileCompletelyThreaded(EngineString(arguments.pathName), nullptr, nullptr, -1, false, &arguments.progress);
    arguments.finished.store(true);
    return 0;
}

TEST_F(PersistentManagerTest, IntegrationStallsOnAnObjectStillBeingRead)
{
    TestSerializedObject gated;
    gated.localID = 1;
    // An object of this class sets s_Entered when its read begins and stays in that read until
    // s_Open becomes true.
    gated.classID = kGatedTestClassID;
    AppendSInt32(gated.data, 9);
    Write("gated", FileOf({ gated, PersistObject(2, 2) }));

    // The loading thread holds the main lock while it reads: everything that needs it is done first.
    int32_t gatedID = m_Manager->GetInstanceIDForPath(EngineString("gated"), 1);
    int32_t otherID = m_Manager->GetInstanceIDForPath(EngineString("gated"), 2);
    // Both flags are static and keep their values from earlier tests, so they are reset before the
    // thread starts. A leftover true would let the read pass or end the wait below too early.
    GatedTestObject::s_Open.store(false);
    GatedTestObject::s_Entered.store(false);
    LoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "gated";
    Thread loader;
    loader.Run(&LoadWholeFile, &arguments);
    while (!GatedTestObject::s_Entered.load())
        Thread::Sleep(0.001);

    m_Manager->SetIntegrationAllowed(true);
    {
        ConsoleCapture console;
        // The waiting list is not empty, but its first object is unfinished. The call reports that
        // and returns; it does not skip ahead to object 2, since integration keeps the read order.
        m_Manager->IntegrateThreadedObjects(1.0f);
        EXPECT_NE(std::string::npos, console.Finish().find("Stalling Integration because ThreadAwake for object is not completed"));
    }
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate()) << "the first object is still being read: nothing to integrate now";
    EXPECT_EQ(nullptr, Object::FindByInstanceIDLocked(gatedID));

    // Must come before the wait for the thread, which cannot end while the gate is closed.
    GatedTestObject::s_Open.store(true);
    loader.WaitForExit(false);
    while (m_Manager->HasThreadedObjectsToIntegrate())
        m_Manager->IntegrateThreadedObjects(1.0f);
    m_Manager->SetIntegrationAllowed(false);
    GatedTestObject* loaded = dynamic_cast<GatedTestObject*>(Object::FindByInstanceID(gatedID));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(9, loaded->m_Value);
    EXPECT_NE(nullptr, Object::FindByInstanceID(otherID));
}

// Counts matches that do not overlap, as the search goes on behind each one: "aa" occurs twice in
// "aaaa". The part must not be empty, or the search would find the same place forever.
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A whole-file batch keeps the block its last read ended in for the next read: objects that
// start in it, straddle into the next block or span several blocks must all read their own bytes,
// and a damaged size in the middle must not spill into its neighbours.
TEST_F(PersistentManagerTest, AWholeFileBatchReadsObjectsAcrossBlocks)
{
    const int kCount = 1200;
    // Mixes sizes: most link objects hold 0 to 12 children, while multiples of 97 hold 1100 or
    // more. Only multiples of 3 become links, so the large ones are 291, 582, 873 and 1164. Number
    // 291 has 1100 + 4 = 1104 children, or 8832 bytes of references.
    auto childrenOf = [](int i) { return i % 97 == 0 ? 1100 + i % 7 : (i % 5) * 3; };
    std::vector<TestSerializedObject> objects;
    for (int i = 1; i <= kCount; ++i)
    {
        if (i % 3 != 0)
        {
            objects.push_back(PersistObject(i, i * 7, 0, i == kCount ? 1 : i + 1));
            continue;
        }
        TestSerializedObject link;
        link.localID = i;
        link.classID = kLinkTestClassID;
        // Multiples of 0.25 in this range are exact in a float, which is why the check further
        // down can compare with EXPECT_EQ.
        AppendFloat(link.data, float(i) * 0.25f);
        const int children = childrenOf(i);
        AppendSInt32(link.data, children);
        // Wraps around so that a child is always a local ID from 1 to 1200: for i = 1197, c = 2
        // gives 1200 and c = 3 gives 1.
        for (int c = 0; c < children; ++c)
            AppendPPtr(link.data, 0, (i + c) % kCount + 1);
        AppendPPtr(link.data, 0, i - 1);
        // One object claims fewer bytes than it holds: its read stops at its own end.
        AppendPPtr(link.data, 0, i == 600 ? 5 : i - 2);
        // Cuts the last 4 of the final reference's 8 bytes. The reference would otherwise name
        // object 5, so a null read back later shows that nothing was taken from behind the
        // object's end.
        if (i == 600)
            link.data.resize(link.data.size() - 4);
        objects.push_back(link);
    }
    Write("blocks", FileOf(objects));

    LoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "blocks";
    Thread loader;
    {
        // Begins before the thread runs, so messages printed while reading are caught as well.
        ConsoleCapture console;
        loader.Run(&LoadWholeFileAndWait, &arguments);
        while (!arguments.finished.load())
        {
            m_Manager->IntegrateThreadedObjects(1.0f);
            Thread::Sleep(0.0005);
        }
        loader.WaitForExit(false);
        const std::string log = console.Finish();
        // Exactly one report: the damaged object is noticed, and the objects after it are still
        // read from their own positions.
        EXPECT_EQ(1u, CountOccurrences(log, "is corrupted!")) << log;
    }

    auto idOf = [this](int local) { return m_Manager->GetInstanceIDForPath(EngineString("blocks"), local); };
    for (int i = 1; i <= kCount; ++i)
    {
        Object* object = Object::FindByInstanceID(idOf(i));
        ASSERT_NE(nullptr, object) << i;
        if (i % 3 != 0)
        {
            PersistTestObject* persist = dynamic_cast<PersistTestObject*>(object);
            ASSERT_NE(nullptr, persist) << i;
            EXPECT_EQ(i * 7, persist->m_Value) << i;
            EXPECT_EQ(idOf(i == kCount ? 1 : i + 1), persist->m_Reference.GetInstanceID()) << i;
            continue;
        }
        LinkTestObject* link = dynamic_cast<LinkTestObject*>(object);
        ASSERT_NE(nullptr, link) << i;
        EXPECT_EQ(float(i) * 0.25f, link->m_Value) << i;
        // Stops the test on a wrong count, since the loop below indexes the children by the
        // expected number.
        ASSERT_EQ(size_t(childrenOf(i)), link->m_Children.size()) << i;
        for (int c = 0; c < childrenOf(i); ++c)
            ASSERT_EQ(idOf((i + c) % kCount + 1), link->m_Children[size_t(c)].GetInstanceID()) << i << " " << c;
        EXPECT_EQ(idOf(i - 1), link->m_Father.GetInstanceID()) << i;
        // The damaged one reads zeros past its end.
        EXPECT_EQ(i == 600 ? 0 : idOf(i - 2), link->m_Asset.GetInstanceID()) << i;
    }
}

// Arguments for loading chosen objects in a given order, where the same local ID may appear more
// than once. The loader writes instanceIDs, so the test reads them only after the thread has
// ended.
struct ListLoaderArguments
{
    PersistentManager* manager;
    const char* pathName;
    std::vector<int32_t> localIDs;
    std::vector<int32_t> instanceIDs;
    std::atomic<bool> finished{ false };
};

int LoadListedObjects(void* userData)
{
    ListLoaderArguments& arguments = *static_cast<ListLoaderArguments*>(userData);
    // Gives the output the same length as the input before its pointer is passed on, because the
    // load writes one ID for each entry.
    arguments.instanceIDs.assign(arguments.localIDs.size(), 0);
    arguments.manager->LoadFileCompletelyThreaded(EngineString(arguments.pathName), arguments.localIDs.data(), arguments.instanceIDs.data(),
        int(arguments.localIDs.size()), false, nullptr);
    arguments.finished.store(true);
    return 0;
}

TEST_F(PersistentManagerTest, AnObjectReadIsIntegrableWhileTheNextIsReadAndTheLastWhenTheBatchEnds)
{
    // The loading thread marks an object read when it queues the next one, or at the batch's
    // end; the batch ends on an object it names twice, so nothing read follows the last read.
    TestSerializedObject gated;
    gated.localID = 2;
    gated.classID = kGatedTestClassID;
    AppendSInt32(gated.data, 9);
    Write("pending", FileOf({ PersistObject(1, 1), gated, PersistObject(3, 3) }));
    int32_t ids[4] = {};
    for (int i = 1; i <= 3; ++i)
        ids[i] = m_Manager->GetInstanceIDForPath(EngineString("pending"), i);

    GatedTestObject::s_Open.store(false);
    GatedTestObject::s_Entered.store(false);
    ListLoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "pending";
    arguments.localIDs = { 1, 2, 3, 1 };
    Thread loader;
    loader.Run(&LoadListedObjects, &arguments);
    // Once object 2 is being read, its node has been queued, and the same step marked object 1 as
    // read.
    while (!GatedTestObject::s_Entered.load())
        Thread::Sleep(0.001);

    m_Manager->SetIntegrationAllowed(true);
    {
        ConsoleCapture console;
        // Takes object 1 and then stalls on 2, so this one call shows both that a finished object
        // is free at once and that an unfinished one holds up the rest.
        m_Manager->IntegrateThreadedObjects(1.0f);
        EXPECT_NE(std::string::npos, console.Finish().find("Stalling Integration because ThreadAwake for object is not completed"));
    }
    PersistTestObject* first = dynamic_cast<PersistTestObject*>(Object::FindByInstanceIDLocked(ids[1]));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(std::vector<int>{ 3 }, first->m_AwakeModes);
    EXPECT_EQ(nullptr, Object::FindByInstanceIDLocked(ids[2]));

    GatedTestObject::s_Open.store(true);
    loader.WaitForExit(false);
    ASSERT_TRUE(arguments.finished.load());
    // The entry that reads nothing still receives its ID, the same as the first entry's.
    EXPECT_EQ(arguments.instanceIDs[0], arguments.instanceIDs[3]);
    {
        // Everything is read: one call integrates the rest without a stall.
        ConsoleCapture console;
        // Object 3 was the last one read and no later queueing could mark it. Had the end of the
        // batch not done so, this call would stall on it.
        m_Manager->IntegrateThreadedObjects(1.0f);
        EXPECT_EQ(std::string::npos, console.Finish().find("Stalling"));
    }
    m_Manager->SetIntegrationAllowed(false);
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    GatedTestObject* second = dynamic_cast<GatedTestObject*>(Object::FindByInstanceIDLocked(ids[2]));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(9, second->m_Value);
    PersistTestObject* third = dynamic_cast<PersistTestObject*>(Object::FindByInstanceIDLocked(ids[3]));
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(3, third->m_Value);
    EXPECT_EQ(std::vector<int>{ 3 }, third->m_AwakeModes);
    EXPECT_EQ(std::vector<int>{ 3 }, first->m_AwakeModes);
}

TEST_F(PersistentManagerTest, AnObjectIntegratedDuringItsBatchIsNotReadAgainWhenTheBatchNamesItOnceMore)
{
    // Integration takes the first object out of the waiting list while the second is being read;
    // the batch names the first again afterwards: it is still in flight, so it is only counted.
    TestSerializedObject gated;
    gated.localID = 2;
    gated.classID = kGatedTestClassID;
    AppendSInt32(gated.data, 9);
    Write("again", FileOf({ PersistObject(1, 1), gated }));
    const int32_t firstID = m_Manager->GetInstanceIDForPath(EngineString("again"), 1);
    // The counter runs on across tests, so only its difference is used.
    const int madeBefore = PersistTestObject::s_Made.load();

    GatedTestObject::s_Open.store(false);
    GatedTestObject::s_Entered.store(false);
    ListLoaderArguments arguments;
    arguments.manager = m_Manager;
    arguments.pathName = "again";
    // Object 1 is named again only after the gated object 2, which gives the test time to
    // integrate it in between. The last entry repeats it once more.
    arguments.localIDs = { 1, 2, 1, 1 };
    Thread loader;
    loader.Run(&LoadListedObjects, &arguments);
    while (!GatedTestObject::s_Entered.load())
        Thread::Sleep(0.001);

    m_Manager->SetIntegrationAllowed(true);
    {
        ConsoleCapture console;
        m_Manager->IntegrateThreadedObjects(1.0f);
        console.Finish();
    }
    PersistTestObject* first = dynamic_cast<PersistTestObject*>(Object::FindByInstanceIDLocked(firstID));
    ASSERT_NE(nullptr, first);

    GatedTestObject::s_Open.store(true);
    loader.WaitForExit(false);
    ASSERT_TRUE(arguments.finished.load());
    m_Manager->IntegrateThreadedObjects(1.0f);
    m_Manager->SetIntegrationAllowed(false);
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());

    dynamic_array<Object*> alive;
    EXPECT_EQ(1, Object::FindAllDerivedObjectPointers(kPersistTestClassID, &alive, false));
    // Counting the objects made also catches a second copy that was read and then thrown away,
    // which the count of living objects would miss.
    EXPECT_EQ(1, PersistTestObject::s_Made.load() - madeBefore);
    EXPECT_EQ(first, Object::FindByInstanceIDLocked(firstID));
    EXPECT_EQ(std::vector<int>{ 3 }, first->m_AwakeModes);
    EXPECT_NE(nullptr, Object::FindByInstanceIDLocked(arguments.instanceIDs[1]));
}

TEST_F(PersistentManagerTest, IntegrationDoesNothingUntilAllowed)
{
    Write("waiting", FileOf({ PersistObject(1, 1) }));
    int32_t id = m_Manager->GetInstanceIDForPath(EngineString("waiting"), 1);
    ASSERT_NE(nullptr, m_Manager->ReadObjectThreaded(id));
    // Reading an ID that is already waiting returns the waiting object and does not make another.
    EXPECT_EQ(m_Manager->ReadObjectThreaded(id), m_Manager->ReadObjectThreaded(id));
    EXPECT_TRUE(m_Manager->IsObjectAvailable(id));
    m_Manager->IntegrateThreadedObjects(1.0f);
    EXPECT_EQ(nullptr, Object::FindByInstanceID(id));

    // A main-thread dereference takes the finished object out of the waiting list.
    PersistTestObject* object = dynamic_cast<PersistTestObject*>(Object::LoadByInstanceID(id));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(object, Object::FindByInstanceID(id));
    // The mode follows how the object was read, not who took it: it came from the loading-thread
    // call, so it is 3 and not the 1 of a direct load.
    EXPECT_EQ(std::vector<int>{ 3 }, object->m_AwakeModes);
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
}

TEST_F(PersistentManagerTest, ReloadingAnOpenStreamReplacesTheOldFile)
{
    Write("bundle-a", FileOf({ PersistObject(1, 1) }));
    Write("bundle-b", FileOf({ PersistObject(1, 2) }));
    EngineString name("archive:/bundle");
    ASSERT_TRUE(m_Manager->LoadExternalStream(name, EngineString(Path("bundle-a").c_str())));
    EXPECT_TRUE(m_Manager->IsExternalStream(name));
    EXPECT_EQ(1, Load("archive:/bundle", 1)->m_Value);

    ConsoleCapture console;
    ASSERT_TRUE(m_Manager->LoadExternalStream(name, EngineString(Path("bundle-b").c_str())));
    // The text has to match the message letter by letter, including its spelling.
    EXPECT_NE(std::string::npos, console.Finish().find("Tryng to load a stream which is already loaded."));
    // The old object keeps living but no longer stands for the stream's local ID 1.
    PersistTestObject* fresh = Load("archive:/bundle", 1);
    ASSERT_NE(nullptr, fresh);
    // The value 2 comes from the second file. A 1 would mean that the ID still led to the old
    // object or the old stream.
    EXPECT_EQ(2, fresh->m_Value);

    // The form with options refuses an open name.
    EXPECT_FALSE(m_Manager->LoadExternalStream(name, EngineString(Path("bundle-a").c_str()), 0, 0));
    m_Manager->UnloadStream(name);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(name));
    // Unloading closes the stream and also forgets that the name was given explicitly.
    EXPECT_FALSE(m_Manager->IsExternalStream(name));
}

TEST_F(PersistentManagerTest, UnloadingUnusedStreamsKeepsNamedStreams)
{
    Write("level0", FileOf({ PersistObject(1, 1) }));
    Write("bundle", FileOf({ PersistObject(1, 2) }));
    ASSERT_NE(nullptr, Load("level0", 1));
    ASSERT_TRUE(m_Manager->LoadExternalStream(EngineString("CAB-bundle"), EngineString(Path("bundle").c_str())));

    ConsoleCapture console;
    m_Manager->UnloadUnusedStreams();
    // Two streams are open, one found by its path and one loaded under a name. Only the first
    // counts as unused, so 1 is unloaded and 1 remains.
    EXPECT_NE(std::string::npos,
        console.Finish().find("Unloading 1 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(EngineString("level0")));
    EXPECT_TRUE(m_Manager->IsStreamLoaded(EngineString("CAB-bundle")));
    // The file opens again when one of its objects is needed.
    EXPECT_NE(nullptr, Load("level0", 2 - 1));
}

TEST_F(PersistentManagerTest, StreamsFromMemoryBlocks)
{
    std::vector<uint8_t> bytes = BuildTestSerializedFile(FileOf({ PersistObject(1, 64) }));
    std::vector<uint8_t> image(102400 * 2, 0);
    // Places the file 10 bytes before the end of the first block, so even its beginning is split
    // across the two blocks and the reader has to join them.
    std::copy(bytes.begin(), bytes.end(), image.begin() + 102400 - 10);
    uint8_t* blocks[2] = { image.data(), image.data() + 102400 };
    ASSERT_TRUE(m_Manager->LoadStreamFromMemory(EngineString("memory"), blocks, 102400 - 10, image.size()));
    PersistTestObject* object = Load("memory", 1);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(64, object->m_Value);
    // The name differs only in case from the open stream, so it is the same stream, and this form
    // refuses to replace it.
    EXPECT_FALSE(m_Manager->LoadStreamFromMemory(EngineString("MEMORY"), blocks, 0, image.size()));

    // A damaged image is not opened and the message names the stream's path.
    TestSerializedFile damaged = FileOf({ PersistObject(1, 1) });
    // Claims 1048576 bytes for an object in a far smaller image.
    damaged.objects[0].byteSize = 1 << 20;
    std::vector<uint8_t> bad = BuildTestSerializedFile(damaged);
    uint8_t* badBlocks[1] = { bad.data() };
    ConsoleCapture console;
    EXPECT_FALSE(m_Manager->LoadStreamFromMemory(EngineString("damaged"), badBlocks, 0, bad.size()));
    const std::string expected = "Failed to read file '" + ToStdString(PathToAbsolutePath(EngineString("damaged"))) + "' because it is corrupted.";
    EXPECT_NE(std::string::npos, console.Finish().find(expected));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(EngineString("damaged")));
}

TEST_F(PersistentManagerTest, DestroyedObjectsAreNoLongerAvailable)
{
    TestSerializedObject abstractObject = PersistObject(3, 3);
    abstractObject.classID = kAbstractTestClassID;
    Write("assets", FileOf({ PersistObject(1, 1), PersistObject(2, 2), abstractObject }));
    int32_t first = m_Manager->GetInstanceIDForPath(EngineString("assets"), 1);
    int32_t second = m_Manager->GetInstanceIDForPath(EngineString("assets"), 2);
    int32_t third = m_Manager->GetInstanceIDForPath(EngineString("assets"), 3);
    EXPECT_TRUE(IsObjectAvailable(first));
    // The abstract class has a factory but no object can be made of it, so its object does not
    // count as available although the file lists it.
    EXPECT_FALSE(IsObjectAvailable(third));
    EXPECT_FALSE(IsObjectAvailable(123456));

    Object* object = Object::LoadByInstanceID(first);
    ASSERT_NE(nullptr, object);
    DestroySingleObject(object);
    // Destroying the object reaches both sides: the stream no longer offers local ID 1, and the
    // remapper forgets the instance ID.
    EXPECT_FALSE(m_Manager->GetStream(m_Manager->InsertPathName("assets", false))->IsAvailable(1));
    EXPECT_FALSE(m_Manager->GetRemapper().IsMapped(first));

    std::set<int32_t> loaded;
    ASSERT_NE(nullptr, Object::LoadByInstanceID(second));
    m_Manager->GetLoadedInstanceIDsAtPath(EngineString("assets"), loaded);
    // Holds only the living object: the first was destroyed and the third was never loaded.
    EXPECT_EQ(std::set<int32_t>{ second }, loaded);
    EXPECT_TRUE(m_Manager->RemoveObjectsFromPath(EngineString("assets")));
    EXPECT_FALSE(m_Manager->RemoveObjectsFromPath(EngineString("unknown")));
}

TEST_F(PersistentManagerTest, ReloadFromDisk)
{
    Write("reload", FileOf({ PersistObject(1, 8) }));
    PersistTestObject* object = Load("reload", 1);
    ASSERT_NE(nullptr, object);
    // Changed in memory only, so getting 8 back proves that the data was read again.
    object->m_Value = 0;
    EXPECT_TRUE(m_Manager->ReloadObjectFromDisk(object));
    EXPECT_EQ(8, object->m_Value);

    // Made in memory and given no place in a file, so there is nothing to reload it from.
    PersistTestObject* made = NewTestObject<PersistTestObject>();
    ConsoleCapture console;
    EXPECT_FALSE(m_Manager->ReloadObjectFromDisk(made));
    EXPECT_NE(std::string::npos, console.Finish().find("Trying to reload asset from disk that is not stored on disk"));
}

TEST_F(PersistentManagerTest, ObjectsWrittenByTheTestWriterLoadBackWithTheirReferences)
{
    PersistTestObject* a = NewTestObject<PersistTestObject>();
    PersistTestObject* self = NewTestObject<PersistTestObject>();
    PersistTestObject* b = NewTestObject<PersistTestObject>();
    PersistTestObject* nowhere = NewTestObject<PersistTestObject>();
    a->m_Value = 1;
    self->m_Value = 2;
    b->m_Value = 3;
    a->m_Reference = PPtr<Object>(b);
    self->m_Reference = PPtr<Object>(a);
    // This target gets no place in any file, so the reference can only be written as null. It also
    // adds no external entry.
    b->m_Reference = PPtr<Object>(nowhere);
    // Has to come before level1 is written: only then can the reference from a to b be expressed
    // as local ID 7 of an external file.
    m_Manager->AssignObjectToPath(b->GetInstanceID(), EngineString("shared.assets"), 7);

    TestSerializedFile level = MakeTestSerializedFileFromObjects(*m_Manager, "level1", { { a, 1 }, { self, 2 } });
    TestSerializedFile shared = MakeTestSerializedFileFromObjects(*m_Manager, "shared.assets", { { b, 7 } });
    ASSERT_EQ(1u, level.externals.size());
    EXPECT_EQ("shared.assets", level.externals[0].path);
    EXPECT_TRUE(shared.externals.empty());
    Write("level1", level);
    Write("shared.assets", shared);

    // A fresh manager (as a new run would have) reads them back.
    for (Object* object : { (Object*)a, (Object*)self, (Object*)b, (Object*)nowhere })
        DestroySingleObject(object);
    delete m_Manager;
    // The old manager is deleted first because creating one makes it the process-wide manager. The
    // new one goes into the member so that the teardown deletes it.
    m_Manager = new PathNamePersistentManager(2);
    // Starts at the end of the chain: object 2 leads to object 1 within level1, and that one leads
    // through the external list to local ID 7 of shared.assets.
    PersistTestObject* second = Load("level1", 2);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->m_Value);
    PersistTestObject* first = dynamic_cast<PersistTestObject*>(second->m_Reference.Get());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->m_Value);
    PersistTestObject* other = dynamic_cast<PersistTestObject*>(first->m_Reference.Get());
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(3, other->m_Value);
    EXPECT_TRUE(other->m_Reference.IsNull());
}

TEST_F(PersistentManagerTest, ResourceImagesBesideAFileAreLoadedOrKeptByPath)
{
    Write("textures.assets", FileOf({ PersistObject(1, 1) }));
    ASSERT_TRUE(WriteTestBytesToFile(Path("textures.assets.res"), std::vector<uint8_t>(100, 7)));
    ASSERT_TRUE(WriteTestBytesToFile(Path("textures.assets.resS"), std::vector<uint8_t>(50, 9)));
    SerializedFile* file = m_Manager->GetStream(m_Manager->InsertPathName(EngineString("textures.assets"), true));
    ASSERT_NE(nullptr, file);
    // No file for this kind was written, so its image is missing without making the file itself
    // fail to open.
    EXPECT_EQ(nullptr, file->GetResourceImage(kResourceImageGPU));
    ASSERT_NE(nullptr, file->GetResourceImage(kResourceImageDefault));
    EXPECT_EQ(100u, file->GetResourceImage(kResourceImageDefault)->GetSize());
    // Index 99 is the last of the 100 bytes, which shows that the whole image was loaded.
    EXPECT_EQ(7, file->GetResourceImage(kResourceImageDefault)->GetView()->GetData()[99]);
    ASSERT_NE(nullptr, file->GetResourceImage(kResourceImageStreamed));
    EXPECT_TRUE(file->GetResourceImage(kResourceImageStreamed)->IsStreamed());
    // The streamed image keeps only its path. Its size reads 0 although the file on disk has 50
    // bytes.
    EXPECT_EQ(0u, file->GetResourceImage(kResourceImageStreamed)->GetSize());
    EXPECT_EQ(Path("textures.assets.resS"), file->GetResourceImage(kResourceImageStreamed)->GetPath());
}

// Uses no fixture, because the test deletes the manager itself and then looks at what remains; a
// second manager would blur the result.
TEST(PersistentManagerLifetime, DestroyingTheManagerClearsTheNameConversions)
{
    PathNamePersistentManager* manager = new PathNamePersistentManager(2);
    // Creating the manager is enough to register it under both global accessors, and deleting it
    // resets both to null.
    EXPECT_EQ(manager, GetPersistentManagerPtr());
    EXPECT_EQ(manager, GetPersistentManagerInterface());
    EXPECT_TRUE(IsTypeNameConversionAllowed("PPtr<FileTexture>", "PPtr<Texture>"));
    delete manager;
    EXPECT_EQ(0u, GetTypeNameConversionCount());
    EXPECT_EQ(0u, GetFieldRenameCount());
    EXPECT_EQ(nullptr, GetPersistentManagerPtr());
    EXPECT_EQ(nullptr, GetPersistentManagerInterface());
}
} // namespace
