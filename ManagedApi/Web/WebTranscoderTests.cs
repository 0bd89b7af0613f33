using System;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public class WebTranscoderTests
    {
        public static void TestUrlEncoding()
        {
            Check.Equal("a+b%c3%a9%26%3d%25%2b", WebTranscoder.UrlEncode("a b\u00e9&=%+"));
        }
    }
}
