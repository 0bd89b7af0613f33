#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

class ScriptingStrings : public ScriptingFixture
{
};

TEST_F(ScriptingStrings, ManagedToEngineAcrossTheShortAsciiLimit)
{
    const std::string cases[] = {
        std::string(256, 'x'),             // the fast path's longest string
        std::string(257, 'y'),             // one unit too long: through UTF-8
        "caf\xC3\xA9 and \xE2\x82\xAC",    // not ASCII
        std::string(300, 'z') + "\xC3\xA9",
        "",
    };
    for (const std::string& text : cases)
    {
        MonoString* managed = mono_string_new(mono_domain_get(), text.c_str());
        EXPECT_EQ(text, ScriptingStringToStdString(managed).c_str()) << text.size();
    }
    EXPECT_EQ("", ScriptingStringToStdString(nullptr));
}

TEST_F(ScriptingStrings, PropertyNamesNarrowUpTo255UnitsAndNullGivesMinusOne)
{
    EngineString out;
    for (size_t length : { size_t(255), size_t(256) })
    {
        std::string text(length, 'p');
        ASSERT_TRUE(ScriptingStringToPropertyNameText(mono_string_new(mono_domain_get(), text.c_str()), out));
        EXPECT_EQ(text, out.c_str());
    }
    ASSERT_TRUE(ScriptingStringToPropertyNameText(mono_string_new(mono_domain_get(), "_Tint\xC3\xA9"), out));
    EXPECT_EQ("_Tint\xC3\xA9", std::string(out.c_str()));

    EXPECT_EQ(-1, ScriptingStringToPropertyName(nullptr));
    MonoString* none = nullptr;
    EXPECT_EQ(-1, ScriptingStringToPropertyName(&none));
    SetScriptingPropertyNameResolver([](const char* name) { return (int)strlen(name); });
    MonoString* name = mono_string_new(mono_domain_get(), "_MainTex");
    EXPECT_EQ(8, ScriptingStringToPropertyName(&name));
    SetScriptingPropertyNameResolver(nullptr);
}

namespace
{
int s_Resolves = 0;
int CountingResolver(const char* name)
{
    ++s_Resolves;
    return int(strlen(name)) * 10 + (name[0] == 0 ? 0 : name[strlen(name) - 1] % 10);
}
int OtherResolver(const char*)
{
    return 7;
}
} // namespace

TEST_F(ScriptingStrings, PropertyNamesAreResolvedOncePerThreadUntilTheIDsChange)
{
    SetScriptingPropertyNameResolver(CountingResolver);
    s_Resolves = 0;
    struct Case { const char* text; int expected; };
    const std::string longName(300, 'q');
    const Case cases[] = {
        { "_Shininess", 100 + 's' % 10 },
        { "_Color", 60 + 'r' % 10 },
        // Same length as _Color, another text.
        { "_Colos", 60 + 's' % 10 },
        { "", 0 },
        { "_Tint\xC3\xA9", 70 + int(char(0xA9)) % 10 },
        { longName.c_str(), 3000 + 'q' % 10 },
    };
    for (int pass = 0; pass < 3; ++pass)
        for (const Case& c : cases)
        {
            // A fresh managed string each time: the text decides, never the string's address.
            MonoString* name = mono_string_new(mono_domain_get(), c.text);
            EXPECT_EQ(c.expected, ScriptingStringToPropertyName(&name)) << c.text << " pass " << pass;
        }
    // Only the name too long to keep is resolved on every pass.
    EXPECT_EQ(6 + 2, s_Resolves);

    MonoString* shininess = mono_string_new(mono_domain_get(), "_Shininess");
    ForgetScriptingPropertyNameIDs();
    EXPECT_EQ(100 + 's' % 10, ScriptingStringToPropertyName(&shininess));
    EXPECT_EQ(6 + 2 + 1, s_Resolves);
    SetScriptingPropertyNameResolver(OtherResolver);
    EXPECT_EQ(7, ScriptingStringToPropertyName(&shininess));
    SetScriptingPropertyNameResolver(nullptr);
    EXPECT_EQ(-1, ScriptingStringToPropertyName(&shininess));
}

