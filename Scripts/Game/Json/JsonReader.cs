using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

// Recursive-descent reader over one UTF-16 code unit at a time. Objects and arrays that are
// malformed give null; text that ends where a character must be read raises.
public sealed class JsonReader : IDisposable
{
    const string WordBreaks = "{}[],:\"";
    // Objects and arrays nested deeper give null: a damaged text must not exhaust the stack.
    public const int MaxDepth = 256;

    StringReader reader;
    int depth;
    bool tooDeep;

    JsonReader(string text)
    {
        reader = new StringReader(text);
    }

    public static object Parse(string text)
    {
        using (JsonReader json = new JsonReader(text))
            return json.ReadValue();
    }

    public void Dispose()
    {
        if (reader != null)
            reader.Dispose();
        reader = null;
    }

    bool AtEnd { get { return reader.Peek() == -1; } }

    // The end of the text (-1) raises the overflow error here.
    public char PeekChar() { return Convert.ToChar(reader.Peek()); }
    public char NextChar() { return Convert.ToChar(reader.Read()); }

    static bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    public void SkipWhitespace()
    {
        while (!AtEnd && IsWhitespace(PeekChar()))
            reader.Read();
    }

    public string NextWord()
    {
        StringBuilder word = new StringBuilder();
        while (!AtEnd)
        {
            char c = PeekChar();
            if (IsWhitespace(c) || WordBreaks.IndexOf(c) >= 0)
                break;
            word.Append(NextChar());
        }
        return word.ToString();
    }

    public JsonToken NextToken()
    {
        SkipWhitespace();
        if (AtEnd)
            return JsonToken.None;
        char c = PeekChar();
        switch (c)
        {
            case '{': return JsonToken.CurlyOpen;
            case '}': reader.Read(); return JsonToken.CurlyClose;
            case '[': return JsonToken.SquaredOpen;
            case ']': reader.Read(); return JsonToken.SquaredClose;
            case ',': reader.Read(); return JsonToken.Comma;
            case '"': return JsonToken.String;
            case ':': return JsonToken.Colon;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return JsonToken.Number;
        switch (NextWord())
        {
            case "true": return JsonToken.True;
            case "false": return JsonToken.False;
            case "null": return JsonToken.Null;
        }
        return JsonToken.None;
    }

    public object ReadValue()
    {
        return ReadByToken(NextToken());
    }

    public object ReadByToken(JsonToken token)
    {
        switch (token)
        {
            case JsonToken.String: return ReadString();
            case JsonToken.Number: return ReadNumber();
            case JsonToken.CurlyOpen:
            case JsonToken.SquaredOpen:
                if (depth >= MaxDepth)
                {
                    tooDeep = true;
                    return null;
                }
                depth++;
                try { return token == JsonToken.CurlyOpen ? (object)ReadObject() : ReadArray(); }
                finally { depth--; }
            case JsonToken.True: return true;
            case JsonToken.False: return false;
        }
        return null;
    }

    public Dictionary<string, object> ReadObject()
    {
        Dictionary<string, object> result = new Dictionary<string, object>();
        reader.Read();
        while (true)
        {
            JsonToken token = NextToken();
            if (token == JsonToken.None)
                return null;
            if (token == JsonToken.Comma)
                continue;
            if (token == JsonToken.CurlyClose)
                return result;
            string name = ReadString();
            if (NextToken() != JsonToken.Colon)
                return null;
            reader.Read();
            result[name] = ReadValue();
            if (tooDeep)
                return null;
        }
    }

    public List<object> ReadArray()
    {
        List<object> result = new List<object>();
        reader.Read();
        while (true)
        {
            JsonToken token = NextToken();
            switch (token)
            {
                case JsonToken.None:
                    return null;
                case JsonToken.Comma:
                    continue;
                case JsonToken.SquaredClose:
                    return result;
                case JsonToken.Colon:
                case JsonToken.CurlyClose:
                    // Not consumed by NextToken: reading on would find it again for ever.
                    return null;
            }
            result.Add(ReadByToken(token));
            if (tooDeep)
                return null;
        }
    }

    public string ReadString()
    {
        StringBuilder builder = new StringBuilder();
        reader.Read();
        while (!AtEnd)
        {
            char c = NextChar();
            if (c == '"')
                break;
            if (c != '\\')
            {
                builder.Append(c);
                continue;
            }
            if (AtEnd)
                break;
            c = NextChar();
            switch (c)
            {
                case '"':
                case '\\':
                case '/':
                    builder.Append(c);
                    break;
                case 'b': builder.Append('\b'); break;
                case 'f': builder.Append('\f'); break;
                case 'n': builder.Append('\n'); break;
                case 'r': builder.Append('\r'); break;
                case 't': builder.Append('\t'); break;
                case 'u':
                    char[] hex = new char[4];
                    for (int i = 0; i < 4; i++)
                        hex[i] = NextChar();
                    builder.Append((char)Convert.ToInt32(new string(hex), 16));
                    break;
            }
        }
        return builder.ToString();
    }

    // Plain digits are a 64-bit integer; a point or an exponent makes a double. A valid number
    // beyond the integer range reads as a double, one beyond the double range as the largest
    // double of its sign (and so does -Infinity), so that a range check sees it; a word that is no
    // number reads as 0.
    public object ReadNumber()
    {
        string word = NextWord();
        // Other writers spell a negative infinity so: it is beyond the range as well.
        if (word == "-Infinity")
            return -double.MaxValue;
        if (word.IndexOfAny(DoubleMarks) == -1)
        {
            long integer;
            if (long.TryParse(word, NumberStyles.Integer, CultureInfo.InvariantCulture, out integer))
                return integer;
            if (!IsNumberText(word))
                return 0L;
        }
        double real;
        // The parse fails on a number beyond the double range; an underflow reads as 0.
        if (double.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out real)
            && !double.IsNaN(real) && !double.IsInfinity(real))
            return real;
        if (IsNumberText(word))
            return word[0] == '-' ? -double.MaxValue : double.MaxValue;
        return 0.0;
    }

    static readonly char[] DoubleMarks = { '.', 'e', 'E' };

    // The JSON number syntax: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    static bool IsNumberText(string word)
    {
        int i = 0, n = word.Length;
        if (i < n && word[i] == '-')
            i++;
        if (i >= n || !IsDigit(word[i]))
            return false;
        if (word[i] == '0')
            i++;
        else
            while (i < n && IsDigit(word[i]))
                i++;
        if (i < n && word[i] == '.')
        {
            i++;
            if (i >= n || !IsDigit(word[i]))
                return false;
            while (i < n && IsDigit(word[i]))
                i++;
        }
        if (i < n && (word[i] == 'e' || word[i] == 'E'))
        {
            i++;
            if (i < n && (word[i] == '+' || word[i] == '-'))
                i++;
            if (i >= n || !IsDigit(word[i]))
                return false;
            while (i < n && IsDigit(word[i]))
                i++;
        }
        return i == n;
    }

    static bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }
}
