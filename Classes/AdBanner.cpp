/*
 * Drives banner and interstitial ads behind plain handles, with the screen, view and pause
 * services taken from the one s_Host table. A banner starts hidden and outside any view, joins the
 * game view when an ad loads, and is hidden and laid out again by its observer around a rotation.
 * The auto size and auto position setters reuse that path by posting the did-rotate notification.
 * Interstitials pause the player when presented and resume it when the ad unloads. Handles made
 * without the ad framework hold no native ad, and calls that need one do nothing or return an
 * empty answer.
 */
#include "Classes/AdBanner.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Classes/KestoViewController.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/iPhone/EngineEntry.h"

using namespace Platform;

namespace
{
    AdHostServices s_Host = {};

    void Pause(bool pause)
    {
        if (s_Host.pausePlayer != nullptr)
            s_Host.pausePlayer(pause);
        else
            PausePlayer(pause);
    }
    int Orientation() { return s_Host.screenOrientation != nullptr ? s_Host.screenOrientation() : 1; }
    // Looks at the hidden flag alone, so a banner shown before its first ad counts as visible
    // although it has no superview yet.
    bool BannerVisible(const AdBannerHandle* handle) { return handle != nullptr && handle->bannerView && !handle->bannerView->hidden; }
}

void SetAdHostServices(const AdHostServices& services)
{
// Merges entry by entry, so a caller can replace one hook and leave the others. A new hook needs a
// line here, or it is never installed, and one in ListAdHostServicesAtDefault.
#define KESTO_TAKE(name) if (services.name != nullptr) s_Host.name = services.name;
    KESTO_TAKE(screenOrientation)
    KESTO_TAKE(screenHeight)
    KESTO_TAKE(screenScale)
    KESTO_TAKE(statusBarFrame)
    KESTO_TAKE(gameView)
    KESTO_TAKE(rootViewController)
    KESTO_TAKE(pausePlayer)
#undef KESTO_TAKE
}

// The only way back to null for a hook, since SetAdHostServices skips null entries.
void ResetAdHostServices() { s_Host = AdHostServices {}; }

namespace
{
    void ListAdHostServicesAtDefault(dynamic_array<const char*>& out)
    {
        // Value-initialised, so every entry is null, the same state that ResetAdHostServices
        // restores.
        const AdHostServices defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, screenOrientation);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, screenHeight);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, screenScale);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, statusBarFrame);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, gameView);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, rootViewController);
        KESTO_HOOK_AT_DEFAULT(out, s_Host, defaults, pausePlayer);
    }
    KESTO_REGISTER_HOOK_TABLE(AdHostServices, ListAdHostServicesAtDefault);
}

int AdSizeCodeFromIdentifier(const std::string& identifier)
{
    if (identifier == kADBannerContentSizeIdentifierPortrait)
        return 1;
    if (identifier == kADBannerContentSizeIdentifierLandscape)
        return 2;
    return 0;
}

const char* AdSizeIdentifierFromCode(int code)
{
    return code == 1 ? kADBannerContentSizeIdentifierPortrait : (code == 2 ? kADBannerContentSizeIdentifierLandscape : nullptr);
}

void iPhoneADBannerViewDelegate::bannerViewDidLoadAd(ADBannerView* banner)
{
    resetError();
    // Only a banner without a superview is added, so later ads leave the view order alone. Without
    // a game view the banner stays detached and the next ad tries again.
    if (banner->GetSuperview() == nullptr && s_Host.gameView != nullptr)
        if (View* view = s_Host.gameView())
            view->AddSubview(banner);
}

bool iPhoneADBannerViewDelegate::bannerViewActionShouldBegin(ADBannerView*, bool willLeaveApplication)
{
    // An action that leaves the application does not pause the player here; the finish callback
    // asks for a resume in both cases.
    if (!willLeaveApplication)
        Pause(true);
    return true;
}

void iPhoneADBannerViewDelegate::bannerViewActionDidFinish(ADBannerView*)
{
    Pause(false);
}

void iPhoneADInterstitialAdDelegate::interstitialAdDidUnload(ADInterstitialAd*)
{
    // Ends the pause that PresentInterstitial began.
    Pause(false);
}

ADBannerViewObserver::ADBannerViewObserver(AdBannerHandle* handle)
    : visible(BannerVisible(handle)), m_Handle(handle)
{
    // The observer's own address is the key for both registrations, which lets the destructor drop
    // them with one call.
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kKestoViewWillRotate, nullptr, [this](const Notification&) { orientationWillChange(); });
    center.AddObserver(this, kKestoViewDidRotate, nullptr, [this](const Notification&) { orientationDidChange(); });
}

ADBannerViewObserver::~ADBannerViewObserver()
{
    // The registered lambdas capture this, so they have to be gone before the object is.
    NotificationCenter::Default().RemoveObserver(this);
}

void ADBannerViewObserver::orientationWillChange()
{
    // Remembered before hiding, because afterwards the flag would read hidden for every banner.
    // The view is used unchecked: CreateBanner makes an observer only once the view exists, and
    // DestroyBanner drops the observer first.
    visible = BannerVisible(m_Handle);
    m_Handle->bannerView->hidden = true;
}