TEST_F(ScriptingStrings, TheCacheAloneAnswersOnlyNamesThisThreadResolvedSinceTheIDsLastChanged)
{
    SetScriptingPropertyNameResolver(CountingResolver);
    auto managed = [](const std::string& text) { return mono_string_new(mono_domain_get(), text.c_str()); };
    int id = -5;
    EXPECT_FALSE(FindResolvedScriptingPropertyName(nullptr, id));

    // Every length the cache keeps, across the hash's four-unit steps (each checked right after
    // it is resolved: a set keeps two names).
    std::vector<std::string> names;
    for (size_t length = 1; length <= 32; ++length)
    {
        const std::string text = std::string(length - 1, '_') + char('a' + length % 26);
        names.push_back(text);
        EXPECT_FALSE(FindResolvedScriptingPropertyName(managed(text), id)) << text;
        MonoString* name = managed(text);
        ScriptingStringToPropertyName(&name);
        s_Resolves = 0;
        id = -5;
        EXPECT_TRUE(FindResolvedScriptingPropertyName(managed(text), id)) << text;
        EXPECT_EQ(0, s_Resolves) << text;
        EXPECT_EQ(CountingResolver(text.c_str()), id) << text;
        // Same length, one unit different: never taken for the other.
        std::string other = text;
        other[0] = 'Z';
        EXPECT_FALSE(FindResolvedScriptingPropertyName(managed(other), id)) << other;
    }

    const std::string longName(33, 'q');
    MonoString* tooLong = managed(longName);
    ScriptingStringToPropertyName(&tooLong);
    EXPECT_FALSE(FindResolvedScriptingPropertyName(tooLong, id));

    ForgetScriptingPropertyNameIDs();
    EXPECT_FALSE(FindResolvedScriptingPropertyName(managed(names[4]), id));
    MonoString* again = managed(names[4]);
    ScriptingStringToPropertyName(&again);
    EXPECT_TRUE(FindResolvedScriptingPropertyName(again, id));
    SetScriptingPropertyNameResolver(nullptr);
    EXPECT_FALSE(FindResolvedScriptingPropertyName(again, id));
}

TEST_F(ScriptingStrings, EngineToManagedNeverGivesNull)
{
    struct Case { MonoString* string; const char* expected; };
    const uint16_t utf16[] = { 'h', 0xE9, 0 };
    const Case cases[] = {
        { CreateScriptingStringOrEmpty("plain"), "plain" },
        { CreateScriptingStringOrEmpty(nullptr), "" },
        // Invalid UTF-8 cannot become a managed string.
        { CreateScriptingStringOrEmpty("bad \xFF\xFE bytes"), "" },
        { CreateScriptingStringFromStdString(EngineString("std")), "std" },
        { CreateScriptingStringFromUTF16(utf16), "h\xC3\xA9" },
        { CreateScriptingStringFromUTF16(nullptr), "" },
        { CreateScriptingStringWithLength("lengthy", 4), "leng" },
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(nullptr, c.string) << c.expected;
        EXPECT_EQ(c.expected, ScriptingStringToStdString(c.string)) << c.expected;
    }
}

TEST_F(ScriptingStrings, StringVectorsBecomeManagedArrays)
{
    dynamic_array<EngineString> strings;
    strings.push_back("one");
    strings.push_back("");
    strings.push_back("thr\xC3\xA9\x65");
    MonoArray* array = StringVectorToScriptingArray(strings);
    ASSERT_EQ(3u, GetScriptingArrayLength(array));
    for (size_t i = 0; i < strings.size(); i++)
        EXPECT_EQ(strings[i], ScriptingStringToStdString(mono_array_get(array, MonoString*, i)));
    EXPECT_EQ(0u, GetScriptingArrayLength(nullptr));
}

TEST(ScriptingStringHelpers, AsciiTestsNarrowingAndSlashes)
{
    const uint16_t ascii[] = { 'a', 'b', 127 };
    const uint16_t wide[] = { 'a', 128, 'c' };
    EXPECT_TRUE(IsAsciiString16(ascii, 3));
    EXPECT_FALSE(IsAsciiString16(wide, 3));
    char out[4] = { '-', '-', '-', '-' };
    EXPECT_TRUE(NarrowAsciiString16(out, ascii, 3));
    EXPECT_EQ('-', out[3]);
    EXPECT_FALSE(NarrowAsciiString16(out, wide, 3));
    EXPECT_EQ('a', out[0]);

    EngineString path("C:\\Project\\Assets\\a.cs");
    ConvertBackslashesToSlashes(path);
    EXPECT_EQ("C:/Project/Assets/a.cs", path);
}

TEST_F(ScriptingStrings, ArraysBooleansAndListItems)
{
    MonoArray* grid = CreateScriptingArray2D(2, 3, mono_get_int32_class());
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(6u, GetScriptingArrayLength(grid));
    EXPECT_EQ(2, mono_class_get_rank(mono_object_get_class((MonoObject*)grid)));
    MonoArray* cube = CreateScriptingArray3D(2, 3, 4, mono_get_single_class());
    EXPECT_EQ(24u, GetScriptingArrayLength(cube));
    EXPECT_EQ(3, mono_class_get_rank(mono_object_get_class((MonoObject*)cube)));

    mono_bool yes = 1, no = 0;
    int one = 1;
    EXPECT_TRUE(IsScriptingBooleanTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(IsScriptingBooleanTrue(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no)));
    EXPECT_FALSE(IsScriptingBooleanTrue(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(IsScriptingBooleanTrue(nullptr));

    MonoMethod* makeList = GetTestMethod("KestoTests", "ValueCalls", "MakeList", 0);
    MonoType* listType = mono_signature_get_return_type(mono_method_signature(makeList));
    MonoClassField* items = GetListItemsField(mono_type_get_type(listType), listType);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(MONO_TYPE_SZARRAY, mono_type_get_type(mono_field_get_type(items)));
    EXPECT_EQ(nullptr, GetListItemsField(MONO_TYPE_STRING, mono_class_get_type(mono_get_string_class())));
}
