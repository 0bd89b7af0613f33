using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Test calls into the simulated ad service, registered by the shell's ad binding tests.
    public static class AdPlatformProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Reset(bool frameworkAvailable);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ReceiveBannerAd(ADBannerView banner);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FailBannerAd(ADBannerView banner, int code, string description, string reason);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginBannerAction(ADBannerView banner, bool willLeaveApplication);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void LoadInterstitial(ADInterstitialAd ad);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UnloadInterstitial(ADInterstitialAd ad);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FailInterstitial(ADInterstitialAd ad, int code, string description, string reason);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginInterstitialAction(ADInterstitialAd ad);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int Presentations(ADInterstitialAd ad);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string Pauses();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int GameViewSubviewCount();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasNativeObject(object wrapper);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Rotate(int orientation);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DestroyOnWorker(object wrapper);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int QueuedDestructions();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RunMainLoop();
    }

    public class ADBannerViewTests
    {
        public static void TestSizeIdentifiersKeepOnlyTheTwoKnownSizes()
        {
            AdPlatformProbe.Reset(true);
            ADBannerView banner = new ADBannerView();
            banner.requiredSizeIdentifiers = new ADSizeIdentifier[] { 0, ADSizeIdentifier.Portrait, (ADSizeIdentifier)3 };
            ADSizeIdentifier[] required = banner.requiredSizeIdentifiers;
            Check.Equal(1, required.Length);
            Check.Equal(ADSizeIdentifier.Portrait, required[0]);

            banner.requiredSizeIdentifiers = new ADSizeIdentifier[] { ADSizeIdentifier.Landscape, (ADSizeIdentifier)7, ADSizeIdentifier.Portrait };
            Check.Equal(2, banner.requiredSizeIdentifiers.Length);
            banner.requiredSizeIdentifiers = null;
            Check.Equal(0, banner.requiredSizeIdentifiers.Length);

            banner.currentSizeIdentifier = ADSizeIdentifier.Landscape;
            Check.Equal(ADSizeIdentifier.Landscape, banner.currentSizeIdentifier);
            banner.currentSizeIdentifier = (ADSizeIdentifier)5;
            Check.Equal((ADSizeIdentifier)0, banner.currentSizeIdentifier);

            Vector2 portrait = ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait);
            Check.Equal(320.0f, portrait.x);
            Check.Equal(50.0f, portrait.y);
            Vector2 landscape = ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Landscape);
            Check.Equal(480.0f, landscape.x);
            Check.Equal(32.0f, landscape.y);
            Check.Equal(Vector2.zero, ADBannerView.GetSizeFromSizeIdentifier((ADSizeIdentifier)9));
        }

        public static void TestLoadingShowingAndErrors()
        {
            AdPlatformProbe.Reset(true);
            ADBannerView banner = new ADBannerView();
            Check.False(banner.visible, "starts hidden");
            Check.False(banner.loaded);
            Check.True(banner.error == null, "no error yet");

            AdPlatformProbe.FailBannerAd(banner, 3, "No ad", "");
            ADError error = banner.error;
            Check.Equal(3, error.code);
            Check.Equal("No ad", error.description);
            Check.Equal("", error.reason);
            Check.False(object.ReferenceEquals(error, banner.error), "a new object on every read");

            AdPlatformProbe.ReceiveBannerAd(banner);
            Check.True(banner.error == null, "a load clears the error");
            Check.True(banner.loaded);
            Check.Equal(1, AdPlatformProbe.GameViewSubviewCount());
            banner.Show();
            Check.True(banner.visible);
            banner.Hide();
            Check.False(banner.visible);

            AdPlatformProbe.BeginBannerAction(banner, false);
            Check.True(banner.actionInProgress);
            banner.CancelAction();
            Check.False(banner.actionInProgress);
            Check.Equal("PR", AdPlatformProbe.Pauses(), "an in-app action pauses and resumes");
        }

        public static void TestPositionAndAutomaticLayout()
        {
            AdPlatformProbe.Reset(true);
            ADBannerView banner = new ADBannerView();
            banner.position = new Vector2(12.5f, 40.0f);
            Check.Equal(new Vector2(12.5f, 40.0f), banner.position);

            banner.autoSize = true;
            banner.autoPosition = ADPosition.Bottom;
            Check.True(banner.autoSize);
            Check.Equal(ADPosition.Bottom, banner.autoPosition);
            // 960 pixels at scale 2, less the portrait banner's 50 points.
            Check.Equal(new Vector2(0.0f, 430.0f), banner.position);

            banner.Show();
            AdPlatformProbe.Rotate(3);
            Check.Equal(ADSizeIdentifier.Landscape, banner.currentSizeIdentifier);
            Check.Equal(new Vector2(0.0f, 448.0f), banner.position);
            Check.True(banner.visible, "shown again after the rotation");

            banner.autoPosition = ADPosition.Top;
            Check.Equal(new Vector2(0.0f, 480.0f), banner.position, "the status bar's width in landscape");
        }

        public static void TestWithoutTheAdServiceEverythingReportsNothing()
        {
            AdPlatformProbe.Reset(false);
            ADBannerView banner = new ADBannerView();
            banner.Show();
            banner.position = new Vector2(5, 5);
            banner.currentSizeIdentifier = ADSizeIdentifier.Portrait;
            Check.False(banner.visible);
            Check.False(banner.loaded);
            Check.Equal(Vector2.zero, banner.position);
            Check.Equal((ADSizeIdentifier)0, banner.currentSizeIdentifier);
            Check.Equal(0, banner.requiredSizeIdentifiers.Length);
            Check.True(banner.error == null);
            Check.Equal(Vector2.zero, ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait));
            AdPlatformProbe.Reset(true);
        }

        public static void TestNullReferencesRaiseBeforeTheNativeSide()
        {
            ADBannerView banner = null;
            Check.Throws<NullReferenceException>(() => banner.Show());
            Check.Throws<NullReferenceException>(() => { bool v = banner.visible; });
        }

        // The finalizer runs on the collector's thread: the native banner is destroyed later by
        // the main run loop, and the wrapper lets go of it at once.
        public static void TestDestructionOffTheMainThreadWaitsForTheMainLoop()
        {
            AdPlatformProbe.Reset(true);
            ADBannerView banner = new ADBannerView();
            AdPlatformProbe.ReceiveBannerAd(banner);
            Check.Equal(1, AdPlatformProbe.GameViewSubviewCount());

            AdPlatformProbe.DestroyOnWorker(banner);
            Check.False(AdPlatformProbe.HasNativeObject(banner), "the wrapper is cleared at once");
            Check.Equal(1, AdPlatformProbe.QueuedDestructions());
            Check.Equal(1, AdPlatformProbe.GameViewSubviewCount(), "the view is not touched off the main thread");
            Check.False(banner.loaded, "a cleared wrapper reports nothing");

            AdPlatformProbe.RunMainLoop();
            Check.Equal(0, AdPlatformProbe.QueuedDestructions());
            Check.Equal(0, AdPlatformProbe.GameViewSubviewCount());
            AdPlatformProbe.DestroyOnWorker(banner);
            Check.Equal(0, AdPlatformProbe.QueuedDestructions(), "a second destruction does nothing");
        }
    }
}
