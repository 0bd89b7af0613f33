using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The device's location updates.
    public sealed class LocationService
    {
        public LocationService()
        {
        }

        public extern bool isEnabledByUser
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern LocationServiceStatus status
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The last fix; read it only while the status is Running.
        public extern LocationInfo lastData
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Accuracy and update distance in metres.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);

        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, 10.0f);
        }

        public void Start()
        {
            Start(10.0f, 10.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();
    }
}
