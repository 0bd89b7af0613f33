/*
 * Pairs the class ID and registration function of nine classes with the stub each one replaces,
 * then hands CalculateLocalAABB to lower-level code as a function pointer. Nothing registers here,
 * so RegisterAllClasses has to run afterwards.
 */
#include "Runtime/Filters/RendererClasses.h"

#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // T supplies both the class ID and the registration function, so those two always belong
    // together. The stub is passed by hand and must be the RegisterClass_ function of the same
    // class.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }
}

void InstallRendererClassImplementations()
{
    InstallClass<Renderer>(&RegisterClass_Renderer);
    InstallClass<MeshRenderer>(&RegisterClass_MeshRenderer);
    InstallClass<MeshFilter>(&RegisterClass_MeshFilter);
    InstallClass<Pipeline>(&RegisterClass_Pipeline);
    InstallClass<SceneSettings>(&RegisterClass_SceneSettings);
    InstallClass<SkinnedMeshRenderer>(&RegisterClass_SkinnedMeshRenderer);
    InstallClass<LineRenderer>(&RegisterClass_LineRenderer);
    InstallClass<TrailRenderer>(&RegisterClass_TrailRenderer);
    InstallClass<ClothRenderer>(&RegisterClass_ClothRenderer);
    // Components below the renderers (navigation) read renderer bounds through this.
    SetCalculateLocalAABBFunction(&CalculateLocalAABB);
}
