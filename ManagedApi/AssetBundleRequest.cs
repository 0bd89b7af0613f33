using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The background load of one asset from a bundle. The engine fills the three fields, in
    // this order after the operation's native pointer, when it makes the request.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle bundle;
        internal string path;
        internal System.Type type;

        public AssetBundleRequest()
        {
        }

        // The same name and type loaded from the same bundle at once, finished or not.
        public Object loadedAsset
        {
            get { return bundle.Load(path, type); }
        }
    }
}
