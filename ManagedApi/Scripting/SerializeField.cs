using System;

namespace KestoEngine
{
    // Serializes a non-public script field.
    [AttributeUsage(AttributeTargets.Field)]
    public class SerializeField : Attribute
    {
        public SerializeField()
        {
        }
    }
}
