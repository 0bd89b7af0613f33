#include "Classes/MouseEventTargets.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include <gtest/gtest.h>

TEST(MouseEventTargets, TheRayMaskIsTheCullingAndEventMasksWithoutIgnoreRaycast)
{
    if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
    {
        InstallCameraClassImplementation();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
    }
    Camera* camera = static_cast<Camera*>(Object::CreateByClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, camera);
    camera->Reset();
    const struct
    {
        uint32_t culling, event, expected;
    } kCases[] = {
        { ~0u, ~0u, ~4u },
        { 0x0F, 0xFF, 0x0B },
        { 0xFF, 0x10, 0x10 },
        { 0x04, 0x04, 0x00 },
        { ~0u, 0u, 0u },
    };
    for (const auto& c : kCases)
    {
        camera->SetCullingMask(c.culling);
        camera->SetEventMask(c.event);
        EXPECT_EQ(c.expected, MouseRaycastMask(*camera)) << std::hex << c.culling << " " << c.event;
    }
    DestroySingleObject(camera);
}
