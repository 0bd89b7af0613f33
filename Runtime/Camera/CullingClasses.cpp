/*
 * Registers the culling-related component classes with the engine and hands the LOD quality
 * settings a function that passes them on to the LOD group manager.
 */
#include "Runtime/Camera/CullingClasses.h"

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // The class ID and the registration function come from T but the stub is passed separately, so
    // the caller has to pair them correctly.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }

    void ApplyLODQualityToManager(float lodBias, int maximumLODLevel)
    {
        // Without a manager the values are dropped, not kept for later.
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
        {
            manager->SetLODBias(lodBias);
            manager->SetMaximumLOD(maximumLODLevel);
        }
    }
}

void InstallCullingClassImplementations()
{
    InstallClass<OcclusionArea>(&RegisterClass_OcclusionArea);
    InstallClass<OcclusionPortal>(&RegisterClass_OcclusionPortal);
    InstallClass<LODGroup>(&RegisterClass_LODGroup);
    InstallClass<Projector>(&RegisterClass_Projector);
    InstallClass<Skybox>(&RegisterClass_Skybox);
    SetApplyLODQualityFunction(&ApplyLODQualityToManager);
}
