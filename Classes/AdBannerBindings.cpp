/*
 * Exposes the ad handles to the two managed ad classes as internal calls. Each call reads the
 * native handle from the wrapper's m_Ptr field, forwards to the matching handle function and
 * converts the result to a managed type. InitWrapper fills that field and Destroy empties it, and
 * in between the wrapper is the handle's only owner. InstallAdServices ties the ads to the shell
 * and queues the registration, which has to happen before the runtime starts.
 */
#include "Classes/AdBannerBindings.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Classes/KestoViewController.h"

#include <atomic>
#include <vector>
#include "Classes/AdBanner.h"
#include "Classes/DisplayServices.h"
#include "Classes/KestoView.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"

namespace
{
// Crosses to and from managed code by pointer and by value, so it must keep the layout of the
// managed type: two floats, x first.
struct AdVector2 { float x, y; };

// Raised on the finalizing thread and lowered on the main one, hence atomic.
std::atomic<int> s_QueuedDestructions{ 0 };

MonoClassField* HandleField(MonoObject* self)
{
    // Looked up by name on each call; a null wrapper gives a null field, which the two accessors
    // below treat as no handle.
    return self != nullptr ? mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr") : nullptr;
}

template<class T>
T* GetHandle(MonoObject* self)
{
    // Stays null when there is no field to read. The cast below is unchecked, so T has to be the
    // type that InitWrapper stored for this class.
    void* value = nullptr;
    if (MonoClassField* field = HandleField(self))
        mono_field_get_value(self, field, &value);
    return static_cast<T*>(value);
}

void SetHandle(MonoObject* self, void* handle)
{
    // The field holds a plain pointer value, so Mono is given the address of the variable to copy
    // from.
    if (MonoClassField* field = HandleField(self))
        mono_field_set_value(self, field, &handle);
}

AdBannerHandle* Banner(MonoObject* self) { return GetHandle<AdBannerHandle>(self); }
AdInterstitialHandle* Interstitial(MonoObject* self) { return GetHandle<AdInterstitialHandle>(self); }

// Takes the native ad out of the wrapper first, so a second call finds nothing. The finalizer
// calls this on the collector's thread, where views and observers must not be touched: the ad
// then goes to the main run loop.
template<class T>
void DestroyWrapped(MonoObject* self, void (*destroy)(T*))
{
    T* handle = GetHandle<T>(self);
    if (handle == nullptr)
        return;
    SetHandle(self, nullptr);
    if (Thread::CurrentThreadIsMainThread())
    {
        destroy(handle);
        return;
    }
    // Counted before queueing, so the main loop cannot lower the count ahead of this line.
    s_QueuedDestructions.fetch_add(1);
    // Captures the handle and the function but not the wrapper, which may have been collected by
    // the time this runs.
    Platform::RunLoop::Main().PerformOnMainThread([handle, destroy] {
        destroy(handle);
        s_QueuedDestructions.fetch_sub(1);
    });
}

// Gives scripts null for no error, and also when the managed class cannot be found or the object
// cannot be made.
MonoObject* NewADError(const AdErrorRecord* error)
{
    if (error == nullptr)
        return nullptr;
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("ADError") : nullptr;
    if (klass == nullptr)
        return nullptr;
    // Made without running a constructor; the fields are set by name.
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (object == nullptr)
        return nullptr;
    int code = error->code;
    // Value fields are set from the address of the value, whereas the string fields below take the
    // object reference itself. A field that is not found is skipped.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, "m_Code"))
        mono_field_set_value(object, field, &code);
    if (MonoClassField* field = mono_class_get_field_from_name(klass, "m_Description"))
        mono_field_set_value(object, field, CreateScriptingStringOrEmpty(error->description.c_str()));
    if (MonoClassField* field = mono_class_get_field_from_name(klass, "m_Reason"))
        mono_field_set_value(object, field, CreateScriptingStringOrEmpty(error->reason.c_str()));
    return object;
}

// ADBannerView

void ADBannerView_Show(MonoObject* self) { ShowBanner(Banner(self)); }
void ADBannerView_Hide(MonoObject* self) { HideBanner(Banner(self)); }

MonoArray* ADBannerView_get_requiredSizeIdentifiers(MonoObject* self)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("ADSizeIdentifier") : nullptr;
    if (klass == nullptr)
        return nullptr;
    const std::vector<int> codes = GetRequiredSizeIdentifiers(Banner(self));
    // The elements are written as int32_t, so the managed ADSizeIdentifier must be four bytes
    // wide.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, codes.size());
    // The null test in the condition lets a failed allocation fall through and return null.
    for (size_t i = 0; array != nullptr && i < codes.size(); ++i)
        mono_array_set(array, int32_t, i, codes[i]);
    return array;
}

