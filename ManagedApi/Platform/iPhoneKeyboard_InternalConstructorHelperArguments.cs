namespace KestoEngine
{
    // The legacy keyboard request's settings, passed by value; flags are 1 or 0.
    public struct iPhoneKeyboard_InternalConstructorHelperArguments
    {
        public string text;
        public string textPlaceholder;
        public uint keyboardType;
        public uint autocorrection;
        public uint multiline;
        public uint secure;
        public uint alert;
    }
}
