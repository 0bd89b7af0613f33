using System;
using System.IO;
using System.Text;

namespace KestoEngine
{
    // Byte-level codecs of web requests: URL escaping ('%' escapes, '+' for space) and the
    // quoted-printable Q encoding of header words ('=' escapes, '_' for space).
    public class WebTranscoder
    {
        static byte[] upperHexAlphabet;
        static byte[] lowerHexAlphabet;
        static byte urlEscapeChar;
        static byte urlSpace;
        static byte[] urlForbidden;
        static byte qpEscapeChar;
        static byte qpSpace;
        static byte[] qpForbidden;

        static WebTranscoder()
        {
            upperHexAlphabet = Encoding.ASCII.GetBytes("0123456789ABCDEF");
            lowerHexAlphabet = Encoding.ASCII.GetBytes("0123456789abcdef");
            urlEscapeChar = 37;
            urlSpace = 43;
            // The escape and space bytes themselves, the reserved characters of URIs, and the
            // characters that are unsafe inside URLs.
            urlForbidden = Encoding.ASCII.GetBytes("%+@&;:<>=?\"'/\\!#$,()[]{}|^`*");
            qpEscapeChar = 61;
            qpSpace = 95;
            // The escape and space bytes, the specials of header words and the quotation mark
            // of the parameter they are written into.
            qpForbidden = Encoding.ASCII.GetBytes("&;=?\"'%+_()<>@,.:\\/[]");
        }

        public WebTranscoder()
        {
        }

        public static string UrlEncode(string toEncode)
        {
            return UrlEncode(toEncode, Encoding.UTF8);
        }

        public static string UrlEncode(string toEncode, Encoding e)
        {
            byte[] escaped = EscapeBytes(e.GetBytes(toEncode), urlEscapeChar, urlSpace, urlForbidden, false);
            return Encoding.ASCII.GetString(escaped, 0, escaped.Length);
        }

        public static byte[] UrlEncode(byte[] toEncode)
        {
            return EscapeBytes(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        public static string UrlDecode(string toEncode)
        {
            return UrlDecode(toEncode, Encoding.UTF8);
        }

        public static string UrlDecode(string toEncode, Encoding e)
        {
            byte[] decoded = UnescapeBytes(Encoding.ASCII.GetBytes(toEncode), urlEscapeChar, urlSpace);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] UrlDecode(byte[] toEncode)
        {
            return UnescapeBytes(toEncode, urlEscapeChar, urlSpace);
        }

        public static string QuotedPrintableEncode(string toEncode)
        {
            return QuotedPrintableEncode(toEncode, Encoding.UTF8);
        }

        public static string QuotedPrintableEncode(string toEncode, Encoding e)
        {
            byte[] escaped = EscapeBytes(e.GetBytes(toEncode), qpEscapeChar, qpSpace, qpForbidden, true);
            return Encoding.ASCII.GetString(escaped, 0, escaped.Length);
        }

        public static byte[] QuotedPrintableEncode(byte[] toEncode)
        {
            return EscapeBytes(toEncode, qpEscapeChar, qpSpace, qpForbidden, true);
        }

        public static string QuotedPrintableDecode(string toEncode)
        {
            return QuotedPrintableDecode(toEncode, Encoding.UTF8);
        }

        public static string QuotedPrintableDecode(string toEncode, Encoding e)
        {
            byte[] decoded = UnescapeBytes(Encoding.ASCII.GetBytes(toEncode), qpEscapeChar, qpSpace);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] QuotedPrintableDecode(byte[] toEncode)
        {
            return UnescapeBytes(toEncode, qpEscapeChar, qpSpace);
        }

        public static bool IsSevenBitClean(string s)
        {
            return IsSevenBitClean(s, Encoding.UTF8);
        }

        public static bool IsSevenBitClean(string s, Encoding e)
        {
            return IsSevenBitClean(e.GetBytes(s));
        }

        public static bool IsSevenBitClean(byte[] input)
        {
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] < 32 || input[i] > 126)
                    return false;
            }
            return true;
        }

        // Space becomes the space byte; control bytes, bytes above 126 and forbidden bytes
        // become the escape byte and two hexadecimal characters. Output is one line.
        public static byte[] EscapeBytes(byte[] input, byte escChar, byte space, byte[] forbidden, bool uppercase)
        {
            using (MemoryStream stream = new MemoryStream(input.Length * 2))
            {
                byte[] alphabet = uppercase ? upperHexAlphabet : lowerHexAlphabet;
                for (int i = 0; i < input.Length; i++)
                {
                    byte b = input[i];
                    if (b == 32)
                    {
                        stream.WriteByte(space);
                    }
                    else if (b < 32 || b > 126 || ContainsByte(forbidden, b))
                    {
                        stream.WriteByte(escChar);
                        stream.WriteByte(alphabet[b >> 4]);
                        stream.WriteByte(alphabet[b & 15]);
                    }
                    else
                    {
                        stream.WriteByte(b);
                    }
                }
                return stream.ToArray();
            }
        }

        // An escape byte with fewer than two bytes after it is copied unchanged.
        public static byte[] UnescapeBytes(byte[] input, byte escChar, byte space)
        {
            using (MemoryStream stream = new MemoryStream(input.Length))
            {
                for (int i = 0; i < input.Length; i++)
                {
                    if (input[i] == space)
                    {
                        stream.WriteByte(32);
                    }
                    else if (input[i] == escChar && i + 2 < input.Length)
                    {
                        stream.WriteByte(HexPairToByte(input, i + 1));
                        i += 2;
                    }
                    else
                    {
                        stream.WriteByte(input[i]);
                    }
                }
                return stream.ToArray();
            }
        }

        // '?' when either byte is not a hexadecimal digit.
        public static byte HexPairToByte(byte[] b, int offset)
        {
            byte result = 0;
            for (int i = offset; i < offset + 2; i++)
            {
                result = (byte)(result * 16);
                int d = b[i];
                if (d >= 48 && d <= 57)
                    d -= 48;
                else if (d >= 65 && d <= 70)
                    d -= 55;
                else if (d >= 97 && d <= 102)
                    d -= 87;
                if (d > 15)
                    return 63;
                result = (byte)(result + d);
            }
            return result;
        }

        public static byte[] ByteToHexPair(byte b, byte[] hexChars)
        {
            byte[] pair = new byte[2];
            pair[0] = hexChars[b >> 4];
            pair[1] = hexChars[b & 15];
            return pair;
        }

        public static bool ContainsByte(byte[] array, byte b)
        {
            for (int i = 0; i < array.Length; i++)
            {
                if (array[i] == b)
                    return true;
            }
            return false;
        }
    }
}
