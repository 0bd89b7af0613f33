#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/RegisterAllClasses.h"

// Registers the engine's classes once per test process with every implementation the
// rendering tests use (meshes, renderers, fonts, text meshes, cameras, graphics settings,
// lights), whichever test comes first.
inline void RegisterRenderingTestClasses()
{
    if (Object::FindClassInfo(Camera::GetClassIDStatic()) != nullptr)
        return;
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
    InstallFontClassImplementation();
    InstallTextMeshClassImplementation();
    InstallCameraClassImplementation();
    InstallGraphicsSettingsClassImplementation();
    InstallLightingClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
}