void ADBannerView_set_requiredSizeIdentifiers(MonoObject* self, MonoArray* identifiers)
{
    std::vector<int> codes;
    // A null array counts as empty, which clears the banner's required sizes.
    const uintptr_t count = identifiers != nullptr ? mono_array_length(identifiers) : 0;
    for (uintptr_t i = 0; i < count; ++i)
        codes.push_back(mono_array_get(identifiers, int32_t, i));
    SetRequiredSizeIdentifiers(Banner(self), codes);
}

int ADBannerView_get_currentSizeIdentifier(MonoObject* self) { return GetBannerSizeIdentifier(Banner(self)); }
void ADBannerView_set_currentSizeIdentifier(MonoObject* self, int code) { SetBannerSizeIdentifier(Banner(self), code); }
MonoBoolean ADBannerView_get_autoSize(MonoObject* self) { return GetBannerAutoSize(Banner(self)); }
void ADBannerView_set_autoSize(MonoObject* self, MonoBoolean autoSize) { SetBannerAutoSize(Banner(self), autoSize != 0); }

void ADBannerView_INTERNAL_get_position(MonoObject* self, AdVector2* value)
{
    // Needs no initial values, because GetBannerPosition zeroes both before it looks at the
    // handle.
    float x, y;
    GetBannerPosition(Banner(self), x, y);
    if (value != nullptr)
        *value = AdVector2 { x, y };
}

void ADBannerView_INTERNAL_set_position(MonoObject* self, const AdVector2* value)
{
    if (value != nullptr)
        SetBannerPosition(Banner(self), value->x, value->y);
}

int ADBannerView_get_autoPosition(MonoObject* self) { return GetBannerAutoPosition(Banner(self)); }
void ADBannerView_set_autoPosition(MonoObject* self, int position) { SetBannerAutoPosition(Banner(self), position); }

AdVector2 ADBannerView_GetSizeFromSizeIdentifier(int code)
{
    // Comes back as 0 by 0 for an unknown code or without the framework, because the call below
    // clears both fields first.
    AdVector2 size;
    GetSizeFromSizeIdentifier(code, size.x, size.y);
    return size;
}

MonoBoolean ADBannerView_get_visible(MonoObject* self) { return IsBannerVisible(Banner(self)); }
MonoBoolean ADBannerView_get_loaded(MonoObject* self) { return IsBannerLoaded(Banner(self)); }
MonoBoolean ADBannerView_get_actionInProgress(MonoObject* self) { return IsBannerActionInProgress(Banner(self)); }
void ADBannerView_CancelAction(MonoObject* self) { CancelBannerAction(Banner(self)); }
MonoObject* ADBannerView_get_error(MonoObject* self) { return NewADError(GetBannerError(Banner(self))); }
void ADBannerView_Destroy(MonoObject* self) { DestroyWrapped<AdBannerHandle>(self, &DestroyBanner); }

void ADBannerView_InitWrapper(MonoObject* self)
{
    // A wrapper that already has a banner keeps it; creating another would overwrite the pointer
    // and leak the first.
    if (Banner(self) == nullptr)
        SetHandle(self, CreateBanner());
}

// ADInterstitialAd

MonoBoolean ADInterstitialAd_get_loaded(MonoObject* self) { return IsInterstitialLoaded(Interstitial(self)); }
MonoBoolean ADInterstitialAd_get_actionInProgress(MonoObject* self) { return IsInterstitialActionInProgress(Interstitial(self)); }
void ADInterstitialAd_CancelAction(MonoObject* self) { CancelInterstitialAction(Interstitial(self)); }
MonoBoolean ADInterstitialAd_Present(MonoObject* self) { return PresentInterstitial(Interstitial(self)); }
MonoBoolean ADInterstitialAd_get_visible(MonoObject* self) { return IsInterstitialVisible(Interstitial(self)); }
MonoObject* ADInterstitialAd_get_error(MonoObject* self) { return NewADError(GetInterstitialError(Interstitial(self))); }
void ADInterstitialAd_Destroy(MonoObject* self) { DestroyWrapped<AdInterstitialHandle>(self, &DestroyInterstitial); }

