/*
 * Brings up the engine's services in a fixed order, then makes manager objects by class ID on
 * request.
 */
#include "tools/data-common/BuilderEngine.h"

#include "Classes/EngineClasses.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tools/data-common/BuilderGfxDevice.h"

void StartBuilderEngine()
{
    PlayerStaticInitialize();
    // Static because SetGfxDevice is given its address, so the device has to outlive this call.
    static BuilderGfxDevice s_Device;
    SetGfxDevice(&s_Device);
    ShaderLang::InstallShaderLangServices();
    InstallEngineClasses();
    InstallScriptingClassImplementations();
    InitPersistentManager();
    InitializeEngine();
    BuildMessageHandlerTables();
}

Object* MakeManager(int classID)
{
    if (classID < 0)
        return nullptr;
    Object* manager = Object::CreateByClassID(classID, 0, kMemManager, kRegisterNow);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    // Named after the reset, so that nothing Reset does to the object can undo the name.
    manager->SetName(Object::GetClassNameByID(classID).c_str());
    return manager;
}
