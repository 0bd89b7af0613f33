#include <gtest/gtest.h>

#include <string>
#include <thread>
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/ExportGenerated/GcLeaderboardBindings.h"

namespace
{
// Added before the runtime starts (this file is part of the test executable itself).
const bool s_BindingsAdded = (AddGcLeaderboardBindingsRegistration(), true);

MonoObject* Invoke(MonoObject* self, const char* name, int count, void** args)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(self), name, count);
    EXPECT_NE(nullptr, method) << name;
    MonoObject* exception = nullptr;
    MonoObject* result = method ? mono_runtime_invoke(method, self, args, &exception) : nullptr;
    EXPECT_EQ(nullptr, exception) << name;
    return result;
}

template<class T>
T FieldValue(MonoObject* object, const char* name)
{
    T value {};
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    EXPECT_NE(nullptr, field) << name;
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}

struct FakeBoard
{
    GcLeaderboardManagedTarget* target = nullptr;
    std::string category;
    int from = 0, count = 0, timeScope = 0;
    std::vector<std::string> ids;
    bool loading = true;
    int disposed = 0;
};
FakeBoard s_Board;

void* FakeLoad(GcLeaderboardManagedTarget* t, const std::string& c, int from, int count, int, int timeScope)
{
    s_Board.target = t;
    s_Board.category = c;
    s_Board.from = from;
    s_Board.count = count;
    s_Board.timeScope = timeScope;
    return &s_Board;
}
void* FakeLoadWithUsers(GcLeaderboardManagedTarget* t, const std::string& c, int timeScope, const std::vector<std::string>& ids)
{
    s_Board.target = t;
    s_Board.category = c;
    s_Board.timeScope = timeScope;
    s_Board.ids = ids;
    return &s_Board;
}
bool FakeLoading(void* board) { return static_cast<FakeBoard*>(board)->loading; }
void FakeDispose(void* board) { ++static_cast<FakeBoard*>(board)->disposed; }

std::string Text(MonoString* s)
{
    if (s == nullptr)
        return "<null>";
    char* utf8 = mono_string_to_utf8(s);
    std::string text = utf8;
    mono_free(utf8);
    return text;
}
}

KESTO_MANAGED_TEST_CLASS(GcLeaderboardTests)

TEST(GcLeaderboardBindings, ALoadFillsTheBoardFromAWorkerThread)
{
    ASSERT_TRUE(s_BindingsAdded);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static const GcLeaderboardServices services = {&FakeLoad, &FakeLoadWithUsers, &FakeLoading, &FakeDispose};
    SetGcLeaderboardServices(&services);
    s_Board = FakeBoard();
    MonoDomain* domain = mono_domain_get();
    MonoImage* engine = mono_image_loaded("KestoEngine");
    ASSERT_NE(nullptr, engine);
    MonoClass* boardClass = mono_class_from_name(engine, "KestoEngine.SocialPlatforms.Impl", "ScoreBoard");
    MonoClass* handleClass = mono_class_from_name(engine, "KestoEngine.SocialPlatforms.GameCenter", "GcLeaderboard");
    ASSERT_NE(nullptr, boardClass);
    ASSERT_NE(nullptr, handleClass);

    MonoObject* board = mono_object_new(domain, boardClass);
    mono_runtime_object_init(board);
    uint32_t keepBoard = mono_gchandle_new(board, false);
    MonoObject* handle = mono_object_new(domain, handleClass);
    void* ctorArgs[1] = {board};
    Invoke(handle, ".ctor", 1, ctorArgs);
    uint32_t keepHandle = mono_gchandle_new(handle, false);

    MonoArray* ids = mono_array_new(domain, mono_get_string_class(), 2);
    mono_array_setref(ids, 0, mono_string_new(domain, "P1"));
    int timeScope = 1;
    void* loadArgs[3] = {mono_string_new(domain, "board"), &timeScope, ids};
    Invoke(handle, "Internal_LoadScoresWithUsers", 3, loadArgs);
    ASSERT_NE(nullptr, s_Board.target);
    EXPECT_EQ("board", s_Board.category);
    EXPECT_EQ((std::vector<std::string>{"P1", ""}), s_Board.ids) << "a null id arrives empty";
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(Invoke(handle, "Loading", 0, nullptr))));

    GcLeaderboardScoreRecord first;
    first.category = "board";
    first.value = 9000000000LL;
    first.date = 86400;
    first.formattedValue = "9 billion";
    first.playerID = "P\xc3\xa9";
    first.rank = 1;
    GcLeaderboardScoreRecord second = first;
    second.playerID = "";
    second.rank = 2;
    // The completion arrives on a thread the runtime has not seen.
    std::thread worker([&] {
        s_Board.target->SetScores({first, second});
        s_Board.target->SetLocalScore(first);
        s_Board.target->SetMaxRange(3000000000u);
        s_Board.target->SetTitle("High scores");
    });
    worker.join();

    MonoArray* scores = FieldValue<MonoArray*>(board, "m_Scores");
    ASSERT_NE(nullptr, scores);
    ASSERT_EQ(2u, mono_array_length(scores));
    mono_gc_collect(mono_gc_max_generation()); // the strings must survive a moving collection
    scores = FieldValue<MonoArray*>(board, "m_Scores");
    MonoObject* s0 = mono_array_get(scores, MonoObject*, 0);
    EXPECT_EQ("P\xc3\xa9", Text(FieldValue<MonoString*>(s0, "m_PlayerID")));
    EXPECT_EQ(9000000000LL, FieldValue<int64_t>(s0, "m_Value"));
    EXPECT_EQ("9 billion", Text(FieldValue<MonoString*>(s0, "m_FormattedValue")));
    EXPECT_EQ(1, FieldValue<int32_t>(s0, "m_Rank"));
    MonoObject* s1 = mono_array_get(scores, MonoObject*, 1);
    EXPECT_EQ("", Text(FieldValue<MonoString*>(s1, "m_PlayerID"))) << "an empty id is empty, not null";
    EXPECT_EQ(2, FieldValue<int32_t>(s1, "m_Rank"));
    MonoObject* local = FieldValue<MonoObject*>(board, "m_LocalPlayerScore");
    ASSERT_NE(nullptr, local);
    EXPECT_EQ("P\xc3\xa9", Text(FieldValue<MonoString*>(local, "m_PlayerID")));
    EXPECT_EQ(3000000000u, FieldValue<uint32_t>(board, "m_MaxRange"));
    EXPECT_EQ("High scores", Text(FieldValue<MonoString*>(board, "m_Title")));

    // A second load releases the first; Dispose releases the second and clears the field.
    int from = 1, count = 5, playerScope = 0;
    void* againArgs[5] = {mono_string_new(domain, "board"), &from, &count, &playerScope, &timeScope};
    Invoke(handle, "Internal_LoadScores", 5, againArgs);
    EXPECT_EQ(1, s_Board.disposed);
    EXPECT_EQ(5, s_Board.count);
    Invoke(handle, "Dispose", 0, nullptr);
    Invoke(handle, "Dispose", 0, nullptr);
    EXPECT_EQ(2, s_Board.disposed);
    EXPECT_EQ(nullptr, FieldValue<void*>(handle, "m_InternalLeaderboard"));
    SetGcLeaderboardServices(nullptr);
    mono_gchandle_free(keepHandle);
    mono_gchandle_free(keepBoard);
}