// Also runs when auto size or auto position is set, because those setters post the same
// notification.
void ADBannerViewObserver::orientationDidChange()
{
    const int orientation = Orientation();
    // Size comes first, because the bottom position below is worked out from the size chosen here.
    // Orientations 3 and 4 take the landscape code, all others portrait.
    if (m_Handle->autoSize)
        SetBannerSizeIdentifier(m_Handle, orientation == 3 || orientation == 4 ? 2 : 1);
    if (m_Handle->autoPosition != 0)
    {
        float x = 0.0f, y = 0.0f;
        if (m_Handle->autoPosition == 2)
        {
            float w, h;
            GetSizeFromSizeIdentifier(GetBannerSizeIdentifier(m_Handle), w, h);
            const float scale = s_Host.screenScale != nullptr ? s_Host.screenScale() : 1.0f;
            const int height = s_Host.screenHeight != nullptr ? s_Host.screenHeight() : 0;
            // Screen height divided by scale, cut to a whole number, less the banner's height: 960
            // at scale 2 gives 480, so a banner 50 high lands at y 430. A scale of zero or less
            // counts as 1, which avoids a division by zero.
            y = (float)(int)(height / (scale > 0.0f ? scale : 1.0f)) - h;
        }
        else
        {
            // Any nonzero setting other than 2 is placed at the top, just below the status bar.
            float w = 0.0f, h = 0.0f;
            if (s_Host.statusBarFrame != nullptr)
                s_Host.statusBarFrame(w, h);
            // In orientations 3 and 4 the frame's width is taken as the bar's thickness, otherwise
            // its height.
            y = orientation == 3 || orientation == 4 ? w : h;
        }
        SetBannerPosition(m_Handle, x, y);
    }
    // A banner that was hidden before the turn is not brought up by it.
    if (visible)
        m_Handle->bannerView->hidden = false;
}

AdBannerHandle* CreateBanner()
{
    AdBannerHandle* handle = new AdBannerHandle();
    // The handle is returned even without the framework, just empty, so callers get a non-null
    // handle either way.
    if (!IsAdFrameworkAvailable())
        return handle;
    handle->bannerView.reset(new ADBannerView());
    // Hidden before the observer is made, so the observer starts with visible false.
    handle->bannerView->hidden = true;
    handle->delegate.reset(new iPhoneADBannerViewDelegate());
    handle->bannerView->delegate = handle->delegate.get();
    // Made last, because its constructor reads the view through the handle.
    handle->observer.reset(new ADBannerViewObserver(handle));
    return handle;
}

void DestroyBanner(AdBannerHandle* handle)
{
    if (handle == nullptr)
        return;
    if (handle->bannerView)
    {
        // The view holds a bare pointer to the delegate, so it is cleared before the delegate is
        // freed.
        handle->bannerView->delegate = nullptr;
        handle->delegate.reset();
        // The observer goes before the view, which its callbacks use without a check.
        handle->observer.reset();
        // Taken out of the game view before it is freed, so no subview list keeps a dead pointer.
        handle->bannerView->RemoveFromSuperview();
        handle->bannerView.reset();
    }
    delete handle;
}

void ShowBanner(AdBannerHandle* handle) { if (handle != nullptr && handle->bannerView) handle->bannerView->hidden = false; }
void HideBanner(AdBannerHandle* handle) { if (handle != nullptr && handle->bannerView) handle->bannerView->hidden = true; }
bool IsBannerVisible(const AdBannerHandle* handle) { return BannerVisible(handle); }
bool IsBannerLoaded(const AdBannerHandle* handle) { return handle != nullptr && handle->bannerView && handle->bannerView->bannerLoaded; }
bool IsBannerActionInProgress(const AdBannerHandle* handle) { return handle != nullptr && handle->bannerView && handle->bannerView->actionInProgress; }
void CancelBannerAction(AdBannerHandle* handle) { if (handle != nullptr && handle->bannerView) handle->bannerView->CancelBannerViewAction(); }

int GetBannerSizeIdentifier(const AdBannerHandle* handle)
{
    return handle != nullptr && handle->bannerView ? AdSizeCodeFromIdentifier(handle->bannerView->currentContentSizeIdentifier) : 0;
}

void SetBannerSizeIdentifier(AdBannerHandle* handle, int code)
{
    if (handle == nullptr || !handle->bannerView)
        return;
    const char* identifier = AdSizeIdentifierFromCode(code);
    // A null pointer must not be assigned to a string, so codes other than 1 and 2 store an empty
    // identifier.
    handle->bannerView->currentContentSizeIdentifier = identifier != nullptr ? identifier : "";
}

std::vector<int> GetRequiredSizeIdentifiers(const AdBannerHandle* handle)
{
    // Identifiers without a code are left out, so the result never contains 0 and can be shorter
    // than the view's own list.
    std::vector<int> codes;
    if (handle != nullptr && handle->bannerView)
        for (const std::string& identifier : handle->bannerView->requiredContentSizeIdentifiers)
            if (int code = AdSizeCodeFromIdentifier(identifier))
                codes.push_back(code);
    return codes;
}

