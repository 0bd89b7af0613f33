#pragma once

#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Physics/PhysicsManager.h"

class BoxCollider;
class Rigidbody;

// A time manager of 0.02 s fixed steps (made once) and a fresh physics manager at index 10.
PhysicsManager* CreateTestPhysicsManager();
void DestroyTestPhysicsManager(PhysicsManager*& manager);

// The physics classes registered once per process with the kit up; every test gets a fresh
// manager at index 10 and a time manager of 0.02 s fixed steps, and its objects are destroyed
// afterwards.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Kesto::GameObject& NewObject(const char* name, const Vector3f& position, const char* component = nullptr,
        const char* second = nullptr);
    // A static floor box whose top is at y = 0 and a falling 1 m box above it.
    BoxCollider& NewFloor(const Vector3f& center = Vector3f(0, -0.5f, 0), const Vector3f& size = Vector3f(10, 1, 10));
    Rigidbody& NewFallingBox(const Vector3f& position);
    void Step(int steps);
    static Transform& TransformOf(Kesto::GameObject& go);
    template<class T>
    static T& Get(Kesto::GameObject& go)
    {
        return *static_cast<T*>(go.QueryComponentDerivedFrom(T::GetClassIDStatic()));
    }

    PhysicsManager* m_Manager = nullptr;
    std::vector<int> m_Made;
};
