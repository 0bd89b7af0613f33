using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class ADInterstitialAdTests
    {
        public static void TestPresentOnlyOnceLoaded()
        {
            AdPlatformProbe.Reset(true);
            ADInterstitialAd ad = new ADInterstitialAd();
            Check.False(ad.Present(), "not loaded yet");
            Check.Equal(0, AdPlatformProbe.Presentations(ad));

            AdPlatformProbe.LoadInterstitial(ad);
            Check.True(ad.loaded);
            Check.False(ad.visible, "loaded, not presented");
            Check.True(ad.Present());
            Check.True(ad.Present(), "a second call answers true");
            Check.Equal(1, AdPlatformProbe.Presentations(ad), "and does not present again");
            Check.True(ad.visible);

            AdPlatformProbe.UnloadInterstitial(ad);
            Check.False(ad.visible);
            Check.Equal("PR", AdPlatformProbe.Pauses(), "presenting pauses, unloading resumes");
        }

        public static void TestActionsAndErrors()
        {
            AdPlatformProbe.Reset(true);
            ADInterstitialAd ad = new ADInterstitialAd();
            AdPlatformProbe.BeginInterstitialAction(ad);
            Check.True(ad.actionInProgress);
            ad.CancelAction();
            Check.False(ad.actionInProgress);

            Check.True(ad.error == null);
            AdPlatformProbe.FailInterstitial(ad, 7, "Failed", "Server down");
            Check.Equal(7, ad.error.code);
            Check.Equal("Server down", ad.error.reason);
            AdPlatformProbe.LoadInterstitial(ad);
            Check.True(ad.error == null, "a load clears the error");
        }

        public static void TestWithoutTheAdServiceAndAfterDestruction()
        {
            AdPlatformProbe.Reset(false);
            ADInterstitialAd none = new ADInterstitialAd();
            Check.False(none.Present());
            Check.False(none.loaded);
            Check.True(none.error == null);
            AdPlatformProbe.Reset(true);

            ADInterstitialAd ad = new ADInterstitialAd();
            AdPlatformProbe.LoadInterstitial(ad);
            AdPlatformProbe.DestroyOnWorker(ad);
            Check.False(AdPlatformProbe.HasNativeObject(ad));
            Check.False(ad.Present(), "a destroyed ad presents nothing");
            AdPlatformProbe.RunMainLoop();
            Check.Equal(0, AdPlatformProbe.QueuedDestructions());
        }
    }
}
