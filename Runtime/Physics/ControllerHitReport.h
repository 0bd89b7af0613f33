#pragma once

#include "Platform/PhysicsKit/Controller.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider;

struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
};

// Collects the shapes a controller's move touched, for the owners that listen; the move takes
// them out before it delivers them.
class ControllerHitReport : public PhysicsKit::UserControllerHitReport
{
public:
    ControllerHitReport();
    PhysicsKit::ControllerAction onShapeHit(const PhysicsKit::ControllerShapeHit& hit) override;
    PhysicsKit::ControllerAction onControllerHit(const PhysicsKit::ControllersHit& hit) override;
    // Moves the records into out and leaves the report empty.
    void TakeHits(dynamic_array<ControllerHitRecord>& out);

private:
    dynamic_array<ControllerHitRecord> m_Hits;
};

ControllerHitReport& GetControllerHitReport();
