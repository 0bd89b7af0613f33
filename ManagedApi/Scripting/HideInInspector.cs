using System;

namespace KestoEngine
{
    // Keeps a serialized script field out of view in the tools.
    [AttributeUsage(AttributeTargets.Field)]
    public class HideInInspector : Attribute
    {
        public HideInInspector()
        {
        }
    }
}
