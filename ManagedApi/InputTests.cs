using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Drives the input manager, the touch table and the sensors from the native side.
    public static class InputProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Reset();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Finger(int finger, int phase, float x, float y, int tapCount);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Frame();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetKey(int code, bool down);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void EndFrame();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void AddAcceleration(float x, float y, float z, double timestamp);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetMotion(float rate, float unbiased, float gravity, float user);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ResetMotion(bool gyroscopeInUse);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool HasMotionManager();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void ResetLocation();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PostLocation(double latitude, double longitude, double timestamp);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool PostHeading(double magnetic, double trueHeading, double timestamp);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetHeadingAvailable(bool available);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double LocationAccuracy();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern double LocationDistanceFilter();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BeginConsoleCapture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string EndConsoleCapture();
    }

    public class InputKeyTests
    {
        static string KeyError(Func<bool> call)
        {
            return Check.Throws<KestoException>(() => call()).Message;
        }

        public static void TestKeyCodesAndTheirRange()
        {
            InputProbe.Reset();
            Check.True(!Input.GetKey(KeyCode.None) && !Input.GetKeyDown(KeyCode.None) && !Input.GetKeyUp(KeyCode.None), "code 0: no key, no error");
            foreach (int code in new int[] { 570, -1, int.MinValue, int.MaxValue })
            {
                Check.Equal("Invalid KeyCode enum.", KeyError(() => Input.GetKey((KeyCode)code)), "code " + code);
                Check.Equal("Invalid KeyCode enum.", KeyError(() => Input.GetKeyDown((KeyCode)code)));
                Check.Equal("Invalid KeyCode enum.", KeyError(() => Input.GetKeyUp((KeyCode)code)));
            }

            InputProbe.SetKey(569, true);
            InputProbe.SetKey((int)KeyCode.Space, true);
            Check.True(Input.GetKey((KeyCode)569) && Input.GetKeyDown((KeyCode)569), "the last bit");
            Check.True(Input.GetKey(KeyCode.Space) && Input.GetKey("space") && Input.GetKeyDown("space"));
            Check.True(!Input.GetKey(KeyCode.Tab) && !Input.GetKeyUp(KeyCode.Space));
            Check.True(Input.anyKey && Input.anyKeyDown);

            InputProbe.EndFrame();
            Check.True(Input.GetKey(KeyCode.Space) && !Input.GetKeyDown(KeyCode.Space), "held, no longer new");
            Check.True(Input.anyKey && !Input.anyKeyDown);
            InputProbe.SetKey((int)KeyCode.Space, false);
            InputProbe.SetKey(569, false);
            Check.True(!Input.GetKey(KeyCode.Space) && Input.GetKeyUp(KeyCode.Space) && Input.GetKeyUp("space"));
            InputProbe.EndFrame();
            Check.True(!Input.anyKey && !Input.GetKeyUp(KeyCode.Space));
        }

        public static void TestKeyNames()
        {
            InputProbe.Reset();
            InputProbe.SetKey((int)KeyCode.LeftShift, true);
            Check.True(Input.GetKey("left shift"));
            Check.True(Input.GetKey(KeyCode.JoystickButton3) == Input.GetKey("joystick button 3"));
            foreach (string name in new string[] { "Left Shift", "no such key", "" })
            {
                Check.Equal("Input Key named: " + name + " is unknown", KeyError(() => Input.GetKey(name)), "name '" + name + "'");
                Check.Throws<KestoException>(() => Input.GetKeyDown(name));
                Check.Throws<KestoException>(() => Input.GetKeyUp(name));
            }
            Check.Throws<KestoException>(() => Input.GetKey((string)null));
            // The enum follows the key table.
            Check.Equal(274, (int)KeyCode.DownArrow);
            Check.Equal(395, (int)KeyCode.Joystick3Button5);
            Check.Equal(323, (int)KeyCode.Mouse0);
            Check.Equal(97, (int)KeyCode.A);
        }

        public static void TestAxesAndButtons()
        {
            InputProbe.Reset();
            Check.Equal(0.0f, Input.GetAxisRaw("Horizontal"));
            Check.Equal(0.0f, Input.GetAxis("no such axis"));
            Check.Equal(0.0f, Input.GetAxisRaw("no such axis"));
            Check.True(!Input.GetButton("no such button") && !Input.GetButtonDown("no such button") && !Input.GetButtonUp(null));

            InputProbe.SetKey((int)KeyCode.LeftArrow, true);
            InputProbe.SetKey((int)KeyCode.LeftControl, true);
            InputProbe.EndFrame();
            Check.Equal(-1.0f, Input.GetAxisRaw("Horizontal"), "negative key held");
            Check.True(Input.GetButton("Fire1"), "held after the frame it went down in");

            InputProbe.SetKey((int)KeyCode.LeftArrow, false);
            InputProbe.SetKey((int)KeyCode.RightArrow, true);
            InputProbe.SetKey((int)KeyCode.LeftControl, false);
            Check.True(Input.GetButtonUp("Fire1") && !Input.GetButton("Fire1"));
            InputProbe.EndFrame();
            Check.Equal(1.0f, Input.GetAxisRaw("Horizontal"));
            Input.ResetInputAxes();
        }

        public static void TestTextAndInputMethodState()
        {
            InputProbe.Reset();
            Check.Equal("", Input.inputString);
            Check.Equal("", Input.compositionString);
            Check.True(!Input.imeIsSelected);
            Check.Equal(Vector2.zero, Input.compositionCursorPos);
            Input.compositionCursorPos = new Vector2(12.5f, -3.0f);
            Check.Equal(new Vector2(12.5f, -3.0f), Input.compositionCursorPos);
            foreach (IMECompositionMode mode in new IMECompositionMode[] { IMECompositionMode.On, (IMECompositionMode)77, IMECompositionMode.Auto })
            {
                Input.imeCompositionMode = mode;
                Check.Equal(mode, Input.imeCompositionMode, "stored unchanged");
            }
            bool eat = Input.eatKeyPressOnTextFieldFocus;
            Input.eatKeyPressOnTextFieldFocus = true;
            Check.True(Input.eatKeyPressOnTextFieldFocus);
            Input.eatKeyPressOnTextFieldFocus = eat;
            Check.Equal(0, Input.GetJoystickNames().Length, "no controllers");
        }
    }

    public class InputTouchTests
    {
        public static void TestNoFingers()
        {
            InputProbe.Reset();
            InputProbe.Frame();
            Check.Equal(0, Input.touchCount);
            Check.Equal(0, Input.touches.Length);
            foreach (int index in new int[] { -1, 0, int.MaxValue })
                Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => Input.GetTouch(index)).Message);
            Check.True(!Input.GetMouseButton(0) && Input.mousePresent);
        }

        public static void TestTouchRecordsAndTheirOrder()
        {
            InputProbe.Reset();
            for (int finger = 0; finger < 8; ++finger)
                InputProbe.Finger(finger, (int)TouchPhase.Began, 10.0f * finger, 20.0f, 1);
            InputProbe.Frame();
            Check.Equal(8, Input.touchCount);

            // Six fingers lift; slots 3 and 7 stay.
            foreach (int finger in new int[] { 0, 1, 2, 4, 5, 6 })
                InputProbe.Finger(finger, (int)TouchPhase.Ended, 10.0f * finger, 20.0f, 1);
            InputProbe.Finger(7, (int)TouchPhase.Moved, 80.0f, 40.0f, 2);
            InputProbe.Frame();
            Check.Equal(8, Input.touchCount, "ended touches are reported once");
            Check.Equal(TouchPhase.Ended, Input.GetTouch(0).phase);
            Check.Equal(TouchPhase.Stationary, Input.GetTouch(3).phase);
            Touch moved = Input.GetTouch(7);
            Check.Equal(TouchPhase.Moved, moved.phase);
            Check.Equal(new Vector2(160.0f, 880.0f), moved.position, "screen pixels, y up");
            Check.Equal(new Vector2(20.0f, -40.0f), moved.deltaPosition);
            Check.Equal(2, moved.tapCount);

            InputProbe.Frame();
            Check.Equal(2, Input.touchCount);
            Touch[] touches = Input.touches;
            Check.Equal(2, touches.Length);
            Check.Equal(3, touches[0].fingerId);
            Check.Equal(7, touches[1].fingerId);
            Check.Equal(7, Input.GetTouch(1).fingerId);
            Check.Equal(TouchPhase.Stationary, touches[1].phase);
            Check.Equal(Vector2.zero, touches[1].deltaPosition);
            Check.Throws<KestoException>(() => Input.GetTouch(2));
        }

        public static void TestMouseEmulatedFromTouches()
        {
            InputProbe.Reset();
            InputProbe.Finger(0, (int)TouchPhase.Began, 100.0f, 240.0f, 1);
            InputProbe.Frame();
            Check.True(Input.GetMouseButton(0) && Input.GetMouseButtonDown(0) && !Input.GetMouseButton(1));
            Check.True(Input.GetButtonDown("Fire1"), "mouse 0 is Fire1's second key");
            Check.Equal(new Vector3(200.0f, 480.0f, 0.0f), Input.mousePosition);

            InputProbe.Finger(1, (int)TouchPhase.Began, 200.0f, 480.0f, 1);
            InputProbe.Frame();
            Check.True(Input.GetMouseButton(0) && !Input.GetMouseButtonDown(0) && Input.GetMouseButtonDown(1));
            Check.Equal(new Vector3(300.0f, 240.0f, 0.0f), Input.mousePosition, "the mean of the touches");

            InputProbe.Finger(0, (int)TouchPhase.Ended, 100.0f, 240.0f, 1);
            InputProbe.Finger(1, (int)TouchPhase.Ended, 200.0f, 480.0f, 1);
            InputProbe.Frame();
            Check.True(Input.GetMouseButtonUp(0) && Input.GetMouseButtonUp(1) && !Input.GetMouseButton(0));
            // Buttons whose key code would leave the table read as up and raise nothing.
            foreach (int button in new int[] { -323, -322, 246, 247, int.MaxValue, int.MinValue })
                Check.True(!Input.GetMouseButton(button) && !Input.GetMouseButtonDown(button) && !Input.GetMouseButtonUp(button), "button " + button);

            bool simulate = Input.simulateMouseWithTouches;
            Input.simulateMouseWithTouches = !simulate;
            Check.Equal(!simulate, Input.simulateMouseWithTouches);
            Input.simulateMouseWithTouches = simulate;
            bool multi = Input.multiTouchEnabled;
            Input.multiTouchEnabled = multi;
            Check.Equal(multi, Input.multiTouchEnabled);
        }

        public static void TestTouchGetPtrTakesOnlyEngineObjects()
        {
            MethodInfo getPtr = typeof(Touch).GetMethod("Internal_GetPtr", BindingFlags.NonPublic | BindingFlags.Static);
            Check.True(getPtr != null);
            Check.True(getPtr.Invoke(null, new object[] { IntPtr.Zero }) == null, "null address");
            Check.True(getPtr.Invoke(null, new object[] { new IntPtr(0x1234) }) == null, "an address that holds no engine object");
        }
    }

    public class InputSensorTests
    {
        public static void TestAccelerationEvents()
        {
            InputProbe.Reset();
            Check.Equal(0, Input.accelerationEventCount);
            Check.Equal(0, Input.accelerationEvents.Length);
            InputProbe.AddAcceleration(0.25f, 0.5f, -1.0f, 100.0);
            InputProbe.AddAcceleration(0.75f, 0.0f, -0.5f, 100.5);
            AccelerationEvent[] events = Input.accelerationEvents;
            Check.Equal(2, events.Length);
            Check.Equal(new Vector3(0.25f, 0.5f, -1.0f), events[0].acceleration);
            Check.Equal(0.5f, events[1].deltaTime);
            Check.Equal(new Vector3(0.75f, 0.0f, -0.5f), Input.acceleration, "the latest sample");
            foreach (int index in new int[] { -1, 2 })
                Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => Input.GetAccelerationEvent(index)).Message);
        }

        public static void TestGyroscope()
        {
            InputProbe.ResetMotion(false);
            Gyroscope gyro = Input.gyro;
            Check.True(object.ReferenceEquals(gyro, Input.gyro), "one gyroscope");
            Check.True(!Input.isGyroAvailable && !gyro.enabled, "no motion manager yet");

            // Without a motion manager the interval is not stored.
            gyro.updateInterval = 0.5f;
            Check.Equal(0.0f, gyro.updateInterval);

            InputProbe.ResetMotion(true);
            gyro.enabled = true;
            Check.True(InputProbe.HasMotionManager() && Input.isGyroAvailable && gyro.enabled);
            float[][] intervals = { new float[] { 0.001f, 1.0f / 60.0f }, new float[] { 5.0f, 1.0f }, new float[] { 0.25f, 0.25f },
                new float[] { float.NaN, 0.25f }, new float[] { float.NegativeInfinity, 1.0f / 60.0f }, new float[] { float.PositiveInfinity, 1.0f } };
            foreach (float[] row in intervals)
            {
                gyro.updateInterval = row[0];
                Check.Near(row[1], gyro.updateInterval, 1e-6f, "interval " + row[0]);
            }

            bool compensate = Input.compensateSensors;
            Input.compensateSensors = false;
            InputProbe.SetMotion(1.5f, 2.5f, -1.0f, 0.125f);
            Check.Equal(new Vector3(1.5f, 0.0f, 0.0f), gyro.rotationRate);
            Check.Equal(new Vector3(0.0f, 2.5f, 0.0f), gyro.rotationRateUnbiased);
            Check.Equal(new Vector3(0.0f, 0.0f, -1.0f), gyro.gravity);
            Check.Equal(new Vector3(0.125f, 0.125f, 0.125f), gyro.userAcceleration);
            Quaternion attitude = gyro.attitude;
            Check.True(attitude.x == 0.0f && attitude.y == 0.6f && attitude.z == 0.0f && attitude.w == 0.8f, "attitude");
            Input.compensateSensors = compensate;
            Check.Equal(compensate, Input.compensateSensors);

            gyro.enabled = false;
            Check.True(!gyro.enabled);
            InputProbe.ResetMotion(false);
        }

        public static void TestLocationService()
        {
            const string warning = "Location service updates are not enabled. Check Handheld.locationServiceStatus before querying last location.\n";
            InputProbe.ResetLocation();
            LocationService location = Input.location;
            Check.True(object.ReferenceEquals(location, Input.location), "one location service");
            Check.Equal(LocationServiceStatus.Stopped, location.status);
            Check.True(location.isEnabledByUser);

            InputProbe.BeginConsoleCapture();
            LocationInfo before = location.lastData;
            string console = InputProbe.EndConsoleCapture();
            Check.True(console.Contains(warning), "warned before updates start: " + console);
            Check.True(before.timestamp == 0.0 && before.latitude == 0.0f && before.longitude == 0.0f && before.altitude == 0.0f
                && before.horizontalAccuracy == 0.0f && before.verticalAccuracy == 0.0f, "an all-zero record");

            location.Start();
            Check.Equal(10.0, InputProbe.LocationAccuracy());
            Check.Equal(10.0, InputProbe.LocationDistanceFilter());
            Check.Equal(LocationServiceStatus.Initializing, location.status);
            Check.True(InputProbe.PostLocation(60.25, 24.5, 1700000000.5));
            Check.Equal(LocationServiceStatus.Running, location.status);

            InputProbe.BeginConsoleCapture();
            LocationInfo fix = location.lastData;
            console = InputProbe.EndConsoleCapture();
            Check.True(!console.Contains(warning), "running: no warning");
            Check.Equal(1700000000.5, fix.timestamp);
            Check.Equal(60.25f, fix.latitude);
            Check.Equal(24.5f, fix.longitude);
            Check.Equal(12.0f, fix.altitude);
            Check.Equal(5.0f, fix.horizontalAccuracy);
            Check.Equal(7.0f, fix.verticalAccuracy);

            location.Start(3.0f, 4.0f);
            Check.Equal(LocationServiceStatus.Running, location.status, "already running: not restarted");
            location.Stop();
            Check.Equal(LocationServiceStatus.Stopped, location.status);
            location.Stop();
            Check.Equal(LocationServiceStatus.Stopped, location.status);
            location.Start(25.0f);
            Check.Equal(25.0, InputProbe.LocationAccuracy());
            Check.Equal(10.0, InputProbe.LocationDistanceFilter());
            InputProbe.ResetLocation();
        }

        public static void TestCompass()
        {
            InputProbe.ResetLocation();
            Compass compass = Input.compass;
            Check.True(object.ReferenceEquals(compass, Input.compass), "one compass");
            Check.True(!compass.enabled);
            Check.Equal(0.0, compass.timestamp);

            InputProbe.SetHeadingAvailable(false);
            compass.enabled = true;
            Check.True(!InputProbe.PostHeading(10.0, 20.0, 5.0), "refused: no updates");
            InputProbe.SetHeadingAvailable(true);

            bool compensate = Input.compensateSensors;
            Input.compensateSensors = false;
            compass.enabled = true;
            Check.True(!compass.enabled, "initializing until the first heading");
            Check.True(InputProbe.PostHeading(90.5, 92.0, 1700000001.25));
            Check.True(compass.enabled);
            Check.Equal(90.5f, compass.magneticHeading);
            Check.Equal(92.0f, compass.trueHeading);
            Check.Equal(new Vector3(1.0f, 2.0f, 3.0f), compass.rawVector);
            Check.Equal(1700000001.25, compass.timestamp);
            compass.enabled = false;
            Check.True(!compass.enabled);
            Input.compensateSensors = compensate;
            InputProbe.ResetLocation();
        }

        public static void TestDeviceAndTrackedPoses()
        {
            int orientation = (int)Input.deviceOrientation;
            Check.True(orientation >= 0 && orientation <= 6, "orientation " + orientation);
            foreach (int device in new int[] { 0, 1, -5, int.MaxValue })
            {
                Check.Equal(Quaternion.identity, Input.GetRotation(device));
                Check.Equal(Vector3.zero, Input.GetPosition(device));
            }
        }
    }
}
