using System;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public class WebTranscoderTests
    {
        static string AllCharacters()
        {
            StringBuilder text = new StringBuilder();
            for (int c = 0; c < 128; c++)
                text.Append((char)c);
            text.Append("\u00e9\u4e2d\ud83d\ude00 end");
            return text.ToString();
        }

        public static void TestUrlEncoding()
        {
            string[,] cases =
            {
                { "", "" },
                { "abc-._~XYZ019", "abc-._~XYZ019" },
                { "a b", "a+b" },
                { "\u00e9", "%c3%a9" },
                { "%+&=?#/", "%25%2b%26%3d%3f%23%2f" },
                { "\r\n\x7f", "%0d%0a%7f" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Check.Equal(cases[i, 1], WebTranscoder.UrlEncode(cases[i, 0]), "encoding " + cases[i, 1]);
            Check.Equal("%e9", WebTranscoder.UrlEncode("\u00e9", Encoding.GetEncoding("iso-8859-1")));
            Check.Equal("a+%2b", Encoding.ASCII.GetString(WebTranscoder.UrlEncode(Encoding.ASCII.GetBytes("a +"))));
        }

        public static void TestUrlDecoding()
        {
            string[,] cases =
            {
                { "%41%2", "A%2" },
                { "%4", "%4" },
                { "%", "%" },
                { "%zz", "?" },
                { "%4z", "?" },
                { "a+b", "a b" },
                { "%c3%A9", "\u00e9" },
                // Non-ASCII input becomes '?' before unescaping.
                { "\u00e9%41", "?A" },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Check.Equal(cases[i, 1], WebTranscoder.UrlDecode(cases[i, 0]), "decoding " + cases[i, 0]);
            Check.Equal("\u00e9", WebTranscoder.UrlDecode("%e9", Encoding.GetEncoding("iso-8859-1")));
        }

        public static void TestQuotedPrintableEncoding()
        {
            Check.Equal("=C3=A9_a=3D=5F=3F", WebTranscoder.QuotedPrintableEncode("\u00e9 a=_?"));
            Check.Equal("=22", WebTranscoder.QuotedPrintableEncode("\""));
            Check.Equal("a\u00e9 _", WebTranscoder.QuotedPrintableDecode("a=c3=A9_=5F"));

            StringBuilder longText = new StringBuilder();
            for (int i = 0; i < 500; i++)
                longText.Append("\u00e9 x");
            string encoded = WebTranscoder.QuotedPrintableEncode(longText.ToString());
            Check.Equal(500 * 8, encoded.Length);
            Check.True(encoded.IndexOf('\r') < 0 && encoded.IndexOf('\n') < 0, "one line");
        }

        public static void TestDecodersInvertEncoders()
        {
            string text = AllCharacters();
            Check.Equal(text, WebTranscoder.UrlDecode(WebTranscoder.UrlEncode(text)));
            Check.Equal(text, WebTranscoder.QuotedPrintableDecode(WebTranscoder.QuotedPrintableEncode(text)));
            byte[] bytes = new byte[256];
            for (int i = 0; i < 256; i++)
                bytes[i] = (byte)i;
            Check.Equal(Convert.ToBase64String(bytes), Convert.ToBase64String(WebTranscoder.UrlDecode(WebTranscoder.UrlEncode(bytes))));
            Check.Equal(Convert.ToBase64String(bytes), Convert.ToBase64String(WebTranscoder.QuotedPrintableDecode(WebTranscoder.QuotedPrintableEncode(bytes))));
            Check.True(WebTranscoder.IsSevenBitClean(WebTranscoder.UrlEncode(bytes)), "escaped output is printable ASCII");
        }

        public static void TestSevenBitCleanAndHexPairs()
        {
            Check.True(WebTranscoder.IsSevenBitClean(new byte[0]), "empty");
            Check.True(WebTranscoder.IsSevenBitClean(new byte[] { 32, 65, 126 }), "printable");
            Check.False(WebTranscoder.IsSevenBitClean(new byte[] { 65, 31 }), "control byte");
            Check.False(WebTranscoder.IsSevenBitClean(new byte[] { 127 }), "delete");
            Check.False(WebTranscoder.IsSevenBitClean("\u00e9"), "accented letter");

            byte[] hex = Encoding.ASCII.GetBytes("xfFa9G");
            Check.Equal((byte)0xff, WebTranscoder.HexPairToByte(hex, 1));
            Check.Equal((byte)0xa9, WebTranscoder.HexPairToByte(hex, 3));
            Check.Equal((byte)63, WebTranscoder.HexPairToByte(hex, 4));
            Check.Throws<IndexOutOfRangeException>(() => WebTranscoder.HexPairToByte(new byte[] { 97 }, 0));
            byte[] pair = WebTranscoder.ByteToHexPair(0xa9, Encoding.ASCII.GetBytes("0123456789ABCDEF"));
            Check.Equal("A9", Encoding.ASCII.GetString(pair));
        }
    }
}
