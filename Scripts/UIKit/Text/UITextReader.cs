using System;
using System.Collections.Generic;
using System.Text;
using KestoEngine;

// Reads a text resource's bytes line by line as UTF-8, and a file of key = value lines into a
// dictionary. Blank lines and leading control characters are skipped by byte value.
public class UITextReader
{
    static readonly char[] kSeparator = { '=' };

    byte[] mBuffer;
    int mOffset;

    public UITextReader(byte[] bytes)
    {
        mBuffer = bytes;
        SkipByteOrderMark();
    }

    public UITextReader(TextAsset asset)
    {
        mBuffer = asset != null ? asset.bytes : null;
        SkipByteOrderMark();
    }

    public bool canRead { get { return mBuffer != null && mOffset < mBuffer.Length; } }

    // The UTF-8 decoding of count bytes from start; invalid sequences become replacement
    // characters.
    public static string DecodeLine(byte[] bytes, int start, int count)
    {
        return Encoding.UTF8.GetString(bytes, start, count);
    }

    // The next line that holds anything, without its terminator (CR, LF or CR LF) and without
    // leading control characters; null at the end.
    public string ReadLine()
    {
        if (mBuffer == null)
            return null;
        int max = mBuffer.Length;
        while (mOffset < max && mBuffer[mOffset] < 32)
            ++mOffset;
        if (mOffset >= max)
        {
            mOffset = max;
            return null;
        }
        int end = mOffset;
        while (end < max && mBuffer[end] != 10 && mBuffer[end] != 13)
            ++end;
        string line = DecodeLine(mBuffer, mOffset, end - mOffset);
        mOffset = end < max ? end + 1 : max;
        return line;
    }

    // key = value lines; comment lines and lines without a key and a value are skipped, and a
    // key given again keeps the later value.
    public Dictionary<string, string> ReadDictionary()
    {
        var dict = new Dictionary<string, string>(StringComparer.Ordinal);
        while (canRead)
        {
            string line = ReadLine();
            if (line == null)
                break;
            if (line.StartsWith(UITextConstants.CommentPrefix, StringComparison.Ordinal))
                continue;
            string[] split = line.Split(kSeparator, 2, StringSplitOptions.RemoveEmptyEntries);
            if (split.Length != 2)
                continue;
            string key = split[0].Trim();
            string value = split[1].Trim().Replace(UITextConstants.EscapeSequence, UITextConstants.EscapeReplacement);
            dict[key] = value;
        }
        return dict;
    }

    // A file saved with a UTF-8 signature would otherwise start its first key with it.
    void SkipByteOrderMark()
    {
        if (mBuffer != null && mBuffer.Length >= 3 && mBuffer[0] == 0xEF && mBuffer[1] == 0xBB && mBuffer[2] == 0xBF)
            mOffset = 3;
    }
}
