/*
 * Sets the default collision settings and clamps four of them into range.
 */
#include "Runtime/Graphics/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>
#include "Runtime/BaseClasses/Transform.h"

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), m_Type(kPlanes), m_Dampen(0.0f), m_Bounce(1.0f), m_EnergyLossOnCollision(0.0f),
      m_MinKillSpeed(0.0f), m_ParticleRadius(0.01f), m_CollidesWith(0xFFFFFFFFu), m_Quality(0), m_VoxelSize(0.5f),
      m_CollisionMessages(false)
{
}

void CollisionModule::CheckConsistency()
{
    // The negated test also catches NaN, for which >= is false, so NaN becomes the lower limit
    // instead of reaching std::min. The radius has no upper limit.
    m_Dampen = !(m_Dampen >= 0.0f) ? 0.0f : std::min(m_Dampen, 1.0f);
    m_Bounce = !(m_Bounce >= 0.0f) ? 0.0f : std::min(m_Bounce, 2.0f);
    m_EnergyLossOnCollision = !(m_EnergyLossOnCollision >= 0.0f) ? 0.0f : std::min(m_EnergyLossOnCollision, 1.0f);
    m_ParticleRadius = !(m_ParticleRadius >= 0.01f) ? 0.01f : m_ParticleRadius;
}
