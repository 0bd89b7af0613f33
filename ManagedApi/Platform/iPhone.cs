using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Device identity and the backup flag of files.
    public class iPhone
    {
        public iPhone()
        {
        }

        public static extern DeviceGeneration generation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Device backups skip the file.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNoBackupFlag(string path);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ResetNoBackupFlag(string path);

        // The empty string where the system has none.
        public static extern string vendorIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string advertisingIdentifier
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool advertisingTrackingEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
