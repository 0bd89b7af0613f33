using System;

namespace KestoEngine
{
    // Raised by the PlayerPrefs setters when the store did not take the value.
    public sealed class PlayerPrefsWriteException : Exception
    {
        public PlayerPrefsWriteException(string message) : base(message)
        {
        }
    }
}