void SetRequiredSizeIdentifiers(AdBannerHandle* handle, const std::vector<int>& codes)
{
    if (handle == nullptr || !handle->bannerView)
        return;
    // A set, so duplicates collapse, and unknown codes are dropped: 1, 1, 5, 2 leaves two
    // identifiers.
    std::set<std::string> identifiers;
    for (int code : codes)
        if (const char* identifier = AdSizeIdentifierFromCode(code))
            identifiers.insert(identifier);
    handle->bannerView->requiredContentSizeIdentifiers = identifiers;
}

void GetSizeFromSizeIdentifier(int code, float& width, float& height)
{
    // Zeroed before any check, so callers may pass uninitialised variables and get 0 by 0 for an
    // unknown code or a missing framework.
    width = height = 0.0f;
    const char* identifier = AdSizeIdentifierFromCode(code);
    if (identifier != nullptr && IsAdFrameworkAvailable())
        SizeFromBannerContentSizeIdentifier(identifier, width, height);
}

void GetBannerPosition(const AdBannerHandle* handle, float& x, float& y)
{
    x = y = 0.0f;
    if (handle != nullptr && handle->bannerView)
    {
        x = handle->bannerView->GetBounds().x;
        y = handle->bannerView->GetBounds().y;
    }
}

void SetBannerPosition(AdBannerHandle* handle, float x, float y)
{
    if (handle == nullptr || !handle->bannerView)
        return;
    // The current frame is read first so that the width and height survive the move.
    ViewRect frame = handle->bannerView->GetBounds();
    frame.x = x;
    frame.y = y;
    handle->bannerView->SetBounds(frame);
}

bool GetBannerAutoSize(const AdBannerHandle* handle) { return handle != nullptr && handle->autoSize; }
int GetBannerAutoPosition(const AdBannerHandle* handle) { return handle != nullptr ? handle->autoPosition : 0; }

void SetBannerAutoSize(AdBannerHandle* handle, bool autoSize)
{
    if (handle == nullptr)
        return;
    handle->autoSize = autoSize;
    // Applies the setting at once through orientationDidChange. The post names no banner, so every
    // live banner's observer lays itself out again.
    NotificationCenter::Default().Post(kKestoViewDidRotate);
}

void SetBannerAutoPosition(AdBannerHandle* handle, int position)
{
    if (handle == nullptr)
        return;
    // Setting 0 leaves the banner where it was last placed, since the observer then skips
    // positioning.
    handle->autoPosition = position;
    NotificationCenter::Default().Post(kKestoViewDidRotate);
}

// The record belongs to the delegate: the pointer dies with the next load, the next error or the
// handle. Null means no error since the last load, or no native ad.
const AdErrorRecord* GetBannerError(const AdBannerHandle* handle)
{
    return handle != nullptr && handle->delegate ? handle->delegate->error() : nullptr;
}

AdInterstitialHandle* CreateInterstitial()
{
    AdInterstitialHandle* handle = new AdInterstitialHandle();
    if (IsAdFrameworkAvailable())
    {
        handle->ad.reset(new ADInterstitialAd());
        handle->delegate.reset(new iPhoneADInterstitialAdDelegate());
        handle->ad->delegate = handle->delegate.get();
    }
    return handle;
}

void DestroyInterstitial(AdInterstitialHandle* handle)
{
    if (handle == nullptr)
        return;
    // As with banners, the ad must not keep a pointer to a delegate that is about to be freed.
    if (handle->ad)
        handle->ad->delegate = nullptr;
    handle->delegate.reset();
    handle->ad.reset();
    delete handle;
}

bool IsInterstitialLoaded(const AdInterstitialHandle* handle) { return handle != nullptr && handle->ad && handle->ad->loaded; }
bool IsInterstitialActionInProgress(const AdInterstitialHandle* handle) { return handle != nullptr && handle->ad && handle->ad->actionInProgress; }
void CancelInterstitialAction(AdInterstitialHandle* handle) { if (handle != nullptr && handle->ad) handle->ad->CancelAction(); }

bool PresentInterstitial(AdInterstitialHandle* handle)
{
    if (handle == nullptr || !handle->ad || !handle->ad->loaded)
        return false;
    // A repeated call while the ad is still loaded reports success without pausing or presenting
    // twice.
    if (handle->presented)
        return true;
    Pause(true);
    handle->ad->PresentFromViewController(s_Host.rootViewController != nullptr ? s_Host.rootViewController() : nullptr);
    handle->presented = true;
    return true;
}

bool IsInterstitialVisible(const AdInterstitialHandle* handle)
{
    // Both are needed: presented alone would still say visible after the ad is no longer loaded.
    return IsInterstitialLoaded(handle) && handle->presented;
}

const AdErrorRecord* GetInterstitialError(const AdInterstitialHandle* handle)
{
    return handle != nullptr && handle->delegate ? handle->delegate->error() : nullptr;
}
