/*
 * Tracks which user permissions are granted and which are being asked for, with at most one
 * request pending. A request stores its modes and hands out an operation, the dialog is created or
 * destroyed as GetAuthorizationDialog is called, and the reply clears the request and completes
 * the operation. The dialog itself comes from a table of functions set from outside.
 */
#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Holds either all three functions or none, so testing one of them tells whether the table is set.
UserAuthorizationDialogFunctions s_Dialog = { nullptr, nullptr, nullptr };
} // namespace

void SetUserAuthorizationDialogFunctions(const UserAuthorizationDialogFunctions* functions)
{
    if (functions != nullptr && functions->create && functions->destroy && functions->getScript)
        s_Dialog = *functions;
    else
        s_Dialog = { nullptr, nullptr, nullptr };
}

bool UserAuthorizationManager::UserAuthorizationManagerOperation::IsDone()
{
    // Done once no modes are requested, so a refusal finishes the operation just as a grant does.
    return GetUserAuthorizationManager().GetRequestedModes() == 0;
}

UserAuthorizationManager::UserAuthorizationManager()
    : m_Authorized(kAuthorizedAtStart), m_Requested(0), m_Pending(nullptr), m_DialogInstanceID(0)
{
}

UserAuthorizationManager::~UserAuthorizationManager()
{
    if (m_Pending != nullptr)
        m_Pending->Release();
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int modes)
{
    if (m_Pending != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new UserAuthorizationManagerErrorOperation();
    }
    if (HasUserAuthorization(modes))
        return new UserAuthorizationManagerErrorOperation();
    m_Requested = modes;
    m_Pending = new UserAuthorizationManagerOperation();
    // The manager's own reference, released by the reply, by Reset or by the destructor.
    m_Pending->Retain();
    return m_Pending;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted, bool)
{
    // Adds to earlier grants: authorized 1 with requested 2 gives 3.
    if (granted)
        m_Authorized |= m_Requested;
    m_Requested = 0;
    if (m_Pending != nullptr)
    {
        UserAuthorizationManagerOperation* pending = m_Pending;
        // Cleared before the callback runs, so that the callback can start a new request without
        // being told that one is pending.
        m_Pending = nullptr;
        pending->InvokeCompletionCallback();
        pending->Release();
    }
}

Object* UserAuthorizationManager::GetAuthorizationDialog()
{
    Object* dialog = m_DialogInstanceID != 0 ? Object::FindByInstanceID(m_DialogInstanceID) : nullptr;
    // With nothing requested, this call is what removes a dialog left from an earlier request.
    if (m_Requested == 0)
    {
        if (dialog != nullptr && s_Dialog.destroy != nullptr)
            s_Dialog.destroy(dialog);
        m_DialogInstanceID = 0;
        return nullptr;
    }
    // The dialog is held by instance ID, so one destroyed elsewhere is created anew while the
    // request lasts.
    if (dialog == nullptr)
    {
        if (s_Dialog.create == nullptr)
            return nullptr;
        dialog = s_Dialog.create();
        if (dialog == nullptr)
            return nullptr;
        dialog->SetHideFlags(1);
        m_DialogInstanceID = dialog->GetInstanceID();
    }
    return s_Dialog.getScript(dialog);
}

void UserAuthorizationManager::Reset(int authorizedModes)
{
    m_Authorized = authorizedModes;
    m_Requested = 0;
    if (m_Pending != nullptr)
    {
        UserAuthorizationManagerOperation* pending = m_Pending;
        m_Pending = nullptr;
        // Unlike a reply, a reset drops the waiting callback instead of running it.
        pending->CancelCompletionCallback();
        pending->Release();
    }
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager s_Manager;
    return s_Manager;
}

namespace
{
    void ListUserAuthorizationSlotsAtDefault(dynamic_array<const char*>& out)
    {
        if (s_Dialog.create == nullptr)
            out.push_back("dialog");
    }
    KESTO_REGISTER_HOOK_TABLE(UserAuthorizationSlots, ListUserAuthorizationSlotsAtDefault);
}
