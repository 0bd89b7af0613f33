#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Shaders/Shader.h"

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_AlwaysIncludedShaders(stl_allocator<PPtr<Shader> >(kMemRenderer)), m_Flag(false)
{
}

void GraphicsSettings::InitializeClass()
{
    InitializeRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    CleanupRenderManager();
}

KESTO_IMPLEMENT_OBJECT_CLASS(GraphicsSettings)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GraphicsSettings, &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass)

void InstallGraphicsSettingsClassImplementation()
{
    InstallEngineClassImplementation(GraphicsSettings::GetClassIDStatic(), &RegisterClass_GraphicsSettings,
        &GraphicsSettings::RegisterClassStatic);
}
