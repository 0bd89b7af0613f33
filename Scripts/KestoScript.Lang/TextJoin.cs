using System;
using System.Globalization;

namespace KestoScript.Lang
{
    // The dialect's text joining: text with text, or text with a value in its default text form
    // (numbers in the invariant culture, nothing for null).
    public static class TextJoin
    {
        public static string Join(object left, object right)
        {
            return TextOf(left) + TextOf(right);
        }

        public static string TextOf(object value)
        {
            if (value == null)
                return "";
            string text = value as string;
            if (text != null)
                return text;
            IFormattable formattable = value as IFormattable;
            if (formattable != null)
                return formattable.ToString(null, CultureInfo.InvariantCulture);
            return value.ToString();
        }
    }
}
