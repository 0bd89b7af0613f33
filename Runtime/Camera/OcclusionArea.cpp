/*
 * Gives the occlusion box its starting values and registers its class, passing InitializeClass to
 * the registration as a hook.
 */
#include "Runtime/Camera/OcclusionArea.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

OcclusionArea::OcclusionArea(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Size(0, 0, 0), m_Center(0, 0, 0), m_TargetResolution(0), m_IsViewVolume(true), m_IsTargetVolume(true)
{
}

// The constructor starts with a zero-sized box, so the unit cube at centre zero comes from here.
void OcclusionArea::Reset()
{
    Super::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_TargetResolution = 0;
    m_IsViewVolume = true;
    m_IsTargetVolume = true;
}

void OcclusionArea::InitializeClass()
{
    RegisterBuiltinNameConversions("OcclusionArea");
}

KESTO_IMPLEMENT_OBJECT_CLASS(OcclusionArea)
KESTO_IMPLEMENT_CLASS_REGISTRATION(OcclusionArea, &OcclusionArea::InitializeClass, nullptr, nullptr)
