using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The background making of an asset bundle from bytes in memory.
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        // Null until the operation is done.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DisableCompatibilityChecks();
    }
}
