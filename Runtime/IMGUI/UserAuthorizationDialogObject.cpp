/*
 * Supplies the authorization manager with three callbacks that create, destroy and look up the
 * script of its dialog. InstallUserAuthorizationDialog hands over the constant table, and the
 * manager then calls through it. Creation ends either with a game object that carries its script
 * or with null and an error in the log.
 */
#include "Runtime/IMGUI/UserAuthorizationDialogObject.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char kDialogScriptName[] = "UserAuthorizationDialog";
    // Never set back, so the missing script is reported once per process.
    bool s_ReportedMissingScript = false;

    Object* CreateDialog()
    {
        MonoScript* script = GetDefaultResourceTable().GetResource<MonoScript>(kDialogScriptName);
        if (script == nullptr)
        {
            // Once: the manager asks again at every GUI dispatch.
            if (!s_ReportedMissingScript)
                ErrorString("The built-in resources hold no UserAuthorizationDialog script: the authorization request cannot be shown");
            s_ReportedMissingScript = true;
            return nullptr;
        }
        Kesto::GameObject& dialog = CreateGameObjectWithHideFlags(kDialogScriptName, true, 1, "Transform", nullptr);
        EngineString error;
        if (AddComponentByClassID(dialog, MonoBehaviour::GetClassIDStatic(), script, &error) == nullptr)
        {
            ErrorString(error.c_str());
            // AddComponentByClassID failed, so the object just made is removed rather than left
            // behind without its script.
            DestroyObjectImmediate(&dialog);
            return nullptr;
        }
        return &dialog;
    }

    void DestroyDialog(Object* dialog)
    {
        DestroyObjectImmediate(dialog);
    }

    // The class check has to come before the static_cast, which verifies nothing itself.
    Object* GetDialogScript(Object* dialog)
    {
        if (dialog == nullptr || !dialog->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
            return nullptr;
        return static_cast<Kesto::GameObject*>(dialog)->QueryComponentExactClass(MonoBehaviour::GetClassIDStatic());
    }

    const UserAuthorizationDialogFunctions kDialogFunctions = { &CreateDialog, &DestroyDialog, &GetDialogScript };
}

void InstallUserAuthorizationDialog()
{
    SetUserAuthorizationDialogFunctions(&kDialogFunctions);
}
