// JSON text to a tree of dictionaries, lists, strings, 64-bit integers, doubles and bools, and back.
public static class JsonCodec
{
    public static object Decode(string text)
    {
        if (text == null)
            return null;
        return JsonReader.Parse(text);
    }

    public static string Encode(object value)
    {
        return JsonWriter.Write(value);
    }
}
