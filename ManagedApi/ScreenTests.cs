using KestoEngine;

namespace KestoEngineTests
{
    // Run over the device's screen manager at 480 x 320 in portrait, with the idle timer on.
    public class ScreenTests
    {
        public static void TestSizesAndResolutions()
        {
            Check.Equal(0, Screen.resolutions.Length, "no resolution list");
            Resolution current = Screen.currentResolution;
            Check.Equal(Screen.width, current.width, "current width");
            Check.Equal(Screen.height, current.height, "current height");
            Check.Equal(60, current.refreshRate, "refresh rate");
            Check.True(Screen.showCursor, "cursor shown");
            Screen.showCursor = false;
            Check.True(Screen.showCursor, "and stays shown");
            Screen.lockCursor = true;
            Check.False(Screen.lockCursor, "never locked");
        }

        public static void TestSleepTimeoutKnowsOnlyNeverSleep()
        {
            // value set, value read back
            int[][] cases = { new[] { -1, -1 }, new[] { -2, 15 }, new[] { 30, 15 }, new[] { SleepTimeout.NeverSleep, -1 }, new[] { 0, 15 } };
            foreach (int[] c in cases)
            {
                Screen.sleepTimeout = c[0];
                Check.Equal(c[1], Screen.sleepTimeout, "set to " + c[0]);
            }
        }

        public static void TestRequestsWaitForTheFrameAndRotationPermissionsAreBits()
        {
            bool full = Screen.fullScreen;
            Screen.fullScreen = !full;
            Check.Equal(full, Screen.fullScreen, "a full-screen request waits for the frame");
            Screen.fullScreen = full;

            ScreenOrientation orientation = Screen.orientation;
            Screen.orientation = (ScreenOrientation)7;
            Check.Equal(orientation, Screen.orientation, "a request does not change the current orientation");
            Screen.orientation = orientation;

            Screen.autorotateToPortrait = true;
            Screen.autorotateToPortrait = true;
            Screen.autorotateToLandscapeLeft = true;
            Check.True(Screen.autorotateToPortrait && Screen.autorotateToLandscapeLeft, "set");
            Check.False(Screen.autorotateToPortraitUpsideDown || Screen.autorotateToLandscapeRight, "others clear");
            Screen.autorotateToPortrait = false;
            Screen.autorotateToLandscapeLeft = false;
            Check.False(Screen.autorotateToPortrait || Screen.autorotateToLandscapeLeft, "cleared");
            Screen.SetResolution(320, 240, true);
            Check.NotEqual(240, Screen.height, "a resolution request waits for the frame");
        }

        public static void TestTheOlderNameOfResolutions()
        {
            Resolution[] older = Screen.legacyResolutions;
            Check.True(older != null && older.Length == Screen.resolutions.Length, "the same list");
        }
    }
}
