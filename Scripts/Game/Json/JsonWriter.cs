using System;
using System.Collections;
using System.Globalization;
using System.Text;

// Writes a tree of plain objects as JSON text, with no spaces or line breaks; numbers in the
// invariant culture.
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
        if (value is float || value is int || value is uint || value is long || value is double
            || value is sbyte || value is byte || value is short || value is ushort || value is ulong
            || value is decimal)
        {
            builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
        }
        else
            WriteString(Convert.ToString(value, CultureInfo.InvariantCulture));
    }
}
