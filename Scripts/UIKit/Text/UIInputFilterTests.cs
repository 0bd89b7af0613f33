using KestoEngine;

namespace KestoEngineTests
{
    public class UIInputFilterTests
    {
        // Types the characters one by one through the filter, keeping what it returns.
        static string Type(UIInputFilter filter, string start, string typed)
        {
            string text = start;
            foreach (char c in typed)
            {
                char kept = filter.Validate(text, c);
                if (kept != (char)0)
                    text += kept;
            }
            return text;
        }

        public static void TestTheFilterTable()
        {
            using (var scene = new UIKitTestScene())
            {
                UIInputFilter filter = scene.Make("Filter").AddComponent<UIInputFilter>();
                // mode, text before, typed, text after
                object[][] cases = {
                    new object[] { UIInputFilter.InputFilterMode.NoFilter, "", "a-_ .'", "a-_ .'" },
                    new object[] { UIInputFilter.InputFilterMode.WholeNumber, "", "-12-3a.", "-123" },
                    new object[] { UIInputFilter.InputFilterMode.WholeNumber, "", "12-", "12" },
                    new object[] { UIInputFilter.InputFilterMode.DecimalNumber, "", "-1.5.2-", "-1.52" },
                    new object[] { UIInputFilter.InputFilterMode.DecimalNumber, "", ".5", ".5" },
                    new object[] { UIInputFilter.InputFilterMode.LettersAndNumbers, "", "aZ9 _-é", "aZ9" },
                    new object[] { UIInputFilter.InputFilterMode.LowerCaseLogin, "", "Ab1_", "ab1" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", "jOHN o'neil", "John O'neil" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", " ann", "Ann" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", "ann  lee", "Ann Lee" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", "d' arcy", "D'arcy" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", "o'ne'il", "O'neil" },
                    new object[] { UIInputFilter.InputFilterMode.PersonName, "", "ann'' x1", "Ann'x" },
                    new object[] { (UIInputFilter.InputFilterMode)9, "", "a1", "" },
                };
                foreach (object[] c in cases)
                {
                    filter.mode = (UIInputFilter.InputFilterMode)c[0];
                    Check.Equal((string)c[3], Type(filter, (string)c[1], (string)c[2]), c[0] + " typing " + c[2]);
                }
                filter.mode = UIInputFilter.InputFilterMode.WholeNumber;
                filter.enabled = false;
                Check.Equal("a-b", Type(filter, "", "a-b"), "a disabled filter lets everything through");
            }
        }

        public static void TestStartInstallsItselfOnTheTextEntry()
        {
            using (var scene = new UIControlScene())
            {
                GameObject go = scene.Make("Entry");
                UITextEntry entry = go.AddComponent<UITextEntry>();
                entry.charFilter = (t, c) => 'x';
                UIInputFilter filter = go.AddComponent<UIInputFilter>();
                filter.mode = UIInputFilter.InputFilterMode.LowerCaseLogin;
                UIKitFrames.Step(0.02);
                Check.Equal('q', entry.charFilter("", 'Q'), "the filter replaces the one there");
                Check.Equal((char)0, entry.charFilter("", '_'));
            }
        }
    }
}
