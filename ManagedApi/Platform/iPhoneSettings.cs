using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Screen orientation, idle dimming, device names and versions, reachability and the location
    // service.
    public class iPhoneSettings
    {
        public iPhoneSettings()
        {
        }

        // Set: applied by the screen manager before the next frame.
        public static extern iPhoneScreenOrientation screenOrientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Set: portrait for true, landscape left for false, at once.
        public static extern bool verticalOrientation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern bool screenCanDarken
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern string uniqueIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string model
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string systemName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string systemVersion
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern NetworkReachabilityCode internetReachability
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern DeviceGeneration generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern LocationServiceStatusCode locationServiceStatus
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool locationServiceEnabledByUser
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Accuracy and update distance in metres.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StartLocationServiceUpdates(float desiredAccuracyInMeters, float updateDistanceInMeters);

        public static void StartLocationServiceUpdates(float desiredAccuracyInMeters)
        {
            StartLocationServiceUpdates(desiredAccuracyInMeters, 10.0f);
        }

        public static void StartLocationServiceUpdates()
        {
            StartLocationServiceUpdates(10.0f, 10.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopLocationServiceUpdates();
    }
}
