#pragma once

#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/LinkedList.h"

// Wind for the trees, their component and the particles: x, y, z the direction times the
// strength, w the turbulence.
typedef Vector4f TreeWind;

enum WindZoneMode
{
    kWindZoneDirectional = 0,
    kWindZoneRadial = 1,
};

// A scene component that makes wind, along its forward axis everywhere (directional) or away
// from its position, fading to nothing at its radius (radial), its strength pulsing over time.
// Every added zone (enabled, its game object active) sits in the one list of wind zones.
class WindZone : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(WindZone, Behaviour, 182, false)
public:
    WindZone(MemoryLabel label, ObjectCreationMode mode);
    ~WindZone() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToManager() override;
    void RemoveFromManager() override;

    // This zone's wind at the box at time t.
    TreeWind ComputeWindVector(const AABB& box, float time);

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

private:
    int32_t m_Mode;
    float m_Radius;
    float m_WindMain;
    float m_WindTurbulence;
    float m_WindPulseMagnitude;
    float m_WindPulseFrequency;
    ListNode<WindZone> m_Node;
};

template<class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}

// The added wind zones, in the order they were added.
List<WindZone>& GetWindZones();
// The sum of every listed zone's wind at the box, at the time since the level was loaded.
TreeWind ComputeTotalWind(const AABB& box);
// The same at a given time.
TreeWind ComputeTotalWind(const AABB& box, float time);

void RegisterClass_WindZone();
