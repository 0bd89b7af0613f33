using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Text or raw bytes read from the game's data.
    public class TextAsset : Object
    {
        // Text assets are made by the engine when resources load.
        public TextAsset()
        {
        }

        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
