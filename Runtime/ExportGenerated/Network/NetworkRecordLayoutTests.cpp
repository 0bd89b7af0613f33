// The network value types' layouts against the native records they cross internal calls as.
#include <cstddef>
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Network/NetworkView.h"

using namespace RecordLayoutTests;

TEST(RecordLayout, NetworkRecordsMatchTheNativeOnes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    const RecordLayout records[] = {
        { "NetworkPlayer", sizeof(int32_t), { { "index", 0 } } },
        { "NetworkViewID", sizeof(NetworkViewID),
          { { "m_LevelPrefix", offsetof(NetworkViewID, m_LevelPrefix) }, { "m_ID", offsetof(NetworkViewID, m_ID) }, { "m_Type", offsetof(NetworkViewID, m_Type) } } },
        { "NetworkMessageInfo", sizeof(NetworkMessageInfo),
          { { "m_TimeStamp", offsetof(NetworkMessageInfo, timestamp) }, { "m_Sender", offsetof(NetworkMessageInfo, sender) },
            { "m_ViewID", offsetof(NetworkMessageInfo, viewID) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
    // The view id's three words are unsigned.
    for (const char* word : { "m_LevelPrefix", "m_ID", "m_Type" })
        EXPECT_EQ(MONO_TYPE_U4, mono_type_get_type(mono_field_get_type(mono_class_get_field_from_name(EngineClass("NetworkViewID"), word)))) << word;
}

// The master server's host records are filled by field name: the ten fields with their types.
TEST(RecordLayout, HostDataHasTheTenFieldsTheHostListFills)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoClass* klass = EngineClass("HostData");
    ASSERT_NE(nullptr, klass);
    const struct { const char* name; int type; } fields[] = {
        { "m_Nat", MONO_TYPE_I4 }, { "m_GameType", MONO_TYPE_STRING }, { "m_GameName", MONO_TYPE_STRING },
        { "m_ConnectedPlayers", MONO_TYPE_I4 }, { "m_PlayerLimit", MONO_TYPE_I4 }, { "m_IP", MONO_TYPE_SZARRAY },
        { "m_Port", MONO_TYPE_I4 }, { "m_PasswordProtected", MONO_TYPE_I4 }, { "m_Comment", MONO_TYPE_STRING }, { "m_GUID", MONO_TYPE_STRING } };
    int previous = -1;
    for (const auto& f : fields)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, f.name);
        ASSERT_NE(nullptr, field) << f.name;
        EXPECT_EQ(f.type, mono_type_get_type(mono_field_get_type(field))) << f.name;
        EXPECT_NE(previous, mono_field_get_offset(field)) << f.name;
        previous = mono_field_get_offset(field);
    }
}
