#include <cmath>
#include <vector>
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
    const float kRadius = 0.4f;
    const float kTravel = 0.3f;
    const float kMass = 1000.0f;
    const float kGravity = 9.81f;

    class WheelColliderTest : public PhysicsTest
    {
    protected:
        // A 1000 kg box body 2 x 0.5 x 4 m with a wheel near each corner, at the body's height.
        Rigidbody& NewCar(const Vector3f& position)
        {
            Kesto::GameObject& car = NewObject("Car", position, "Rigidbody", "BoxCollider");
            Get<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 4));
            Rigidbody& body = Get<Rigidbody>(car);
            body.SetMass(kMass);
            const Vector3f corners[4] = { Vector3f(-0.9f, 0, -1.5f), Vector3f(0.9f, 0, -1.5f), Vector3f(-0.9f, 0, 1.5f),
                Vector3f(0.9f, 0, 1.5f) };
            for (const Vector3f& corner : corners)
            {
                Kesto::GameObject& go = NewObject("Wheel", position + corner);
                TransformOf(go).SetParent(&TransformOf(car));
                AddComponentsByName(go, "WheelCollider", nullptr);
                WheelCollider& wheel = Get<WheelCollider>(go);
                wheel.SetRadius(kRadius);
                wheel.SetSuspensionDistance(kTravel);
                JointSpring spring;
                spring.spring = 35000;
                spring.damper = 4500;
                spring.targetPosition = 0.5f;
                wheel.SetSuspensionSpring(spring);
                const WheelFrictionCurve curve = { 1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f };
                wheel.SetForwardFriction(curve);
                wheel.SetSidewaysFriction(curve);
                m_Wheels.push_back(&wheel);
            }
            return body;
        }

        std::vector<WheelCollider*> m_Wheels;
    };
}

TEST_F(WheelColliderTest, ACarOnFourWheelsSettlesAtItsSuspensionHeight)
{
    NewFloor();
    Rigidbody& car = NewCar(Vector3f(0, 1.0f, 0));
    for (WheelCollider* wheel : m_Wheels)
        ASSERT_NE(nullptr, wheel->GetShape());
    Step(200);
    // Each spring carries a quarter of the weight beyond its target compression.
    const float compression = 0.5f * kTravel + kMass * kGravity / 4 / 35000.0f;
    const float expected = kRadius + kTravel - compression;
    const Vector3f at = TransformOf(car.GetGameObject()).GetPosition();
    EXPECT_NEAR(expected, at.y, 0.01f);
    EXPECT_NEAR(0.0f, at.x, 0.01f);
    EXPECT_NEAR(0.0f, at.z, 0.01f);
    EXPECT_NEAR(0.0f, car.GetVelocity().y, 0.02f);
    WheelHit hit;
    ASSERT_TRUE(m_Wheels[0]->GetGroundHit(hit));
    EXPECT_TRUE(m_Wheels[0]->IsGrounded());
    EXPECT_NEAR(kMass * kGravity / 4, hit.force, kMass * kGravity * 0.02f);
    EXPECT_NEAR(0.0f, hit.point.y, 1e-3f);
    EXPECT_NEAR(1.0f, hit.normal.y, 1e-4f);
    EXPECT_NEAR(1.0f, hit.forwardDir.z, 1e-4f);
    ASSERT_NE(nullptr, hit.collider);
    EXPECT_EQ(std::string("Floor"), hit.collider->GetGameObject().GetName());
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheCarForwardAndBrakesStopIt)
{
    NewFloor(Vector3f(0, -0.5f, 0), Vector3f(100, 1, 100));
    Rigidbody& car = NewCar(Vector3f(0, 0.5f, 0));
    Step(100);
    for (WheelCollider* wheel : m_Wheels)
        wheel->SetMotorTorque(400);
    EXPECT_FLOAT_EQ(400.0f, m_Wheels[0]->GetMotorTorque());
    Step(100);
    const float speed = car.GetVelocity().z;
    EXPECT_GT(speed, 1.0f);
    EXPECT_NEAR(0.0f, car.GetVelocity().x, 0.05f);
    // A rolling wheel turns as fast as the ground passes under it.
    EXPECT_NEAR(speed / kRadius / 6.2831855f * 60.0f, m_Wheels[0]->GetRpm(), speed / kRadius / 6.2831855f * 60.0f * 0.1f);
    for (WheelCollider* wheel : m_Wheels)
    {
        wheel->SetMotorTorque(0);
        wheel->SetBrakeTorque(3000);
    }
    Step(150);
    EXPECT_NEAR(0.0f, car.GetVelocity().z, 0.05f);
    EXPECT_NEAR(0.0f, m_Wheels[0]->GetRpm(), 1.0f);
}

