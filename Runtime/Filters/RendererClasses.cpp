#include "Runtime/Filters/RendererClasses.h"

#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Pipeline.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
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
}
