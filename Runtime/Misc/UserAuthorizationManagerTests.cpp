/*
 * These tests drive the one shared authorization manager through its two situations: everything
 * already granted, and a request that waits for an answer. Three stub functions replace the dialog
 * layer and count how often a dialog is created and destroyed, while a completion callback counts
 * finished operations. The manager keeps its state between tests, so the first test needs the
 * starting grants still in place.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

namespace
{
int s_Created = 0;
int s_Destroyed = 0;

// The dialog stands in as an input manager object: any engine object does.
Object* CreateDialog()
{
    ++s_Created;
    return NewTestObject<InputManager>();
}

void DestroyDialog(Object* dialog)
{
    ++s_Destroyed;
    DestroySingleObject(dialog);
}

Object* DialogScript(Object* dialog)
{
    // The object acts as its own script component, so the pointer from GetAuthorizationDialog can
    // be compared directly with the created dialog.
    return dialog;
}

void CountCallback(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
}
} // namespace

TEST(UserAuthorizationManager, AuthorizedFromTheStartRequestsFinishAtOnce)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    // The modes are bits: 3 is webcam (1) plus microphone (2), and both must be granted for the
    // check to pass.
    EXPECT_TRUE(manager.HasUserAuthorization(3));
    for (int modes : { 1, 2, 3 })
    {
        AsyncOperation* operation = manager.RequestUserAuthorization(modes);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(manager.GetRequestedModes(), 0);
        operation->Release();
    }
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
}

TEST(UserAuthorizationManager, PendingRequestDialogAndReply)
{
    EnsureTestClassesRegistered({ &RegisterClass_InputManager });
    UserAuthorizationDialogFunctions functions = { &CreateDialog, &DestroyDialog, &DialogScript };
    SetUserAuthorizationDialogFunctions(&functions);
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    // Dropping every grant is what makes the next request wait instead of finishing at once.
    manager.Reset(0);

    AsyncOperation* operation = manager.RequestUserAuthorization(kAuthorizationMicrophone);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(manager.GetRequestedModes(), 2);
    int completed = 0;
    // The callback's target is the dialog, alive until the reply has been handled.
    operation->SetCompletionCallback(&CountCallback, manager.GetAuthorizationDialog(), &completed, nullptr);

    // A second request is refused with an operation that is already done.
    {
        LogCapture log;
        AsyncOperation* second = manager.RequestUserAuthorization(kAuthorizationWebCam);
        EXPECT_TRUE(second->IsDone());
        EXPECT_EQ(log.Count("A RequestUserAuthorization is already pending."), 1);
        second->Release();
    }
    // The refused webcam request was not merged into the pending one: the mask is still 2, not 3.
    EXPECT_EQ(manager.GetRequestedModes(), 2);

    Object* dialog = manager.GetAuthorizationDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetHideFlags(), 1);
    EXPECT_EQ(manager.GetAuthorizationDialog(), dialog);
    // GetAuthorizationDialog has been called three times by now, yet only one dialog was made.
    EXPECT_EQ(s_Created, 1);

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager.HasUserAuthorization(kAuthorizationMicrophone));
    EXPECT_FALSE(manager.HasUserAuthorization(kAuthorizationWebCam));
    // The manager has let go of its own reference, so the one left belongs to this test.
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();

    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(s_Destroyed, 1);

    // Denied: nothing granted. A reply without a request only clears the request.
    operation = manager.RequestUserAuthorization(kAuthorizationWebCam);
    manager.ReplyToUserAuthorizationRequest(false, true);
    EXPECT_FALSE(manager.HasUserAuthorization(kAuthorizationWebCam));
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    manager.ReplyToUserAuthorizationRequest(true, false);
    // The stray reply said granted, but with no modes requested it adds nothing to the mask.
    EXPECT_EQ(manager.GetAuthorizedModes(), kAuthorizationMicrophone);
    // The table is a local variable, so it is uninstalled before it goes out of scope.
    SetUserAuthorizationDialogFunctions(nullptr);
}
