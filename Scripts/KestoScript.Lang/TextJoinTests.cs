using System.Collections;
using System.Globalization;
using System.Threading;
using KestoScript.Lang;

namespace KestoEngineTests
{
    public static class TextJoinTests
    {
        public static void TestTextJoinsWithValuesInTheirInvariantForm()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                var cases = new[] {
                    new { left = (object)"a", right = (object)"b", joined = "ab" },
                    new { left = (object)"scale ", right = (object)1.5f, joined = "scale 1.5" },
                    new { left = (object)2.25, right = (object)" mm", joined = "2.25 mm" },
                    new { left = (object)"n=", right = (object)(-7), joined = "n=-7" },
                    new { left = (object)"on ", right = (object)true, joined = "on True" },
                    new { left = (object)"x", right = (object)null, joined = "x" },
                };
                foreach (var c in cases)
                    Check.Equal(c.joined, TextJoin.Join(c.left, c.right));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
            Hashtable table = new ScriptTable("tint", 1, "duration", 1.0f);
            Check.Equal(2, table.Count);
            Check.Equal(1.0f, (float)table["duration"]);
        }
    }
}
