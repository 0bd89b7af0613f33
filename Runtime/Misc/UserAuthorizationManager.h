#pragma once

#include "Runtime/Misc/AsyncOperation.h"

class Object;

enum UserAuthorizationMode
{
    kAuthorizationWebCam = 1,
    kAuthorizationMicrophone = 2,
};

// The dialog that answers a pending request lives above this layer (a game object with the
// managed dialog script). The GUI layer installs these; without them no dialog is shown.
struct UserAuthorizationDialogFunctions
{
    Object* (*create)();            // the dialog game object, hide flags already set
    void (*destroy)(Object* dialog); // destroys it at once
    Object* (*getScript)(Object* dialog); // its dialog script component
};
void SetUserAuthorizationDialogFunctions(const UserAuthorizationDialogFunctions* functions);

// Which capture devices the user allowed, and the one pending request.
class UserAuthorizationManager
{
public:
    // Both devices are allowed from the start on this platform: their capture layers are
    // simulations. A layer that captures for real resets this to 0 so the user is asked.
    enum { kAuthorizedAtStart = kAuthorizationWebCam | kAuthorizationMicrophone };

    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        bool IsDone() override;
        float GetProgress() override { return 0.0f; }
    };

    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    UserAuthorizationManager();
    ~UserAuthorizationManager();

    // The caller owns one reference of the operation returned.
    AsyncOperation* RequestUserAuthorization(int modes);
    bool HasUserAuthorization(int modes) const { return (m_Authorized & modes) == modes; }
    int GetRequestedModes() const { return m_Requested; }
    int GetAuthorizedModes() const { return m_Authorized; }
    void ReplyToUserAuthorizationRequest(bool granted, bool remember);
    // The dialog's script component while a request is outstanding, else null.
    Object* GetAuthorizationDialog();
    // Forgets every grant and the pending request (the safe start of a real capture layer).
    void Reset(int authorizedModes);

private:
    int m_Authorized;
    int m_Requested;
    UserAuthorizationManagerOperation* m_Pending;
    int32_t m_DialogInstanceID;
};

UserAuthorizationManager& GetUserAuthorizationManager();
