using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Assets loadable by path at run time, and the unloading of assets.
    public sealed class Resources
    {
        public Resources()
        {
        }

        // Every loaded object of the type, whatever its hide flags and activation.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        // The first asset stored under the path (case does not matter) that is of the type or, for
        // a game object, has a component of the type; null when none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        // Every match under the path and the folders below it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] LoadAll(string path, Type systemTypeInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object GetBuiltinResource(Type type, string path);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object LoadAssetAtPath(string assetPath, Type type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();
    }
}
