/*
 * Checks that Game Center records written natively land where managed code reads them, and that
 * failed calls into scripts are logged. A static initialiser installs the bindings, then each test
 * brings up one shared scripting runtime on demand. The layout tests fill raw memory through a
 * record writer at offsets taken from the managed structs, box it, and read the fields back by
 * name through the runtime. The macro runs whole managed test classes, and the last test drives
 * the callback queue with calls that cannot succeed.
 */
#include <gtest/gtest.h>

#include <string>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/ExportGenerated/GameCenterRecords.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/iPhone/GameCenterBindings.h"
#include "Runtime/iPhone/GcLeaderboardService.h"
#include "Runtime/Utilities/LogAssert.h"
#include <vector>

void AddGameCenterServiceTestRegistration();

namespace
{
// Added before the runtime starts.
const bool s_Added = (InstallGameCenterPlatformBindings(), InstallGcLeaderboardService(), AddGameCenterServiceTestRegistration(), true);

// The runtime with the engine classes registered, so scripts can make textures.
bool EnsureRuntimeWithClasses()
{
    // The outcome is kept for the whole process, so engine classes are registered once however
    // many tests ask.
    static bool ready = false, tried = false;
    if (tried)
        return ready;
    // Set before the attempt, so a runtime that failed to start is not tried again; later callers
    // get false at once.
    tried = true;
    if (!ScriptingTests::EnsureScriptingRuntime())
        return false;
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    GetMonoManager().BuildClassIDTables();
    GetMonoManager().RebuildCommonScriptingClasses();
    ready = true;
    return true;
}

// Copies a managed string into a native one. Null becomes a visible marker, so a null reference
// cannot pass for an empty string in a comparison.
std::string Text(MonoString* s)
{
    if (s == nullptr)
        return "<null>";
    // The runtime allocates this buffer and the caller must release it with mono_free, which is
    // why the text is copied first.
    char* utf8 = mono_string_to_utf8(s);
    std::string text = utf8;
    mono_free(utf8);
    return text;
}

// Reads a field of a boxed record the way managed code sees it.
template<class T>
T Field(MonoObject* boxed, const char* name)
{
    // Zeroed, because the expectation below does not stop the test: a missing field is reported
    // and an empty value returned.
    T value {};
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(boxed), name);
    EXPECT_NE(nullptr, field) << name;
    if (field != nullptr)
        mono_field_get_value(boxed, field, &value);
    return value;
}

class GameCenterRecordLayoutTest : public ::testing::Test
{
protected:
    // A failed fatal assertion here makes the test framework skip the test body, so the tests may
    // use layouts without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(s_Added);
        ASSERT_TRUE(EnsureRuntimeWithClasses());
        layouts = GetGameCenterRecordLayouts();
        ASSERT_NE(nullptr, layouts);
        domain = mono_domain_get();
    }
    const GameCenterRecordLayouts* layouts = nullptr;
    MonoDomain* domain = nullptr;
    // Zero-filled, so a field that a test never writes, such as m_Image, reads back as null. The
    // alignment covers the 8-byte references and doubles stored in it.
    alignas(16) char record[kGameCenterMaxRecordSize] = {};
};
} // namespace

