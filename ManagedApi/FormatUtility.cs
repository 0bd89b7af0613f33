namespace KestoEngine
{
    // Composite formatting with the current culture; every math text form ends here.
    public static class FormatUtility
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(format, args);
        }
    }
}
