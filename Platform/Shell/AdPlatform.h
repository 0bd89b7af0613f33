/*
 * Declares banner and interstitial ad objects with public state, the delegate interfaces that hear
 * about changes, and a switch for whether the framework counts as available. Code under test sets
 * a delegate and reads the flags, while a test drives the simulation methods to produce the
 * events.
 */
#pragma once

#include "Platform/Shell/View.h"
#include <set>
#include <string>

// The platform's ad views as a small simulation: tests make ads arrive, fail and run actions.
namespace Platform
{
    extern const char* const kADBannerContentSizeIdentifierPortrait;
    extern const char* const kADBannerContentSizeIdentifierLandscape;
    bool IsAdFrameworkAvailable();
    void SetAdFrameworkAvailable(bool available);
    // (0, 0) for an unknown identifier.
    void SizeFromBannerContentSizeIdentifier(const std::string& identifier, float& width, float& height);

    struct AdError { int code = 0; std::string localizedDescription, localizedFailureReason; };

    class ADBannerView;
    class ADBannerViewDelegateBase
    {
    public:
        virtual ~ADBannerViewDelegateBase() {}
        virtual void bannerViewDidLoadAd(ADBannerView* banner) = 0;
        virtual void didFailToReceiveAdWithError(ADBannerView* banner, const AdError& error) = 0;
        // Returning false keeps the action from starting.
        virtual bool bannerViewActionShouldBegin(ADBannerView* banner, bool willLeaveApplication) = 0;
        virtual void bannerViewActionDidFinish(ADBannerView* banner) = 0;
    };

    class ADBannerView : public View
    {
    public:
        ADBannerView() : View(ViewRect()) {}
        bool hidden = false;
        bool bannerLoaded = false;
        bool actionInProgress = false;
        // The constant is initialised from a literal at compile time, so even a view created
        // during static initialisation gets a valid identifier.
        std::string currentContentSizeIdentifier = kADBannerContentSizeIdentifierPortrait;
        std::set<std::string> requiredContentSizeIdentifiers;
        // Not owned: the view never deletes it. It must outlive the view or be set back to null
        // before the next event.
        ADBannerViewDelegateBase* delegate = nullptr;
        void CancelBannerViewAction();

        // Simulation.
        void ReceiveAd();
        void FailToReceiveAd(const AdError& error);
        void BeginAction(bool willLeaveApplication);
        void FinishAction();
    };

    class ADInterstitialAd;
    class ADInterstitialAdDelegateBase
    {
    public:
        virtual ~ADInterstitialAdDelegateBase() {}
        virtual void interstitialAdDidLoad(ADInterstitialAd* ad) = 0;
        virtual void interstitialAdDidUnload(ADInterstitialAd* ad) = 0;
        // Reports an error only; the loaded flag keeps its value.
        virtual void didFailWithError(ADInterstitialAd* ad, const AdError& error) = 0;
        virtual bool interstitialAdActionShouldBegin(ADInterstitialAd* ad, bool willLeaveApplication) = 0;
        virtual void interstitialAdActionDidFinish(ADInterstitialAd* ad) = 0;
    };

    class ADInterstitialAd
    {
    public:
        bool loaded = false;
        bool actionInProgress = false;
        int presentations = 0;
        // Not owned, as with the banner's delegate.
        ADInterstitialAdDelegateBase* delegate = nullptr;
        // Clears the flag without a callback, unlike the banner's cancel, which goes through
        // FinishAction and informs the delegate.
        void CancelAction() { actionInProgress = false; }
        // Shows nothing and ignores the controller; the count lets a test see how often the ad was
        // presented.
        void PresentFromViewController(ViewController*) { ++presentations; }

        // Simulation.
        void Load();
        void Unload();
        void Fail(const AdError& error);
    };
}
