using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A set of layers 0 to 31 as a bit mask; converts to and from int keeping all 32 bits.
    public struct LayerMask
    {
        int mask;

        public static implicit operator int(LayerMask mask)
        {
            return mask.mask;
        }

        public static implicit operator LayerMask(int intVal)
        {
            LayerMask result;
            result.mask = intVal;
            return result;
        }

        // The empty string (and a logged error) for a layer of 32 or more.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LayerToName(int layer);

        // -1 when no layer has the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);
    }
}