void ADInterstitialAd_InitWrapper(MonoObject* self)
{
    if (Interstitial(self) == nullptr)
        SetHandle(self, CreateInterstitial());
}

struct Binding { const char* name; const void* function; };

// Builds the managed name and the function from one word: Show becomes
// "KestoEngine.ADBannerView::Show" and ADBannerView_Show. Renaming a function therefore changes
// the name scripts are bound to.
#define KESTO_BANNER(name) { "KestoEngine.ADBannerView::" #name, (const void*)&ADBannerView_##name }
#define KESTO_INTERSTITIAL(name) { "KestoEngine.ADInterstitialAd::" #name, (const void*)&ADInterstitialAd_##name }

// A function must be listed here to be registered, and its signature has to match the managed
// declaration, since the cast to const void* hides any mismatch from the compiler.
const Binding kBindings[] = {
    KESTO_BANNER(Show), KESTO_BANNER(Hide),
    KESTO_BANNER(get_requiredSizeIdentifiers), KESTO_BANNER(set_requiredSizeIdentifiers),
    KESTO_BANNER(get_currentSizeIdentifier), KESTO_BANNER(set_currentSizeIdentifier),
    KESTO_BANNER(get_autoSize), KESTO_BANNER(set_autoSize),
    KESTO_BANNER(INTERNAL_get_position), KESTO_BANNER(INTERNAL_set_position),
    KESTO_BANNER(get_autoPosition), KESTO_BANNER(set_autoPosition),
    KESTO_BANNER(GetSizeFromSizeIdentifier),
    KESTO_BANNER(get_visible), KESTO_BANNER(get_loaded), KESTO_BANNER(get_actionInProgress),
    KESTO_BANNER(CancelAction), KESTO_BANNER(get_error), KESTO_BANNER(Destroy), KESTO_BANNER(InitWrapper),

    KESTO_INTERSTITIAL(get_loaded), KESTO_INTERSTITIAL(get_actionInProgress), KESTO_INTERSTITIAL(CancelAction),
    KESTO_INTERSTITIAL(Present), KESTO_INTERSTITIAL(get_visible), KESTO_INTERSTITIAL(get_error),
    KESTO_INTERSTITIAL(Destroy), KESTO_INTERSTITIAL(InitWrapper),
};

#undef KESTO_BANNER
#undef KESTO_INTERSTITIAL
} // namespace

bool RegisterAdBannerBindings()
{
    bool ok = true;
    // Each registration is called before ok is tested, so one failure does not stop the rest but
    // still makes the result false.
    for (const Binding& binding : kBindings)
        ok = RegisterInternalCall(binding.name, binding.function) && ok;
    return ok;
}

void AddAdBannerBindingsRegistration()
{
    // Kept for the whole process, so both the shell's start-up and another caller may ask for the
    // registration.
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterAdBannerBindings);
    s_Added = true;
}

void InstallAdServices()
{
    // statusBarFrame stays null and SetAdHostServices passes over it, so with no such hook
    // installed a banner placed at the top sits at y 0.
    AdHostServices host {};
    host.screenOrientation = [] {
        ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
        // Without a screen manager the answer is 1, portrait, the same as with no hook at all.
        return screen != nullptr ? screen->GetScreenOrientation() : 1;
    };
    host.screenHeight = [] {
        ScreenManagerIPhone* screen = GetScreenManagerIPhonePtr();
        return screen != nullptr ? screen->GetHeight() : 0;
    };
    host.screenScale = [] { return Platform::GetMainScreen().scale; };
    host.gameView = []() -> Platform::View* { return GetShellGameView(); };
    host.rootViewController = []() -> Platform::ViewController* { return &GetShellRootViewController(); };
    host.pausePlayer = PausePlayer;
    SetAdHostServices(host);
    AddAdBannerBindingsRegistration();
}

// The count drops only after destroy has returned, so 0 means that no queued ad is still waiting
// or being torn down.
int GetQueuedAdDestructionCount()
{
    return s_QueuedDestructions.load();
}
