/*
 * Plays the part of an ad framework: each simulated event updates the view's or ad's flags and
 * then informs the delegate, if one is set. Flags change before the callback, so a delegate that
 * looks at the object sees the new state.
 */
#include "Platform/Shell/AdPlatform.h"

namespace Platform
{
    const char* const kADBannerContentSizeIdentifierPortrait = "ADBannerContentSizeIdentifierPortrait";
    const char* const kADBannerContentSizeIdentifierLandscape = "ADBannerContentSizeIdentifierLandscape";

    namespace { bool s_Available = true; }
    bool IsAdFrameworkAvailable() { return s_Available; }
    void SetAdFrameworkAvailable(bool available) { s_Available = available; }

    void SizeFromBannerContentSizeIdentifier(const std::string& identifier, float& width, float& height)
    {
        // Zeroed first so that an unknown identifier leaves no stale size in the caller's
        // variables.
        width = height = 0.0f;
        if (identifier == kADBannerContentSizeIdentifierPortrait)
        {
            width = 320.0f;
            height = 50.0f;
        }
        else if (identifier == kADBannerContentSizeIdentifierLandscape)
        {
            width = 480.0f;
            height = 32.0f;
        }
    }

    void ADBannerView::CancelBannerViewAction()
    {
        // Without this check, a cancel with no action running would still send the delegate a
        // finish callback.
        if (actionInProgress)
            FinishAction();
    }

    void ADBannerView::ReceiveAd()
    {
        bannerLoaded = true;
        if (delegate != nullptr)
            delegate->bannerViewDidLoadAd(this);
    }

    void ADBannerView::FailToReceiveAd(const AdError& error)
    {
        // bannerLoaded is left alone, so an ad received earlier still counts as loaded after a
        // failure.
        if (delegate != nullptr)
            delegate->didFailToReceiveAdWithError(this, error);
    }

    void ADBannerView::BeginAction(bool willLeaveApplication)
    {
        // The delegate can veto the action, and then actionInProgress stays unchanged. With no
        // delegate the action simply starts.
        if (delegate != nullptr && !delegate->bannerViewActionShouldBegin(this, willLeaveApplication))
            return;
        actionInProgress = true;
    }

    void ADBannerView::FinishAction()
    {
        actionInProgress = false;
        if (delegate != nullptr)
            delegate->bannerViewActionDidFinish(this);
    }

    void ADInterstitialAd::Load()
    {
        loaded = true;
        if (delegate != nullptr)
            delegate->interstitialAdDidLoad(this);
    }

    void ADInterstitialAd::Unload()
    {
        loaded = false;
        if (delegate != nullptr)
            delegate->interstitialAdDidUnload(this);
    }

    void ADInterstitialAd::Fail(const AdError& error)
    {
        if (delegate != nullptr)
            delegate->didFailWithError(this, error);
    }
}
