using System;

namespace KestoEngine
{
    // Serializes every non-public field of the marked script class.
    [AttributeUsage(AttributeTargets.Class)]
    public class SerializePrivateVariables : Attribute
    {
        public SerializePrivateVariables()
        {
        }
    }
}
