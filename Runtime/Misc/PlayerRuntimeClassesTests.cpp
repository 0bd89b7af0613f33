#include <gtest/gtest.h>
#include <cstdlib>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
// Registers the whole engine; exit 0 when each of the player runtime's managers is created as
// its real class with its class initialisation run.
void RegisterAndCreateManagers()
{
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    const int managers[] = { 13, 129, 47, 141, 147 };
    for (int classID : managers)
    {
        Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
        if (manager == nullptr || manager->GetInstanceClassID() != classID || !manager->IsDerivedFrom(6))
            std::_Exit(1);
        DestroySingleObject(manager);
    }
    std::_Exit(KeyNameToKeyCode("space") == 32 && Object::GetClassIDByName("QualitySettings") == 47 ? 0 : 2);
}
} // namespace

TEST(PlayerRuntimeClasses, RegisteredManagersAreTheRealClasses)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RegisterAndCreateManagers(), ::testing::ExitedWithCode(0), "");
}