TEST_F(WheelColliderTest, SettersConvertAndClampTheKitsValues)
{
    Kesto::GameObject& go = NewObject("Body", Vector3f(0, 5, 0), "Rigidbody", "WheelCollider");
    WheelCollider& wheel = Get<WheelCollider>(go);
    ASSERT_NE(nullptr, wheel.GetShape());
    PhysicsKit::WheelShape& shape = *wheel.GetShape()->isWheel();
    EXPECT_EQ(2, shape.getMaterial());
    EXPECT_EQ(6u, shape.getWheelFlags());

    wheel.SetMass(0);
    EXPECT_FLOAT_EQ(1e-5f, wheel.GetMass());
    EXPECT_FLOAT_EQ(100000.0f, shape.getInverseWheelMass());

    wheel.SetSteerAngle(30);
    EXPECT_NEAR(30.0f, wheel.GetSteerAngle(), 1e-4f);
    EXPECT_NEAR(30.0f / 360.0f * 2.0f * 3.1415927f, shape.getSteerAngle(), 1e-6f);
    shape.setAxleSpeed(2.0f * 3.1415927f);
    EXPECT_NEAR(60.0f, wheel.GetRpm(), 1e-4f);

    // In the air: no ground hit, and the record stays as it was.
    WheelHit hit;
    hit.force = 7;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    EXPECT_FALSE(wheel.IsGrounded());
    EXPECT_EQ(7.0f, hit.force);

    // Only the y scale counts.
    TransformOf(go).SetLocalScale(Vector3f(3, 2, 3));
    wheel.SetRadius(0.5f);
    EXPECT_FLOAT_EQ(1.0f, wheel.GetScaledRadius());
    EXPECT_FLOAT_EQ(1.0f, wheel.GetShape()->isWheel()->getRadius());

    // A new shape starts with no torques or steering, and not as a trigger.
    wheel.SetIsTrigger(true);
    EXPECT_TRUE(wheel.GetShape()->getFlag(PhysicsKit::kShapeTriggerEnable));
    wheel.SetEnabled(false);
    wheel.SetEnabled(true);
    ASSERT_NE(nullptr, wheel.GetShape());
    EXPECT_EQ(0.0f, wheel.GetSteerAngle());
    EXPECT_FALSE(wheel.GetIsTrigger());
    EXPECT_FALSE(wheel.GetShape()->getFlag(PhysicsKit::kShapeTriggerEnable));
}

TEST_F(WheelColliderTest, AWheelWithoutABodyLogsOnEveryCreationAndReadsZero)
{
    LogCapture log;
    Kesto::GameObject& go = NewObject("Loose", Vector3f(0, 1, 0), "WheelCollider");
    WheelCollider& wheel = Get<WheelCollider>(go);
    EXPECT_EQ(nullptr, wheel.GetShape());
    const int added = log.Count("WheelCollider requires an attached Rigidbody to function.");
    EXPECT_GE(added, 1);
    wheel.SetEnabled(false);
    wheel.SetEnabled(true);
    EXPECT_EQ(added + 1, log.Count("WheelCollider requires an attached Rigidbody to function.")) << "one more for the new attempt";
    EXPECT_FALSE(wheel.IsGrounded());
    EXPECT_EQ(0.0f, wheel.GetRpm());
    wheel.SetMotorTorque(100);
    EXPECT_EQ(0.0f, wheel.GetMotorTorque());
    // A body added later takes the wheel with its re-creation broadcast.
    AddComponentsByName(go, "Rigidbody", nullptr);
    EXPECT_NE(nullptr, wheel.GetShape());
}

TEST_F(WheelColliderTest, TheRecordsKeepTheirScriptLayout)
{
    static_assert(sizeof(WheelFrictionCurve) == 20, "five floats");
    const WheelFrictionCurve fresh;
    EXPECT_EQ(1.0f, fresh.extremumSlip);
    EXPECT_EQ(0.02f, fresh.extremumValue);
    EXPECT_EQ(1000000.0f, fresh.stiffnessFactor);
    Kesto::GameObject& go = NewObject("Reset", Vector3f(0, 1, 0), "Rigidbody", "WheelCollider");
    WheelCollider& wheel = Get<WheelCollider>(go);
    wheel.Reset();
    EXPECT_EQ(20000.0f, wheel.GetForwardFriction().extremumValue);
    EXPECT_EQ(10000.0f, wheel.GetSidewaysFriction().asymptoteValue);
    EXPECT_EQ(1.0f, wheel.GetSuspensionSpring().spring);
    EXPECT_FLOAT_EQ(0.1f, wheel.GetSuspensionDistance());
}
