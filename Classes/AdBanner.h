/*
 * Declares a handle-based interface over the platform's banner and interstitial ads. The create
 * functions return a handle the caller owns and passes once to the matching destroy function; the
 * others accept null. Each handle owns its native ad and the delegate that records errors for it,
 * and a banner also owns an observer that reacts to rotation. All ads share the one set of host
 * hooks, which should be installed before ads are shown or laid out.
 */
#pragma once

#include "Platform/Shell/AdPlatform.h"
#include <memory>
#include <string>
#include <vector>

// Size identifier codes shared with scripts: 0 none, 1 portrait, 2 landscape.
int AdSizeCodeFromIdentifier(const std::string& identifier);
const char* AdSizeIdentifierFromCode(int code);  // null for other codes

// Filled by position in AdErrorKeeper::store, so the field order matters: swapping the two strings
// would still compile and exchange their texts.
struct AdErrorRecord { int code; std::string description; std::string reason; };

// The error record both ad delegates keep; a successful load clears it.
class AdErrorKeeper
{
public:
    void resetError() { m_Error.reset(); }
    // Null when nothing is stored. The keeper owns the record, so a caller must not hold the
    // pointer across a later store or reset.
    const AdErrorRecord* error() const { return m_Error.get(); }
    void store(const Platform::AdError& error)
    {
        // Replaces any earlier record, so only the latest error is kept; the texts are copied.
        m_Error.reset(new AdErrorRecord { error.code, error.localizedDescription, error.localizedFailureReason });
    }

private:
    std::unique_ptr<AdErrorRecord> m_Error;
};

class iPhoneADBannerViewDelegate : public Platform::ADBannerViewDelegateBase, public AdErrorKeeper
{
public:
    void bannerViewDidLoadAd(Platform::ADBannerView* banner) override;
    // A failure is only recorded; the banner's visibility and superview stay as they are.
    void didFailToReceiveAdWithError(Platform::ADBannerView*, const Platform::AdError& error) override { store(error); }
    bool bannerViewActionShouldBegin(Platform::ADBannerView* banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(Platform::ADBannerView* banner) override;
};

class iPhoneADInterstitialAdDelegate : public Platform::ADInterstitialAdDelegateBase, public AdErrorKeeper
{
public:
    void interstitialAdDidLoad(Platform::ADInterstitialAd*) override { resetError(); }
    void interstitialAdDidUnload(Platform::ADInterstitialAd* ad) override;
    void didFailWithError(Platform::ADInterstitialAd*, const Platform::AdError& error) override { store(error); }
    // No pause here: PresentInterstitial has already paused the player and interstitialAdDidUnload
    // resumes it, so the action callbacks have nothing to switch.
    bool interstitialAdActionShouldBegin(Platform::ADInterstitialAd*, bool) override { return true; }
    void interstitialAdActionDidFinish(Platform::ADInterstitialAd*) override {}
};

struct AdBannerHandle;

// Hides the banner while the view rotates and lays it out afterwards.
class ADBannerViewObserver
{
public:
    // Subscribes with callbacks that capture this, so the object must stay at one address; the
    // handle's unique_ptr sees to that.
    explicit ADBannerViewObserver(AdBannerHandle* handle);
    ~ADBannerViewObserver();
    void orientationWillChange();
    void orientationDidChange();
    // Whether the banner was showing when it was made or when the last rotation began, not its
    // present state.
    bool visible = false;

private:
    // Not owned. The handle owns this observer and therefore outlives it.
    AdBannerHandle* m_Handle;
};

struct AdBannerHandle
{
    // Empty when the framework was unavailable at creation; observer and delegate are then empty
    // too.
    std::unique_ptr<Platform::ADBannerView> bannerView;
    std::unique_ptr<ADBannerViewObserver> observer;
    // Read on each did-rotate notification; the size itself lives in the view.
    bool autoSize = false;
    int autoPosition = 0;  // 0 none, 1 top, 2 bottom
    // The view points at this object without owning it, so the view's pointer has to be cleared
    // first.
    std::unique_ptr<iPhoneADBannerViewDelegate> delegate;
};

struct AdInterstitialHandle
{
    std::unique_ptr<Platform::ADInterstitialAd> ad;
    std::unique_ptr<iPhoneADInterstitialAdDelegate> delegate;
    // Set by the first successful PresentInterstitial, which then makes repeated calls return
    // early.
    bool presented = false;
};

AdBannerHandle* CreateBanner();
void DestroyBanner(AdBannerHandle* handle);
void ShowBanner(AdBannerHandle* handle);
void HideBanner(AdBannerHandle* handle);
bool IsBannerVisible(const AdBannerHandle* handle);
bool IsBannerLoaded(const AdBannerHandle* handle);
bool IsBannerActionInProgress(const AdBannerHandle* handle);
void CancelBannerAction(AdBannerHandle* handle);
int GetBannerSizeIdentifier(const AdBannerHandle* handle);
void SetBannerSizeIdentifier(AdBannerHandle* handle, int code);
std::vector<int> GetRequiredSizeIdentifiers(const AdBannerHandle* handle);
// Replaces the whole set rather than adding to it.
void SetRequiredSizeIdentifiers(AdBannerHandle* handle, const std::vector<int>& codes);
void GetSizeFromSizeIdentifier(int code, float& width, float& height);
void GetBannerPosition(const AdBannerHandle* handle, float& x, float& y);
void SetBannerPosition(AdBannerHandle* handle, float x, float y);
bool GetBannerAutoSize(const AdBannerHandle* handle);
void SetBannerAutoSize(AdBannerHandle* handle, bool autoSize);
int GetBannerAutoPosition(const AdBannerHandle* handle);
void SetBannerAutoPosition(AdBannerHandle* handle, int position);
const AdErrorRecord* GetBannerError(const AdBannerHandle* handle);

AdInterstitialHandle* CreateInterstitial();
void DestroyInterstitial(AdInterstitialHandle* handle);
bool IsInterstitialLoaded(const AdInterstitialHandle* handle);
bool IsInterstitialActionInProgress(const AdInterstitialHandle* handle);
void CancelInterstitialAction(AdInterstitialHandle* handle);
bool PresentInterstitial(AdInterstitialHandle* handle);
bool IsInterstitialVisible(const AdInterstitialHandle* handle);
const AdErrorRecord* GetInterstitialError(const AdInterstitialHandle* handle);

// What the ads need of the shell; null entries answer portrait, 0, scale 1, a zero status bar,
// no game view and no root controller.
struct AdHostServices
{
    // 3 and 4 are treated as landscape, anything else as portrait.
    int (*screenOrientation)();
    // Divided by screenScale to place a bottom banner, so both must describe the same screen.
    int (*screenHeight)();
    float (*screenScale)();
    void (*statusBarFrame)(float& width, float& height);
    Platform::View* (*gameView)();
    Platform::ViewController* (*rootViewController)();
    // Called with true to pause and false to resume. A null entry sends the request to the
    // engine's PausePlayer.
    void (*pausePlayer)(bool pause);
};
// Sets the entries given; null entries keep what is installed.
void SetAdHostServices(const AdHostServices& services);
void ResetAdHostServices();
