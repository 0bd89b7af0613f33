using System.Collections.Generic;
using System.Text;
using KestoEngine;

namespace KestoEngineTests
{
    public class UITextReaderTests
    {
        static Dictionary<string, string> Read(string text)
        {
            return new UITextReader(Encoding.UTF8.GetBytes(text)).ReadDictionary();
        }

        static string Lines(byte[] bytes)
        {
            var reader = new UITextReader(bytes);
            var lines = new List<string>();
            for (string line; (line = reader.ReadLine()) != null;)
                lines.Add("[" + line + "]");
            Check.Equal(null, reader.ReadLine(), "stays at the end");
            Check.False(reader.canRead);
            return string.Join("", lines.ToArray());
        }

        static string Entries(Dictionary<string, string> dict)
        {
            var keys = new List<string>(dict.Keys);
            keys.Sort(System.StringComparer.Ordinal);
            var parts = new List<string>();
            foreach (string key in keys)
                parts.Add("[" + key + "]=[" + dict[key] + "]");
            return string.Join(" ", parts.ToArray());
        }

        public static void TestLinesEndAtCrLfOrBothAndBlankLinesAreSkipped()
        {
            string[][] cases =
            {
                new[] { "a\nb\n", "[a][b]" },
                new[] { "a\r\nb\r\n", "[a][b]" },
                new[] { "a\rb\r", "[a][b]" },
                new[] { "a\n\n\r\n\nb", "[a][b]", },
                new[] { "last without end", "[last without end]" },
                new[] { "\tleading tab\n  two spaces", "[leading tab][  two spaces]" },
                new[] { "", "" },
                new[] { "\n\r\t\x01\x1f", "" },
                new[] { "mid\x01line", "[mid\x01line]" },
            };
            foreach (string[] c in cases)
                Check.Equal(c[1], Lines(Encoding.UTF8.GetBytes(c[0])), "lines of \"" + c[0].Replace("\n", "\\n").Replace("\r", "\\r") + "\"");
        }

        public static void TestLinesDecodeAsUtf8WithReplacement()
        {
            Check.Equal("[Grüße][日本]", Lines(Encoding.UTF8.GetBytes("Grüße\n日本")));
            // A lone continuation byte and a sequence cut by the end of the file.
            Check.Equal("[a\uFFFDb][c\uFFFD]", Lines(new byte[] { 0x61, 0x80, 0x62, 0x0A, 0x63, 0xE6, 0x97 }));
            Check.Equal("[x]", Lines(new byte[] { 0xEF, 0xBB, 0xBF, 0x78 }), "the UTF-8 signature is not part of the first line");
            Check.Equal("", Lines(null));
            Check.Equal("", Lines(new byte[0]));
        }

        public static void TestDictionaryLines()
        {
            string[][] cases =
            {
                new[] { "a = b", "[a]=[b]" },
                new[] { "a=b=c", "[a]=[b=c]" },
                new[] { "=b", "" },
                new[] { "a=", "" },
                new[] { "a", "" },
                new[] { "   key   =   some value  ", "[key]=[some value]" },
                new[] { "\tkey=v", "[key]=[v]" },
                new[] { "// comment = not an entry", "" },
                new[] { " // indented = entry", "[// indented]=[entry]" },
                new[] { "two=Line one\\nLine two\\n", "[two]=[Line one\nLine two\n]" },
                new[] { "k=v\nk=later", "[k]=[later]" },
                new[] { "K=upper\nk=lower", "[K]=[upper] [k]=[lower]" },
                new[] { "a=1\n\n// c\nb = 2\r\nc=3", "[a]=[1] [b]=[2] [c]=[3]" },
            };
            foreach (string[] c in cases)
                Check.Equal(c[1], Entries(Read(c[0])), "entries of \"" + c[0].Replace("\n", "\\n").Replace("\r", "\\r") + "\"");
        }

        public static void TestCrLfAndLfFilesReadTheSame()
        {
            string lf = "title = Kesto\nstart=Start\n\nquit = Quit\n";
            Check.Equal(Entries(Read(lf)), Entries(Read(lf.Replace("\n", "\r\n"))));
            Check.Equal(3, Read(lf).Count);
        }

        public static void TestBadBuffersGiveEmptyDictionaries()
        {
            Check.Equal(0, new UITextReader((byte[])null).ReadDictionary().Count);
            Check.Equal(0, new UITextReader((TextAsset)null).ReadDictionary().Count);
            Check.Equal(0, new UITextReader(new byte[] { 1, 2, 3, 9, 10, 13 }).ReadDictionary().Count, "control bytes only");
            var garbage = new byte[4096];
            var random = new System.Random(7);
            random.NextBytes(garbage);
            Dictionary<string, string> read = new UITextReader(garbage).ReadDictionary();
            Check.True(read != null, "random bytes read to an end");
        }
    }
}
