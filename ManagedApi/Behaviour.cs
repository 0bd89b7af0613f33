using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A component that can be enabled and disabled.
    public class Behaviour : Component
    {
        // Enabled behaviours on active game objects are updated.
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