// Turns a managed class name into both the native test's name and the string used to run it, so
// the two cannot differ.
#define GAME_CENTER_MANAGED_TEST_CLASS(className) \
    TEST(ManagedTests, className) \
    { \
        ASSERT_TRUE(EnsureRuntimeWithClasses()); \
        ScriptingTests::RunManagedTestClass(#className); \
    }

GAME_CENTER_MANAGED_TEST_CLASS(SocialRecordTests)
GAME_CENTER_MANAGED_TEST_CLASS(OfflineSocialBackendTests)
GAME_CENTER_MANAGED_TEST_CLASS(GameCenterPlatformTests)

// Each record filled natively at the offsets read from its managed struct, then read back by
// the runtime's own field access. References are 8 bytes here, so none of the 32-bit offsets hold.
TEST_F(GameCenterRecordLayoutTest, UserProfile)
{
    const GameCenterRecordLayouts::UserProfile& l = layouts->userProfile;
    EXPECT_EQ(8, l.userID);
    // Three 8-byte references and one 4-byte integer take 28 bytes, rounded up to 32 to keep the
    // references of neighbouring elements aligned.
    EXPECT_EQ(32, l.size);
    GameCenterRecordWriter writer(record, false);
    writer.String(domain, l.userName, "Ann");
    writer.String(domain, l.userID, "G:1");
    writer.Int32(l.isFriend, 1);
    // Boxing copies the record into a new managed object, so the reads below look at that copy and
    // not at the native buffer.
    MonoObject* boxed = mono_value_box(domain, layouts->userProfileClass, record);
    EXPECT_EQ("Ann", Text(Field<MonoString*>(boxed, "m_UserName")));
    EXPECT_EQ("G:1", Text(Field<MonoString*>(boxed, "m_UserID")));
    EXPECT_EQ(1, Field<int32_t>(boxed, "m_IsFriend"));
    EXPECT_EQ(nullptr, Field<MonoObject*>(boxed, "m_Image"));
}

// Each field gets a distinct value, so two swapped offsets would show up as a wrong text or
// number.
TEST_F(GameCenterRecordLayoutTest, AchievementDescription)
{
    const GameCenterRecordLayouts::AchievementDescription& l = layouts->description;
    GameCenterRecordWriter writer(record, false);
    writer.String(domain, l.identifier, "D");
    writer.String(domain, l.title, "T");
    writer.String(domain, l.achievedDescription, "yes");
    writer.String(domain, l.unachievedDescription, "no");
    writer.Int32(l.hidden, 1);
    writer.Int32(l.points, 25);
    MonoObject* boxed = mono_value_box(domain, layouts->descriptionClass, record);
    EXPECT_EQ("D", Text(Field<MonoString*>(boxed, "m_Identifier")));
    EXPECT_EQ("T", Text(Field<MonoString*>(boxed, "m_Title")));
    EXPECT_EQ(nullptr, Field<MonoObject*>(boxed, "m_Image"));
    EXPECT_EQ("yes", Text(Field<MonoString*>(boxed, "m_AchievedDescription")));
    EXPECT_EQ("no", Text(Field<MonoString*>(boxed, "m_UnachievedDescription")));
    EXPECT_EQ(1, Field<int32_t>(boxed, "m_Hidden"));
    EXPECT_EQ(25, Field<int32_t>(boxed, "m_Points"));
}

TEST_F(GameCenterRecordLayoutTest, Achievement)
{
    const GameCenterRecordLayouts::Achievement& l = layouts->achievement;
    EXPECT_EQ(8, l.percentComplete) << "the documented offset 4 assumes 4-byte references";
    // One reference, one double and three integers take 28 bytes, padded to 32. With 4-byte
    // references the same fields would take 24.
    EXPECT_EQ(32, l.size) << "not 24";
    // As an array element, through the write barrier.
    MonoArray* array = mono_array_new(domain, layouts->achievementClass, 2);
    // Element 1 starts l.size bytes into the array data, so a wrong size would also put the fields
    // in the wrong place.
    GameCenterRecordWriter writer(mono_array_addr_with_size(array, l.size, 1), true);
    writer.String(domain, l.identifier, "A");
    writer.Double(l.percentComplete, 42.5);
    writer.Int32(l.completed, 1);
    writer.Int32(l.hidden, 0);
    writer.Int32(l.lastReportedDate, 86400);
    // The array element holds the reference to the new string, so a full collection shows whether
    // the collector knows about that reference.
    mono_gc_collect(mono_gc_max_generation());
    MonoObject* boxed = mono_value_box(domain, layouts->achievementClass, mono_array_addr_with_size(array, l.size, 1));
    EXPECT_EQ("A", Text(Field<MonoString*>(boxed, "m_Identifier"))) << "the string survives a collection";
    EXPECT_EQ(42.5, Field<double>(boxed, "m_PercentCompleted"));
    EXPECT_EQ(1, Field<int32_t>(boxed, "m_Completed"));
    EXPECT_EQ(0, Field<int32_t>(boxed, "m_Hidden"));
    EXPECT_EQ(86400, Field<int32_t>(boxed, "m_LastReportedDate"));
}

TEST_F(GameCenterRecordLayoutTest, Score)
{
    const GameCenterRecordLayouts::Score& l = layouts->score;
    // Three references and four integers take 40 bytes, and alignment adds 8 more. With 4-byte
    // references and no padding it would be 28.
    EXPECT_EQ(48, l.size) << "not 28";
    GameCenterScoreValues values;
    values.category = "board";
    // Needs more than 32 bits: 4294967301 is 1 * 2^32 + 5, so the halves must read back as high 1
    // and low 5.
    values.value = (int64_t(1) << 32) + 5;
    values.date = 3600;
    values.formattedValue = "4,294,967,301";
    values.playerID = "";
    values.rank = 3;
    GameCenterRecordWriter writer(record, false);
    FillGameCenterScore(domain, l, writer, values);
    MonoObject* boxed = mono_value_box(domain, layouts->scoreClass, record);
    EXPECT_EQ("board", Text(Field<MonoString*>(boxed, "m_Category")));
    EXPECT_EQ(5, Field<int32_t>(boxed, "m_ValueLow"));
    EXPECT_EQ(1, Field<int32_t>(boxed, "m_ValueHigh"));
    EXPECT_EQ(3600, Field<int32_t>(boxed, "m_Date"));
    EXPECT_EQ("4,294,967,301", Text(Field<MonoString*>(boxed, "m_FormattedValue")));
    EXPECT_EQ("", Text(Field<MonoString*>(boxed, "m_PlayerID"))) << "empty, not null";
    EXPECT_EQ(3, Field<int32_t>(boxed, "m_Rank"));
}

namespace
{
// Messages in the order they were logged, filled while the test below has its hook installed.
std::vector<std::string> s_Logged;
void RecordLog(const char* message, const char*, LogType) { s_Logged.push_back(message != nullptr ? message : ""); }
} // namespace

TEST(GameCenterScriptingCalls, AMissingEntryPointOrArgumentIsReportedAndTheResultLost)
{
    ASSERT_TRUE(EnsureRuntimeWithClasses());
    SetGameCenterManagedCalls(&GetGameCenterScriptingCalls());
    // Entries left by an earlier test would otherwise use up the two dispatches below.
    ClearGameCenterCallbackQueue();
    LogEntryHook previous = GetLogEntryHook();
    SetLogEntryHook(&RecordLog, true);
    s_Logged.clear();
    // The first name does not exist. The second does, but is queued without the argument it takes,
    // so the two failures go through different checks.
    QueueGameCenterCallback("NoSuchCallbackWrapper", 1);
    QueueGameCenterCallbackNoArgument("ProgressCallbackWrapper");
    DispatchNextGameCenterCallback();
    DispatchNextGameCenterCallback();
    // Put back before the assertions, since a fatal one returns early and would leave the hook
    // installed for later tests.
    SetLogEntryHook(previous, true);
    // A call that fails is still removed from the queue, not kept for another try.
    EXPECT_EQ(0u, GetQueuedGameCenterCallbackCount());
    ASSERT_EQ(2u, s_Logged.size());
    EXPECT_EQ("Couldn't call method NoSuchCallbackWrapper in class GameCenterPlatform because it wasn't found.", s_Logged[0]);
    EXPECT_NE(std::string::npos, s_Logged[1].find("ProgressCallbackWrapper takes other arguments"));
}
