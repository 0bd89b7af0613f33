/*
 * Gives the managed ad tests a probe class that plays both the ad service and the shell.
 * Probe_Reset installs hooks backed by the shared s_Host and sets whether the framework is
 * available, so a test calls it first. The other probes reach the native ad through the wrapper's
 * m_Ptr field, trigger ad events, rotations or worker-thread destruction, and report what
 * happened. The probe calls and the ad bindings are both queued during static initialisation. One
 * native test at the end checks the real shell hooks instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include "Classes/AdBanner.h"
#include "Classes/AdBannerBindings.h"
#include "Classes/DisplayServices.h"
#include "Classes/KestoView.h"
#include "Classes/KestoViewController.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"

// Lets the managed ad tests drive the simulated ad service and the shell around it.
namespace
{
struct ProbeHost
{
    int orientation = 1;
    // One letter for each pause request in order, P for pause and R for resume: presenting an
    // interstitial and then unloading it should read PR.
    std::string pauses;
    Platform::View gameView { Platform::ViewRect { 0, 0, 320, 480 } };
};
// Lives to the end of the process: banners of earlier tests may still point at the game view.
ProbeHost* s_Host = new ProbeHost();

template<class T>
T* HandleOf(MonoObject* wrapper)
{
    // Null after Destroy has cleared the field as well as for a null wrapper, so the probes can be
    // called on destroyed ads.
    void* value = nullptr;
    if (wrapper != nullptr)
        if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(wrapper), "m_Ptr"))
            mono_field_get_value(wrapper, field, &value);
    return static_cast<T*>(value);
}

Platform::ADBannerView* BannerView(MonoObject* banner)
{
    AdBannerHandle* handle = HandleOf<AdBannerHandle>(banner);
    // Also null when the handle was made while the framework was unavailable.
    return handle != nullptr ? handle->bannerView.get() : nullptr;
}

Platform::ADInterstitialAd* Ad(MonoObject* interstitial)
{
    AdInterstitialHandle* handle = HandleOf<AdInterstitialHandle>(interstitial);
    return handle != nullptr ? handle->ad.get() : nullptr;
}

Platform::AdError ErrorOf(int code, MonoString* description, MonoString* reason)
{
    Platform::AdError error;
    error.code = code;
    error.localizedDescription = ToStdString(ScriptingStringToStdString(description));
    error.localizedFailureReason = ToStdString(ScriptingStringToStdString(reason));
    return error;
}

void Probe_Reset(MonoBoolean frameworkAvailable)
{
    // Queued destructions of earlier tests end before the game view they may sit in goes.
    Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
    // Portrait, matching the 320 by 480 game view.
    s_Host->orientation = 1;
    s_Host->pauses.clear();
    // RemoveFromSuperview shortens this list, so the loop takes the last entry until none is left
    // rather than iterating over it.
    while (!s_Host->gameView.GetSubviews().empty())
        s_Host->gameView.GetSubviews().back()->RemoveFromSuperview();
    AdHostServices host {};
    host.screenOrientation = [] { return s_Host->orientation; };
    // With the scale of 2 below this comes to 480, the game view's height, so a bottom banner ends
    // at the view's lower edge.
    host.screenHeight = [] { return 960; };
    host.screenScale = [] { return 2.0f; };
    // The unequal sides show which one was used: a top banner goes to y 20 in orientation 1 and to
    // y 480 in orientation 3.
    host.statusBarFrame = [](float& w, float& h) { w = 480.0f; h = 20.0f; };
    host.gameView = []() -> Platform::View* { return &s_Host->gameView; };
    // Interstitials are presented from a null controller here.
    host.rootViewController = []() -> Platform::ViewController* { return nullptr; };
    host.pausePlayer = [](bool pause) { s_Host->pauses += pause ? "P" : "R"; };
    // Every hook is set, so nothing that an earlier test installed remains in effect.
    SetAdHostServices(host);
    // Affects ads created from now on; the banner and interstitial handles check availability when
    // they are made.
    Platform::SetAdFrameworkAvailable(frameworkAvailable != 0);
}

void Probe_ReceiveBannerAd(MonoObject* banner)
{
    if (Platform::ADBannerView* view = BannerView(banner))
        view->ReceiveAd();
}

void Probe_FailBannerAd(MonoObject* banner, int code, MonoString* description, MonoString* reason)
{
    if (Platform::ADBannerView* view = BannerView(banner))
        view->FailToReceiveAd(ErrorOf(code, description, reason));
}

void Probe_BeginBannerAction(MonoObject* banner, MonoBoolean willLeaveApplication)
{
    if (Platform::ADBannerView* view = BannerView(banner))
        view->BeginAction(willLeaveApplication != 0);
}

void Probe_LoadInterstitial(MonoObject* interstitial)
{
    if (Platform::ADInterstitialAd* ad = Ad(interstitial))
        ad->Load();
}

void Probe_UnloadInterstitial(MonoObject* interstitial)
{
    if (Platform::ADInterstitialAd* ad = Ad(interstitial))
        ad->Unload();
}

void Probe_FailInterstitial(MonoObject* interstitial, int code, MonoString* description, MonoString* reason)
{
    if (Platform::ADInterstitialAd* ad = Ad(interstitial))
        ad->Fail(ErrorOf(code, description, reason));
}

void Probe_BeginInterstitialAction(MonoObject* interstitial)
{
    // Sets the flag directly, without going through the delegate's should-begin callback.
    if (Platform::ADInterstitialAd* ad = Ad(interstitial))
        ad->actionInProgress = true;
}

int Probe_Presentations(MonoObject* interstitial)
{
    Platform::ADInterstitialAd* ad = Ad(interstitial);
    // -1 separates a wrapper without a native ad from an ad that was never presented, which gives
    // 0.
    return ad != nullptr ? ad->presentations : -1;
}

MonoString* Probe_Pauses() { return CreateScriptingStringOrEmpty(s_Host->pauses.c_str()); }
int Probe_GameViewSubviewCount() { return int(s_Host->gameView.GetSubviews().size()); }
// True even for a handle without a native ad, as made when the framework is unavailable; only an
// empty m_Ptr gives false.
MonoBoolean Probe_HasNativeObject(MonoObject* wrapper) { return HandleOf<void>(wrapper) != nullptr; }

void Probe_Rotate(int orientation)
{
    // Set before the notifications, because the observer asks for the orientation while handling
    // the second one.
    s_Host->orientation = orientation;
    // The order matters: the first makes observers remember and hide their banners, the second
    // lays them out and shows them again.
    Platform::NotificationCenter::Default().Post(kKestoViewWillRotate);
    Platform::NotificationCenter::Default().Post(kKestoViewDidRotate);
}

// Calls the wrapper's private Destroy from another attached thread, as the finalizer does.
void Probe_DestroyOnWorker(MonoObject* wrapper)
{
    // Mono finds methods by name whatever their access level, so a private one can be invoked; 0
    // is the parameter count.
    MonoMethod* destroy = mono_class_get_method_from_name(mono_object_get_class(wrapper), "Destroy", 0);
    MonoDomain* domain = mono_object_get_domain(wrapper);
    // Pinned, so the wrapper is neither collected nor moved while the worker fetches it through
    // the handle.
    uint32_t pin = mono_gchandle_new(wrapper, true);
    std::thread worker([&] {
        // A thread has to be attached to the runtime before it runs managed code, and is detached
        // again before it ends.
        AttachScriptingThread(domain);
        MonoObject* exception = nullptr;
        mono_runtime_invoke(destroy, mono_gchandle_get_target(pin), nullptr, &exception);
        DetachScriptingThread();
    });
    // Joined before the handle is freed and before this function returns, because the worker
    // captures the locals by reference.
    worker.join();
    mono_gchandle_free(pin);
}

// Read after Probe_DestroyOnWorker this shows the ad still waiting; after Probe_RunMainLoop it
// should be back to 0.
int Probe_QueuedDestructions() { return GetQueuedAdDestructionCount(); }
void Probe_RunMainLoop() { Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0.0, false); }

bool RegisterProbe()
{
    // Must match the full name of the managed probe class, since each entry below is appended to
    // it.
    const char* const prefix = "KestoEngineTests.AdPlatformProbe::";
    struct { const char* name; const void* function; } calls[] = {
        {"Reset", (const void*)&Probe_Reset},
        {"ReceiveBannerAd", (const void*)&Probe_ReceiveBannerAd},
        {"FailBannerAd", (const void*)&Probe_FailBannerAd},
        {"BeginBannerAction", (const void*)&Probe_BeginBannerAction},
        {"LoadInterstitial", (const void*)&Probe_LoadInterstitial},
        {"UnloadInterstitial", (const void*)&Probe_UnloadInterstitial},
        {"FailInterstitial", (const void*)&Probe_FailInterstitial},
        {"BeginInterstitialAction", (const void*)&Probe_BeginInterstitialAction},
        {"Presentations", (const void*)&Probe_Presentations},
        {"Pauses", (const void*)&Probe_Pauses},
        {"GameViewSubviewCount", (const void*)&Probe_GameViewSubviewCount},
        {"HasNativeObject", (const void*)&Probe_HasNativeObject},
        {"Rotate", (const void*)&Probe_Rotate},
        {"DestroyOnWorker", (const void*)&Probe_DestroyOnWorker},
        {"QueuedDestructions", (const void*)&Probe_QueuedDestructions},
        {"RunMainLoop", (const void*)&Probe_RunMainLoop},
    };
    bool ok = true;
    // Goes on after a failure, so all calls are attempted and the result tells whether every one
    // succeeded.
    for (const auto& call : calls)
        ok = RegisterInternalCall((std::string(prefix) + call.name).c_str(), call.function) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddAdBannerBindingsRegistration(), AddInternalCallRegistration(RegisterProbe), true);
} // namespace

// The managed test classes that use the probe above.
KESTO_MANAGED_TEST_CLASS(ADBannerViewTests)
KESTO_MANAGED_TEST_CLASS(ADInterstitialAdTests)

TEST(AdServices, BannersJoinTheShellGameViewOnTheirFirstAd)
{
    InstallAdServices();
    Platform::SetAdFrameworkAvailable(true);
    Platform::View* gameView = GetShellGameView();
    AdBannerHandle* banner = CreateBanner();
    // The banner is still hidden at this point; joining the game view depends on the ad arriving,
    // not on ShowBanner.
    banner->bannerView->ReceiveAd();
    EXPECT_EQ(gameView, banner->bannerView->GetSuperview());
    // Kept only to compare addresses, as DestroyBanner frees the view; it must not be dereferenced
    // afterwards.
    Platform::View* bannerView = banner->bannerView.get();
    DestroyBanner(banner);
    // Checks that destruction also took the banner out of the shell's view, which outlives it.
    for (Platform::View* subview : gameView->GetSubviews())
        EXPECT_NE(bannerView, subview);
    // Clears the shell's hooks so that they do not carry over into later tests.
    ResetAdHostServices();
}
