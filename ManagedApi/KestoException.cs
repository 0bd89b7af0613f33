using System;
using System.Runtime.Serialization;

namespace KestoEngine
{
    // The engine's own exception: raised by the native bindings and the managed download API.
    [Serializable]
    public class KestoException : SystemException
    {
        const int Result = unchecked((int)0x80004003);
        const string DefaultMessage = "Kesto engine exception occurred";

        public KestoException() : base(DefaultMessage)
        {
            HResult = Result;
        }

        public KestoException(string message) : base(message)
        {
            HResult = Result;
        }

        public KestoException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = Result;
        }

        protected KestoException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
