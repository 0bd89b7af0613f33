using System;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Drives the simulated device behind the platform classes (registered by the test executable).
    public static class DeviceProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetDevice(string model, string systemVersion, string vendor, bool adSupport, bool tracking);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int VibrateCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasNoBackupFlag(string path);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool AttributesSupported(string path);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenOrientation(int orientation);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RequestedOrientation();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetTouches();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TouchDown(float x, float y, int tapCount);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetAcceleration();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddAcceleration(float x, float y, float z, double timestamp);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetLocation();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool PostLocation(double latitude, double longitude, double timestamp);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern double LocationAccuracy();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern double LocationDistanceFilter();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BeginConsoleCapture();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string EndConsoleCapture();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetKeyboard();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void KeyboardReturn();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void KeyboardCancel();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int KeyboardType();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool KeyboardSecure();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool KeyboardMultiline();
        // The platform's autocorrection type: 0 on, 1 off.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int KeyboardAutocorrection();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string KeyboardPlaceholder();
        // The playing movie as "r,g,b,a control scaling cancel" ("none"); stops it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string TakeMovie();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetPlayerSettings();

        public static void ResetDevice()
        {
            ResetDevice("iPhone4,1", "7.0", "VENDOR-ID", false, false);
        }

        public static int Occurrences(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part, StringComparison.Ordinal); at >= 0; at = text.IndexOf(part, at + part.Length, StringComparison.Ordinal))
                ++count;
            return count;
        }
    }

    public class IPhoneDeviceTests
    {
        public static void TestGenerationFromTheModel()
        {
            object[][] cases = {
                new object[] { "iPhone3,3", DeviceGeneration.iPhone4 },
                new object[] { "iPad2,4", DeviceGeneration.iPad2Gen },
                new object[] { "iPad2,5", DeviceGeneration.iPadMini1Gen },
                new object[] { "iPhone5,2", DeviceGeneration.iPhone5 },
                new object[] { "iPhone5,3", DeviceGeneration.iPhone5C },
                new object[] { "iPhone9,1", DeviceGeneration.iPhoneUnknown },
                new object[] { "iPad9,9", DeviceGeneration.iPadUnknown },
                new object[] { "iPod9,1", DeviceGeneration.iPodTouchUnknown },
                new object[] { "Watch1,1", DeviceGeneration.Unknown },
            };
            foreach (object[] c in cases)
            {
                DeviceProbe.ResetDevice((string)c[0], "7.0", "V", false, false);
                Check.Equal((DeviceGeneration)c[1], iPhone.generation, (string)c[0]);
                Check.Equal((DeviceGeneration)c[1], iPhoneSettings.generation, (string)c[0]);
                Check.Equal((string)c[0], iPhoneSettings.model);
            }
            DeviceProbe.ResetDevice();
        }

        public static void TestIdentifiers()
        {
            DeviceProbe.ResetDevice("iPhone6,1", "7.1", "VENDOR-1", true, true);
            Check.Equal("VENDOR-1", iPhone.vendorIdentifier);
            Check.Equal("AD-VENDOR-1", iPhone.advertisingIdentifier);
            Check.True(iPhone.advertisingTrackingEnabled);
            Check.Equal("VENDOR-1", iPhoneSettings.uniqueIdentifier, "from 7.0 on the vendor identifier");

            DeviceProbe.ResetDevice("iPhone6,1", "7.1", "", false, false);
            Check.Equal("", iPhone.vendorIdentifier, "none: the empty string");
            Check.Equal("", iPhone.advertisingIdentifier, "no advertising framework: the empty string");
            Check.False(iPhone.advertisingTrackingEnabled, "the last known answer, initially false");

            DeviceProbe.ResetDevice("iPhone4,1", "6.1", "VENDOR-2", false, false);
            string unique = iPhoneSettings.uniqueIdentifier;
            Check.Equal(32, unique.Length, unique);
            foreach (char ch in unique)
                Check.True((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'), "lower-case hex: " + unique);
            Check.Equal(unique, iPhoneSettings.uniqueIdentifier, "computed once");
            DeviceProbe.ResetDevice();
        }

        public static void TestDeviceTexts()
        {
            DeviceProbe.ResetDevice("iPad3,4", "6.0", "V", false, false);
            Check.Equal("Kesto Device", iPhoneSettings.name);
            Check.Equal("iPhone OS", iPhoneSettings.systemName);
            Check.Equal("6.0", iPhoneSettings.systemVersion);
            Check.Equal(NetworkReachabilityCode.ReachableViaLocalAreaNetwork, iPhoneSettings.internetReachability);
            bool before = iPhoneSettings.screenCanDarken;
            iPhoneSettings.screenCanDarken = !before;
            Check.Equal(!before, iPhoneSettings.screenCanDarken);
            iPhoneSettings.screenCanDarken = before;
            DeviceProbe.ResetDevice();
        }

        public static void TestNoBackupFlag()
        {
            string path = Path.Combine(Path.GetTempPath(), "kesto-nobackup-" + Guid.NewGuid().ToString("N"));
            File.WriteAllText(path, "x");
            try
            {
                if (!DeviceProbe.AttributesSupported(path))
                {
                    Console.WriteLine("TestNoBackupFlag skipped: the file system of " + Path.GetTempPath() + " keeps no user extended attributes");
                    return;
                }
                iPhone.SetNoBackupFlag(path);
                Check.True(DeviceProbe.HasNoBackupFlag(path));
                iPhone.ResetNoBackupFlag(path);
                Check.False(DeviceProbe.HasNoBackupFlag(path));
                iPhone.SetNoBackupFlag(path + "-missing");
                iPhone.SetNoBackupFlag(null);
            }
            finally
            {
                File.Delete(path);
            }
        }

        public static void TestScreenOrientation()
        {
            DeviceProbe.SetScreenOrientation(3);
            Check.Equal(iPhoneScreenOrientation.LandscapeLeft, iPhoneSettings.screenOrientation);
            Check.False(iPhoneSettings.verticalOrientation);

            iPhoneSettings.screenOrientation = iPhoneScreenOrientation.AutoRotation;
            Check.Equal(5, DeviceProbe.RequestedOrientation(), "recorded for the screen manager");
            Check.Equal(iPhoneScreenOrientation.LandscapeLeft, iPhoneSettings.screenOrientation, "applied later");

            iPhoneSettings.verticalOrientation = true;
            Check.Equal(iPhoneScreenOrientation.Portrait, iPhoneSettings.screenOrientation, "at once");
            Check.True(iPhoneSettings.verticalOrientation);
            iPhoneSettings.verticalOrientation = false;
            Check.Equal(iPhoneScreenOrientation.LandscapeLeft, iPhoneSettings.screenOrientation, "landscape left, never right");
            DeviceProbe.SetScreenOrientation(1);
        }
    }

    public class IPhoneInputTests
    {
        public static void TestTouches()
        {
            DeviceProbe.ResetTouches();
            Check.Equal(0, iPhoneInput.touchCount);
            Check.Equal(0, iPhoneInput.touches.Length, "no finger: an empty array");
            foreach (int index in new int[] { -1, 0 })
                Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => iPhoneInput.GetTouch(index)).Message);

            DeviceProbe.TouchDown(160.0f, 120.0f, 2);
            Check.Equal(1, iPhoneInput.touchCount);
            iPhoneTouch touch = iPhoneInput.touches[0];
            Check.Equal(0, touch.fingerId);
            Check.Equal(320.0f, touch.position.x, "screen pixels");
            Check.Equal(720.0f, touch.position.y, "y up");
            Check.Equal(0, touch.phase, "began");
            Check.Equal(2, touch.tapCount);
            Check.Equal(touch.deltaPosition, touch.positionDelta);
            Check.Equal(touch.deltaTime, touch.timeDelta);
            Check.Throws<KestoException>(() => iPhoneInput.GetTouch(1));
            DeviceProbe.ResetTouches();
        }

        public static void TestAccelerationQueue()
        {
            DeviceProbe.SetScreenOrientation(1);
            DeviceProbe.ResetAcceleration();
            Check.Equal(0, iPhoneInput.accelerationEvents.Length);
            DeviceProbe.AddAcceleration(0.25f, 0.5f, -1.0f, 100.0);
            DeviceProbe.AddAcceleration(0.75f, 0.0f, -0.5f, 100.5);
            Check.Equal(2, iPhoneInput.accelerationEventCount);
            iPhoneAccelerationEvent[] events = iPhoneInput.accelerationEvents;
            Check.Equal(2, events.Length);
            Check.Equal(new Vector3(0.25f, 0.5f, -1.0f), events[0].acceleration);
            Check.Equal(0.5f, events[1].deltaTime, "seconds since the previous sample");
            Check.Equal(events[1].deltaTime, events[1].timeDelta);
            Check.Equal(new Vector3(0.75f, 0.0f, -0.5f), iPhoneInput.acceleration, "the latest value");
            Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => iPhoneInput.GetAccelerationEvent(2)).Message);
            Check.Throws<KestoException>(() => iPhoneInput.GetAccelerationEvent(-1));
            DeviceProbe.ResetAcceleration();
        }

        public static void TestLocationService()
        {
            const string warning = "Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last location.\n";
            DeviceProbe.ResetLocation();
            Check.Equal(LocationServiceStatusCode.Stopped, iPhoneSettings.locationServiceStatus);
            Check.True(iPhoneSettings.locationServiceEnabledByUser);
            DeviceProbe.BeginConsoleCapture();
            LocationInfo before = iPhoneInput.lastLocation;
            string console = DeviceProbe.EndConsoleCapture();
            Check.Equal(1, DeviceProbe.Occurrences(console, warning), "one warning per read: " + console);
            Check.Equal(0.0, before.timestamp, "the stored (empty) fix");

            iPhoneSettings.StartLocationServiceUpdates();
            Check.Equal(10.0, DeviceProbe.LocationAccuracy(), "accuracy 10 m");
            Check.Equal(10.0, DeviceProbe.LocationDistanceFilter(), "update distance 10 m");
            Check.Equal(LocationServiceStatusCode.Initializing, iPhoneSettings.locationServiceStatus);
            Check.True(DeviceProbe.PostLocation(60.25, 24.5, 1700000000.5));
            Check.Equal(LocationServiceStatusCode.Running, iPhoneSettings.locationServiceStatus);

            DeviceProbe.BeginConsoleCapture();
            LocationInfo fix = iPhoneInput.lastLocation;
            console = DeviceProbe.EndConsoleCapture();
            Check.Equal(0, DeviceProbe.Occurrences(console, warning), "running: no warning");
            Check.Equal(1700000000.5, fix.timestamp);
            Check.Equal(60.25f, fix.latitude);
            Check.Equal(24.5f, fix.longitude);
            Check.Equal(5.0f, fix.horizontalAccuracy);

            iPhoneSettings.StopLocationServiceUpdates();
            Check.Equal(LocationServiceStatusCode.Stopped, iPhoneSettings.locationServiceStatus);
            iPhoneSettings.StartLocationServiceUpdates(25.0f);
            Check.Equal(25.0, DeviceProbe.LocationAccuracy());
            Check.Equal(10.0, DeviceProbe.LocationDistanceFilter());
            DeviceProbe.ResetLocation();
        }

        public static void TestOrientationAndMultiTouch()
        {
            Check.Equal(DeviceOrientationCode.Portrait, iPhoneInput.orientation);
            bool before = iPhoneInput.multiTouchEnabled;
            iPhoneInput.multiTouchEnabled = true;
            iPhoneInput.multiTouchEnabled = before;
        }
    }

    public class HandheldTests
    {
        public static void TestVibrate()
        {
            int before = DeviceProbe.VibrateCount();
            Handheld.Vibrate();
            iPhoneUtils.Vibrate();
            Check.Equal(before + 2, DeviceProbe.VibrateCount());
        }

        public static void TestSettings()
        {
            DeviceProbe.ResetPlayerSettings();
            Check.True(Handheld.use32BitDisplayBuffer);
            Handheld.use32BitDisplayBuffer = false;
            Check.False(Handheld.use32BitDisplayBuffer);
            Check.Equal(-1, Handheld.GetActivityIndicatorStyle());
            Handheld.SetActivityIndicatorStyle(ActivityIndicatorStyle.Gray);
            Check.Equal(2, Handheld.GetActivityIndicatorStyle());
            Handheld.SetActivityIndicatorStyle(ActivityIndicatorStyle.DontShow);
            Check.Equal(-1, Handheld.GetActivityIndicatorStyle());
            Handheld.ClearShaderCache();
            DeviceProbe.ResetPlayerSettings();
        }

        public static void TestMovies()
        {
            DeviceProbe.TakeMovie();
            Check.True(Handheld.PlayFullScreenMovie("intro.mp4", new Color(2.0f, -1.0f, 0.5f, 1.0f), FullScreenMovieControlMode.CancelOnInput, FullScreenMovieScalingMode.Fill));
            string movie = DeviceProbe.TakeMovie();
            Check.True(movie.StartsWith("255,0,128,255 "), movie);
            Check.True(movie.EndsWith(" 1"), "cancel on touch for control mode 2: " + movie);

            Check.True(Handheld.PlayFullScreenMovie("intro.mp4"));
            movie = DeviceProbe.TakeMovie();
            Check.True(movie.StartsWith("0,0,0,255 "), "black by default: " + movie);
            Check.True(movie.EndsWith(" 0"), movie);

            Check.True(Handheld.PlayFullScreenMovie(""), "true even for an empty path");
            Check.Equal("none", DeviceProbe.TakeMovie());

            // Each component to a byte: NaN or not above 0 is 0, above 1 is 255, else c * 255 + 0.5 cut.
            object[][] colours = {
                new object[] { new Color(1.5f, -0.2f, 0.5f, 1.0f), "255,0,128,255 " },
                new object[] { new Color(float.NaN, 0.0f, 1.0f, 0.002f), "0,0,255,1 " },
                new object[] { new Color(0.001f, 0.998f, 0.25f, 0.0f), "0,254,64,0 " },
            };
            foreach (object[] c in colours)
            {
                Check.True(Handheld.PlayFullScreenMovie("intro.mp4", (Color)c[0]));
                movie = DeviceProbe.TakeMovie();
                Check.True(movie.StartsWith((string)c[1]), c[1] + "expected: " + movie);
            }

            iPhoneUtils.PlayMovieURL("http://127.0.0.1:1/clip.mp4", Color.black, 2, 1);
            Check.True(DeviceProbe.TakeMovie().EndsWith(" 1"));
            iPhoneUtils.PlayMovie("intro.mp4", new Color(0.0f, 1.0f, 0.0f, 1.0f));
            Check.True(DeviceProbe.TakeMovie().StartsWith("0,255,0,255 "));
        }
    }

    public class TouchScreenKeyboardTests
    {
        static void Destroy(object keyboard)
        {
            keyboard.GetType().GetMethod("Destroy", BindingFlags.Instance | BindingFlags.NonPublic).Invoke(keyboard, null);
        }

        public static void TestRequestsShareOneKeyboard()
        {
            DeviceProbe.ResetKeyboard();
            TouchScreenKeyboard a = TouchScreenKeyboard.Open("hello");
            Check.Equal("hello", a.text);
            Check.True(a.active);
            Check.True(TouchScreenKeyboard.visible);
            Check.Equal(0, DeviceProbe.KeyboardType(), "default keyboard");
            Check.Equal(0, DeviceProbe.KeyboardAutocorrection(), "autocorrection on");
            Check.False(DeviceProbe.KeyboardSecure());
            Check.False(DeviceProbe.KeyboardMultiline());
            Check.Equal("", DeviceProbe.KeyboardPlaceholder());

            TouchScreenKeyboard b = TouchScreenKeyboard.Open("second", KeyboardType.EmailAddress, false, false, true);
            Check.Equal(7, DeviceProbe.KeyboardType());
            Check.True(DeviceProbe.KeyboardSecure());
            Check.Equal(1, DeviceProbe.KeyboardAutocorrection(), "autocorrection off");
            Check.Equal("second", a.text, "one shared text");
            TouchScreenKeyboard.Open("third", KeyboardType.URL, true, false, false, false, "address");
            Check.Equal("address", DeviceProbe.KeyboardPlaceholder());
            Check.Equal(3, DeviceProbe.KeyboardType());
            b.text = "second";
            b.text = "typed";
            Check.Equal("typed", a.text);

            DeviceProbe.KeyboardReturn();
            Check.True(a.done);
            Check.False(a.wasCanceled);
            Check.False(b.active);
            Check.False(TouchScreenKeyboard.visible);

            b.active = true;
            Check.True(TouchScreenKeyboard.visible, "shown again with the request's settings");
            Check.Equal(7, DeviceProbe.KeyboardType());
            DeviceProbe.KeyboardCancel();
            Check.True(b.wasCanceled);
            Rect area = TouchScreenKeyboard.area;
            Check.True(area.width >= 0.0f && area.height >= 0.0f);
            DeviceProbe.ResetKeyboard();
        }

        public static void TestDestroyedRequestIsInert()
        {
            DeviceProbe.ResetKeyboard();
            TouchScreenKeyboard k = TouchScreenKeyboard.Open("kept", KeyboardType.NumberPad);
            TouchScreenKeyboard other = TouchScreenKeyboard.Open("kept");
            Destroy(k);
            Check.Equal("", k.text, "no native keyboard: the empty text");
            Check.False(k.active);
            Check.False(k.done);
            k.text = "ignored";
            k.active = false;
            Check.Equal("kept", other.text, "freeing a request leaves the keyboard alone");
            Check.True(TouchScreenKeyboard.visible);
            Destroy(k);
            DeviceProbe.ResetKeyboard();
        }

        public static void TestHideInputIsGlobal()
        {
            DeviceProbe.ResetKeyboard();
            TouchScreenKeyboard.hideInput = true;
            Check.True(TouchScreenKeyboard.hideInput);
            Check.True(iPhoneKeyboard.hideInput, "one setting for both classes");
            TouchScreenKeyboard.hideInput = false;
            Check.False(iPhoneKeyboard.hideInput);
        }

        public static void TestLegacyKeyboardTakesItsRecordByValue()
        {
            DeviceProbe.ResetKeyboard();
            iPhoneKeyboard k = iPhoneKeyboard.Open("legacy", iPhoneKeyboardType.NumberPad, true, true);
            Check.Equal("legacy", k.text);
            Check.Equal(4, DeviceProbe.KeyboardType());
            Check.True(DeviceProbe.KeyboardMultiline());
            Check.True(k.active);
            Check.True(iPhoneKeyboard.visible);
            k.text = "changed";
            Check.Equal("changed", k.text);
            DeviceProbe.KeyboardReturn();
            Check.True(k.done);
            Destroy(k);
            Check.Equal("", k.text);
            DeviceProbe.ResetKeyboard();
        }
    }
}
