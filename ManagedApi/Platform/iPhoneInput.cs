using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Touches, accelerometer samples, the device orientation and the last location fix.
    public class iPhoneInput
    {
        public iPhoneInput()
        {
        }

        public static iPhoneTouch[] touches
        {
            get
            {
                int count = touchCount;
                iPhoneTouch[] result = new iPhoneTouch[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetTouch(i);
                return result;
            }
        }

        public static iPhoneAccelerationEvent[] accelerationEvents
        {
            get
            {
                int count = accelerationEventCount;
                iPhoneAccelerationEvent[] result = new iPhoneAccelerationEvent[count];
                for (int i = 0; i < count; ++i)
                    result[i] = GetAccelerationEvent(i);
                return result;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern iPhoneTouch GetTouch(int index);

        public static extern int touchCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool multiTouchEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern iPhoneAccelerationEvent GetAccelerationEvent(int index);

        public static extern int accelerationEventCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern Vector3 acceleration
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern DeviceOrientationCode orientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern LocationInfo lastLocation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
