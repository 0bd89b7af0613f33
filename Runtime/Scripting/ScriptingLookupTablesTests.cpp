/*
 * Checks the method and type lookup tables, and the class and method wrappers, against managed
 * test classes. The fixture hands a counting provider to the type table, then a counting factory
 * and that type table to the method table, so a test can tell a cached answer from a new request
 * by comparing counts. Each test starts with empty tables and zero counts, but the lookups inside
 * one test build on each other, so their order matters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingTypeTable.h"
#include "Runtime/Scripting/ScriptingWrappers.h"

using namespace ScriptingTests;

namespace
{
// The runtime's factory, counting what it is asked and what it still holds.
class CountingFactory : public ScriptingMethodFactory_Mono
{
public:
    // Counts each question by name, hit or miss. The method table asks once for each class it
    // tries, so one lookup that climbs to the bases raises the count by more than one.
    ScriptingMethodPtr Produce(ScriptingClassPtr klass, const char* name, int flags) override
    {
        byName++;
        return ScriptingMethodFactory_Mono::Produce(klass, name, flags);
    }
    // Counts records going out as Release counts them coming back. The balance holds only if the
    // lookup by name makes its records through this overload too.
    ScriptingMethodPtr Produce(BackendMethod method) override
    {
        live++;
        return ScriptingMethodFactory_Mono::Produce(method);
    }
    void Release(ScriptingMethodPtr method) override
    {
        live--;
        ScriptingMethodFactory_Mono::Release(method);
    }
    int byName = 0;
    int live = 0;
};

class CountingProvider : public IScriptingTypeProvider
{
public:
    ScriptingClassPtr FindClass(const char* nameSpace, const char* name) override
    {
        finds++;
        return GetMonoManager().FindClass(nameSpace, name);
    }
    // The class pointer itself serves as the type, so tests can compare results with MonoClass
    // pointers directly, and ReleaseType has nothing to free.
    ScriptingTypePtr ProduceType(ScriptingClassPtr klass) override { produced++; return klass; }
    void ReleaseType(ScriptingTypePtr) override {}
    int finds = 0;
    int produced = 0;
};
}

class ScriptingLookupTables : public ScriptingFixture
{
protected:
    void SetUp() override
    {
        ScriptingFixture::SetUp();
        scripted = GetTestClass("KestoTests", "Scripted");
        base = GetTestClass("KestoTests", "ScriptBase");
    }

    // Declared before the tables that point to it: members are destroyed in reverse order, and the
    // method table's destructor still releases its records into the factory.
    CountingFactory factory;
    CountingProvider provider;
    ScriptingTypeTable types{ &provider };
    ScriptingMethodTable methods{ &factory, &types };
    MonoClass* scripted = nullptr;
    MonoClass* base = nullptr;
};

TEST_F(ScriptingLookupTables, MethodsOfBaseClassesAreFoundUnlessDeclaredOnly)
{
    ScriptingMethodPtr inherited = methods.GetMethodOfClass(scripted, "DeclaredInBase", kScriptingMethodAny);
    ASSERT_NE(nullptr, inherited);
    EXPECT_EQ(base, mono_method_get_class(inherited->monoMethod));
    EXPECT_TRUE(inherited->isInstance);
    EXPECT_NE(nullptr, methods.GetMethodOfClass(scripted, "StaticInBase", kScriptingMethodStaticOnly));

    // The first table already lists StaticInBase under Scripted, and the declared-only flag (8)
    // filters nothing in a cached list, so it would return that record. With an empty table the
    // search really stops at Scripted.
    ScriptingMethodTable fresh(&factory, &types);
    EXPECT_EQ(nullptr, fresh.GetMethodOfClass(scripted, "StaticInBase", kScriptingMethodDeclaredOnly));
    // The miss is remembered for the class, whatever the flags.
    EXPECT_EQ(nullptr, fresh.GetMethodOfClass(scripted, "StaticInBase", kScriptingMethodAny));
}

TEST_F(ScriptingLookupTables, MissesAreRememberedForEveryFlagsValue)
{
    EXPECT_EQ(nullptr, methods.GetMethodOfClass(scripted, "Nowhere", kScriptingMethodAny));
    int asked = factory.byName;
    EXPECT_EQ(nullptr, methods.GetMethodOfClass(scripted, "Nowhere", kScriptingMethodStaticOnly));
    // A remembered miss is a null entry, which GetMethodOfClass returns before it tests the flags,
    // so even 1 | 4 = 5 gets null without a new request.
    EXPECT_EQ(nullptr, methods.GetMethodOfClass(scripted, "Nowhere", kScriptingMethodInstanceOnly | kScriptingMethodNoParameters));
    EXPECT_EQ(asked, factory.byName);
}

TEST_F(ScriptingLookupTables, ALookupWithOtherFlagsAsksAgainWithoutChangingTheCachedList)
{
    ScriptingMethodPtr staticMixed = methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodStaticOnly);
    ASSERT_NE(nullptr, staticMixed);
    EXPECT_FALSE(staticMixed->isInstance);

    int asked = factory.byName;
    // The cached list holds just the static record, which fails the instance-only filter, so the
    // search falls through to the factory.
    ScriptingMethodPtr instanceMixed = methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodInstanceOnly);
    ASSERT_NE(nullptr, instanceMixed);
    EXPECT_TRUE(instanceMixed->isInstance);
    EXPECT_GT(factory.byName, asked);

    // The cached list still answers the static one first.
    EXPECT_EQ(staticMixed, methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodAny));
    // Asking again gives the same record instead of a new one each time.
    EXPECT_EQ(instanceMixed, methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodInstanceOnly));
}

TEST_F(ScriptingLookupTables, NoParametersFlagAndRuntimeMethodRecords)
{
    // The null stays in the name list for Add, so the record is fetched by its runtime method
    // below; that map holds no misses.
    EXPECT_EQ(nullptr, methods.GetMethodOfClass(scripted, "Add", kScriptingMethodNoParameters));
    MonoMethod* add = mono_class_get_method_from_name(scripted, "Add", 2);
    ScriptingMethodPtr record = methods.GetMethodForRuntimeMethod(add);
    EXPECT_EQ(record, methods.GetMethodForRuntimeMethod(add));
    EXPECT_EQ(2, ScriptingMethodGetParameterCount(record));
    EXPECT_STREQ("Add", ScriptingMethodGetName(record));
    EXPECT_EQ(mono_get_int32_class(), ScriptingMethodGetReturnClass(record));
}

TEST_F(ScriptingLookupTables, ClearReleasesEveryRecordOnce)
{
    methods.GetMethodOfClass(scripted, "Add", kScriptingMethodAny);
    methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodStaticOnly);
    // The list for Mixed already exists and stays as it is, so just the map by runtime method
    // holds this record. Clear must visit both maps to release it.
    methods.GetMethodOfClass(scripted, "Mixed", kScriptingMethodInstanceOnly);
    methods.GetMethodForRuntimeMethod(mono_class_get_method_from_name(scripted, "Add", 2));
    dynamic_array<ScriptingMethodPtr> all;
    methods.GetMethodsOfClass(scripted, all, kScriptingMethodAny);
    EXPECT_GT(factory.live, 0);
    methods.Clear();
    // A forgotten record would leave the count above zero, a second release would push it below.
    EXPECT_EQ(0, factory.live);
}

TEST_F(ScriptingLookupTables, MethodsOfAClassWalkTheBasesUnlessDeclaredOnly)
{
    dynamic_array<ScriptingMethodPtr> all, own, staticOnes;
    methods.GetMethodsOfClass(scripted, all, kScriptingMethodAny);
    methods.GetMethodsOfClass(scripted, own, kScriptingMethodDeclaredOnly);
    // 2 | 8 = 10: the walk ends at Scripted, and Add is dropped there because it is an instance
    // method.
    methods.GetMethodsOfClass(scripted, staticOnes, kScriptingMethodStaticOnly | kScriptingMethodDeclaredOnly);
    auto hasMethod = [](const dynamic_array<ScriptingMethodPtr>& list, const char* name) {
        for (ScriptingMethodPtr m : list)
            if (strcmp(ScriptingMethodGetName(m), name) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(hasMethod(all, "DeclaredInBase"));
    EXPECT_TRUE(hasMethod(all, "ToString"));
    EXPECT_FALSE(hasMethod(own, "DeclaredInBase"));
    EXPECT_TRUE(hasMethod(own, "Add"));
    EXPECT_TRUE(hasMethod(staticOnes, "Twice"));
    EXPECT_FALSE(hasMethod(staticOnes, "Add"));
}

TEST_F(ScriptingLookupTables, TypeTableCachesClassesAndMisses)
{
    EXPECT_EQ(scripted, types.GetTypeByName("KestoTests", "Scripted"));
    EXPECT_EQ(scripted, types.GetTypeByName("KestoTests", "Scripted"));
    EXPECT_EQ(1, provider.finds);
    EXPECT_EQ(1, provider.produced);
    EXPECT_EQ(nullptr, types.GetTypeByName("KestoTests", "Later"));
    EXPECT_EQ(nullptr, types.GetTypeByName("KestoTests", "Later"));
    // The first miss raises the finds from 1 to 2 and the second adds none, so absent classes are
    // cached as well.
    EXPECT_EQ(2, provider.finds);

    MonoReflectionType* systemType = mono_type_get_object(mono_domain_get(), mono_class_get_type(base));
    EXPECT_EQ(base, types.GetTypeOfSystemType(systemType));
    EXPECT_EQ(nullptr, types.GetTypeOfSystemType(nullptr));

    types.Clear();
    EXPECT_EQ(scripted, types.GetTypeByName("KestoTests", "Scripted"));
    // Clear dropped the cached class, so the same name costs a new find: 2 + 1 = 3. The lookups by
    // system type in between added none.
    EXPECT_EQ(3, provider.finds);
}

TEST_F(ScriptingLookupTables, MethodTableFindsClassesThroughTheTypeTable)
{
    ScriptingMethodPtr twice = methods.GetMethod("KestoTests", "Scripted", "Twice", kScriptingMethodStaticOnly);
    ASSERT_NE(nullptr, twice);
    EXPECT_EQ(nullptr, methods.GetMethod("KestoTests", "Missing", "Twice", 0));
}

TEST_F(ScriptingLookupTables, ClassAndMethodWrappers)
{
    EXPECT_EQ(base, ScriptingClassGetParent(scripted));
    EXPECT_STREQ("Scripted", ScriptingClassGetName(scripted));
    EXPECT_STREQ("KestoTests", ScriptingClassGetNamespace(scripted));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(scripted, base));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, scripted));
    EXPECT_FALSE(ScriptingClassIsEnum(scripted));

    MonoObject* object = NewTestObject("KestoTests", "Scripted");
    EXPECT_EQ(scripted, ScriptingObjectGetClass(object));
    // Declared-only pins the record to the base's own Kind; the virtual lookup must then turn it
    // into the override in Scripted, the object's actual class.
    ScriptingMethodPtr baseKind = methods.GetMethodOfClass(base, "Kind", kScriptingMethodDeclaredOnly);
    ScriptingMethodPtr own = GetVirtualScriptingMethod(object, baseKind, methods);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(scripted, mono_method_get_class(own->monoMethod));

    ScriptingMethodPtr takesBase = methods.GetMethodOfClass(scripted, "TakesBase", 0);
    EXPECT_EQ(base, ScriptingMethodGetFirstParameterType(takesBase, types));
    EXPECT_EQ(nullptr, ScriptingMethodGetFirstParameterType(methods.GetMethodOfClass(scripted, "InstanceNoArgs", 0), types));
    EXPECT_EQ(nullptr, ScriptingMethodGetReturnClass(methods.GetMethodOfClass(scripted, "Throw", 0)));

    uint32_t handle = ScriptingGCHandleNewPinned(object);
    EXPECT_EQ(object, ScriptingGCHandleGetTarget(handle));
    ScriptingGCHandleFree(handle);
    // The check below reads the int field straight from memory. mono_field_get_offset counts from
    // the start of the object, header included, so the offset is added to the object pointer
    // itself.
    MonoObject* fresh = NewScriptingObject(scripted);
    // The constructor has not run.
    EXPECT_EQ(0, *(int*)((char*)fresh + mono_field_get_offset(mono_class_get_field_from_name(scripted, "constructed"))));
}
