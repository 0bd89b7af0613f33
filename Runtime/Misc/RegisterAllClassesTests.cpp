/*
 * Compares the registry that RegisterAllClasses() builds with the engine class table, and checks
 * lookup, creation and the replacing of entries. The tests of the first suite share one
 * registration. Tests that fill a process-wide table or need an untouched registry run their body
 * in a child process through EXPECT_EXIT. Such a body reports its result as an exit code, with 0
 * for success, because a failed expectation inside the child would not reach the parent.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <unistd.h>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/EngineClassTable.h"
#include "Runtime/Misc/EngineClassesTestSupport.h"
#include "Runtime/Misc/ModuleRegistration.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/StandInManagers.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
class RegisterAllClassesTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so its tests share the registry and have to leave it as they found
    // it.
    static void SetUpTestSuite() { EnsureEngineClassesRegistered(); }
};

TEST_F(RegisterAllClassesTest, EveryEngineClassIsRegisteredWithItsNameBaseAndAbstractFlag)
{
    size_t count = 0;
    const EngineClassEntry* table = GetEngineClassTable(&count);
    ASSERT_EQ(135u, count);
    int abstractCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const EngineClassEntry& entry = table[i];
        SCOPED_TRACE(entry.name);
        const ClassInfo* info = Object::FindClassInfo(entry.classID);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(entry.name, ToStdString(info->name));
        EXPECT_EQ(entry.isAbstract, info->isAbstract);
        // The root has no base, which the table writes as -1 and the registry as a null pointer.
        EXPECT_EQ(entry.baseClassID, info->base ? info->base->classID : -1);
        EXPECT_EQ(entry.classID, Object::GetClassIDByName(entry.name));
        // Class 0 is left out of the factory check. Every other class needs a factory, even one
        // that is abstract or whose factory yields null.
        if (entry.classID != 0)
        {
            EXPECT_NE(nullptr, info->factory);
        }
        abstractCount += entry.isAbstract ? 1 : 0;
    }
    EXPECT_EQ(16, abstractCount);
    int registered = 0;
    // Counting by ID instead of by table row shows that the 135 rows stand for 135 different IDs,
    // all below kClassCount.
    for (int id = 0; id < kClassCount; ++id)
        if (FindEngineClassEntry(id) != nullptr)
            registered += Object::IsClassRegistered(id) ? 1 : 0;
    EXPECT_EQ(135, registered);
}

TEST_F(RegisterAllClassesTest, LookupsAndDerivation)
{
    EXPECT_EQ(114, Object::GetClassIDByName("MonoBehaviour"));
    EXPECT_EQ(195, Object::GetClassIDByName("NavMeshAgent"));
    EXPECT_EQ(56, Object::GetSuperClassID(135));
    // The derived class is the first argument: 137 derives from 25, and the swapped pair below is
    // false. The check follows the whole chain, not just the direct base.
    EXPECT_TRUE(Object::IsDerivedFromClassID(137, 25));
    EXPECT_TRUE(Object::IsDerivedFromClassID(28, 130));
    EXPECT_TRUE(Object::IsDerivedFromClassID(185, 130));
    EXPECT_FALSE(Object::IsDerivedFromClassID(25, 137));
    EXPECT_EQ(220, Object::GetClassIDByName("LightProbeGroup"));
    // Gaps between the used IDs, and 221 just past the last one. An unknown ID has to give an
    // empty name.
    for (int unused : { 7, 10, 14, 16, 19, 221 })
        EXPECT_EQ("", ToStdString(Object::GetClassNameByID(unused))) << unused;
}

TEST_F(RegisterAllClassesTest, LaterSubsystemsClassesProduceNothingAndStandInsProduceManagers)
{
    // These classes are known to the registry, but their factory yields null, so creation returns
    // no object.
    for (int id : { 20, 43, 54, 195 })
        EXPECT_EQ(nullptr, Object::CreateByClassID(id, 0, kMemBaseObject, kRegisterNow)) << id;

    const int standIns[] = { 11, 94, 116, 30, 71, 55, 149, 155, 126, 29, 104, 127, 157, 196 };
    for (int id : standIns)
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(IsStandInManagerClass(id) || id == 116);
        Object* manager = Object::CreateByClassID(id, 0, kMemBaseObject, kRegisterNow);
        ASSERT_NE(nullptr, manager);
        EXPECT_EQ(id, manager->GetClassID());
        EXPECT_TRUE(manager->IsDerivedFrom(9));
        const int expectedBase = FindEngineClassEntry(id)->baseClassID;
        EXPECT_TRUE(manager->IsDerivedFrom(expectedBase));
        EXPECT_STREQ(FindEngineClassEntry(id)->name, manager->GetName());
        DestroySingleObject(manager);
    }
}

TEST_F(RegisterAllClassesTest, ClassInitialisersRegisterTheirNameConversions)
{
    // The last argument is the old stored name, so its odd spelling has to stay as it is for the
    // lookup to match.
    EXPECT_TRUE(IsOldFieldName("RenderSettings", "m_AmbientLight", "m_Ambient"));
    EXPECT_TRUE(IsOldFieldName("PhysicsManager", "m_BounceThreshold", "m_BounceTreshold"));
    EXPECT_TRUE(IsOldFieldName("Camera", "orthographic", "is ortho graphic"));
    EXPECT_TRUE(IsTypeNameConversionAllowed("PPtr<LodMesh>", "PPtr<Mesh>"));
}

// Only the address is used: the child process exits before a registered entry is called.
void Nothing(void*)
{
}

TEST_F(RegisterAllClassesTest, TheModuleTableRefusesAnEleventhEntry)
{
    // In this style the test program is started again for the child, so the table is filled there
    // and stays unchanged for the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop starts from whatever count is already there. Exit code 2 means that an entry was
    // refused too early; 1 means that the extra entry was accepted, was not logged or changed the
    // count. _exit ends the child without running destructors.
    EXPECT_EXIT(
        {
            ModuleClassRegistration entry;
            entry.registerClasses = &Nothing;
            while (GetModuleClassRegistrationCount() < kMaxModuleClassRegistrations)
                if (!RegisterModuleClassRegistration(entry))
                    _exit(2);
            LogCapture log;
            bool refused = !RegisterModuleClassRegistration(entry);
            bool logged = log.Contains("The module class registration table is full");
            _exit(refused && logged && GetModuleClassRegistrationCount() == kMaxModuleClassRegistrations ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A class a higher library would install in place of a registry-only entry.
class InstalledMeshFilter : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(InstalledMeshFilter, Object, 33, false)
public:
    InstalledMeshFilter(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction&) {}
};
// These macros supply the two registration functions that the test below installs.
KESTO_IMPLEMENT_OBJECT_CLASS(InstalledMeshFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(InstalledMeshFilter, nullptr, nullptr, nullptr)

TEST(RegisterAllClassesFresh, InstalledImplementationsReplaceRegistryOnlyEntries)
{
    // This suite has no SetUpTestSuite, so in the restarted child no class is registered before
    // the install.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 33 is an engine class and is accepted, while 7 is not one and has to be refused. The cast
    // tells the installed type from the null that a registry-only entry would produce, and the log
    // shows that no class was registered twice.
    EXPECT_EXIT(
        {
            bool installed = InstallEngineClassImplementation(33, &RegisterClass_InstalledMeshFilter, &InstalledMeshFilter::RegisterClassStatic);
            bool unknown = InstallEngineClassImplementation(7, &RegisterClass_InstalledMeshFilter, &InstalledMeshFilter::RegisterClassStatic);
            LogCapture log;
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object* filter = Object::CreateByClassID(33, 0, kMemBaseObject, kRegisterNow);
            bool ok = installed && !unknown && filter != nullptr && dynamic_cast<InstalledMeshFilter*>(filter) != nullptr
                && Object::IsDerivedFromClassID(33, 0) && !log.Contains("is already registered");
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RegisterAllClassesFresh, NavigationRegistersThroughTheModuleList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RegisterAllClasses() skips these six IDs in its own loop, so finding them registered shows
    // that the single module entry did it.
    EXPECT_EXIT(
        {
            RegisterAllClasses();
            Object::InitializeAllClasses();
            bool ok = GetModuleClassRegistrationCount() == 1 && Object::IsClassRegistered(126) && Object::IsClassRegistered(191)
                && Object::IsClassRegistered(194) && Object::IsClassRegistered(195) && Object::IsClassRegistered(196)
                && Object::IsClassRegistered(208);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
