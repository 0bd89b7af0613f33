#include "Runtime/Misc/PlayerRuntimeClasses.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/ResourceManager.h"

void InstallPlayerRuntimeClasses()
{
    InstallEngineClassImplementation(InputManager::GetClassIDStatic(), &RegisterClass_InputManager, &InputManager::RegisterClassStatic);
    InstallEngineClassImplementation(PlayerSettings::GetClassIDStatic(), &RegisterClass_PlayerSettings, &PlayerSettings::RegisterClassStatic);
    InstallEngineClassImplementation(QualitySettings::GetClassIDStatic(), &RegisterClass_QualitySettings, &QualitySettings::RegisterClassStatic);
    InstallEngineClassImplementation(BuildSettings::GetClassIDStatic(), &RegisterClass_BuildSettings, &BuildSettings::RegisterClassStatic);
    InstallEngineClassImplementation(ResourceManager::GetClassIDStatic(), &RegisterClass_ResourceManager, &ResourceManager::RegisterClassStatic);
}
