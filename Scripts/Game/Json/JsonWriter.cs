using System;
using System.Collections;
using System.Globalization;
using System.Text;

// Writes a tree of plain objects as JSON text, with no spaces or line breaks; numbers in the
// invariant culture, in forms the reader gives back unchanged; a number that is not finite is
// refused with an ArgumentException.
public sealed class JsonWriter
{
    StringBuilder builder;

    JsonWriter()
    {
        builder = new StringBuilder();
    }

    public static string Write(object value)
    {
        JsonWriter writer = new JsonWriter();
        writer.WriteValue(value);
        return writer.builder.ToString();
    }

    public void WriteValue(object value)
    {
        string text = value as string;
        IList list;
        IDictionary dictionary;
        if (value == null)
            builder.Append("null");
        else if (text != null)
            WriteString(text);
        else if (value is bool)
            builder.Append((bool)value ? "true" : "false");
        else if ((list = value as IList) != null)
            WriteArray(list);
        else if ((dictionary = value as IDictionary) != null)
            WriteObject(dictionary);
        else if (value is char)
            WriteString(new string((char)value, 1));
        else
            WriteOther(value);
    }

    public void WriteObject(IDictionary dictionary)
    {
        bool first = true;
        builder.Append('{');
        foreach (object key in dictionary.Keys)
        {
            if (!first)
                builder.Append(',');
            WriteString(Convert.ToString(key, CultureInfo.InvariantCulture));
            builder.Append(':');
            WriteValue(dictionary[key]);
            first = false;
        }
        builder.Append('}');
    }

    public void WriteArray(IList list)
    {
        bool first = true;
        builder.Append('[');
        foreach (object element in list)
        {
            if (!first)
                builder.Append(',');
            WriteValue(element);
            first = false;
        }
        builder.Append(']');
    }

    public void WriteString(string text)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
                case '"': builder.Append("\\\""); break;
                case '\\': builder.Append("\\\\"); break;
                case '\b': builder.Append("\\b"); break;
                case '\f': builder.Append("\\f"); break;
                case '\n': builder.Append("\\n"); break;
                case '\r': builder.Append("\\r"); break;
                case '\t': builder.Append("\\t"); break;
                default:
                    if (c >= 32 && c <= 126)
                        builder.Append(c);
                    else
                        builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                    break;
            }
        }
        builder.Append('"');
    }

    public void WriteOther(object value)
    {
        if (value is float)
            builder.Append(RealText((float)value));
        else if (value is double)
            builder.Append(RealText((double)value));
        else if (value is int || value is uint || value is long || value is sbyte || value is byte
            || value is short || value is ushort || value is ulong || value is decimal)
        {
            builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
        }
        else
            WriteString(Convert.ToString(value, CultureInfo.InvariantCulture));
    }

    // The shortest text that reads back as the same single-precision value (through the reader's
    // double and a narrowing), in a form the reader takes: a whole number stays bare, so 1 reads
    // back as an integer; an exponent gets a point. A value that is not finite has no JSON form.
    public static string RealText(float value)
    {
        if (float.IsNaN(value) || float.IsInfinity(value))
            throw new ArgumentException(NonFiniteText + value.ToString(CultureInfo.InvariantCulture));
        // Negative zero as well: it reads back as the integer 0 either way.
        if (value == 0)
            return "0";
        string text = value.ToString("R", CultureInfo.InvariantCulture);
        if ((float)ParseReal(text) != value)
            text = value.ToString("G9", CultureInfo.InvariantCulture);
        return Readable(text);
    }

    public static string RealText(double value)
    {
        if (double.IsNaN(value) || double.IsInfinity(value))
            throw new ArgumentException(NonFiniteText + value.ToString(CultureInfo.InvariantCulture));
        if (value == 0)
            return "0";
        string text = value.ToString("R", CultureInfo.InvariantCulture);
        if (ParseReal(text) != value)
            text = value.ToString("G17", CultureInfo.InvariantCulture);
        return Readable(text);
    }

    public const string NonFiniteText = "JsonWriter: a number that is not finite has no JSON form: ";

    static double ParseReal(string text)
    {
        double parsed;
        double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out parsed);
        return parsed;
    }

    // The reader parses a word without a point as an integer: "1E+30" becomes "1.0E+30".
    static string Readable(string text)
    {
        int exponent = text.IndexOfAny(ExponentMarks);
        if (exponent < 0 || text.IndexOf('.') >= 0)
            return text;
        return text.Substring(0, exponent) + ".0" + text.Substring(exponent);
    }

    static readonly char[] ExponentMarks = { 'E', 'e' };
}
