using KestoEngine;

namespace KestoEngineTests
{
    // Over the engine's preferences store through the real internal calls.
    public class PlayerPrefsTests
    {
        public static void TestEachKindReadsAsTheDefaultForTheOthers()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetInt("i", 7);
            PlayerPrefs.SetFloat("f", 2.75f);
            PlayerPrefs.SetString("s", "text");

            Check.Equal(7, PlayerPrefs.GetInt("i"), "int");
            Check.Equal(2.75f, PlayerPrefs.GetFloat("f"), "float");
            Check.Equal("text", PlayerPrefs.GetString("s"), "string");

            Check.Equal(-1, PlayerPrefs.GetInt("f", -1), "no truncated float");
            Check.Equal(-1, PlayerPrefs.GetInt("s", -1), "a string is no int");
            Check.Equal(-1.0f, PlayerPrefs.GetFloat("i", -1.0f), "an int is no float");
            Check.Equal(-1.0f, PlayerPrefs.GetFloat("s", -1.0f), "a string is no float");
            Check.Equal("d", PlayerPrefs.GetString("i", "d"), "an int is no string");
            Check.Equal("d", PlayerPrefs.GetString("f", "d"), "a float is no string");

            // Missing keys with one argument: 0, 0 and the empty string (not null).
            Check.Equal(0, PlayerPrefs.GetInt("missing"), "missing int");
            Check.Equal(0.0f, PlayerPrefs.GetFloat("missing"), "missing float");
            Check.Equal("", PlayerPrefs.GetString("missing"), "missing string");

            // Writing another kind replaces the value.
            PlayerPrefs.SetString("i", "now text");
            Check.Equal(5, PlayerPrefs.GetInt("i", 5), "replaced");
            Check.Equal("now text", PlayerPrefs.GetString("i"), "replacement");
        }

        public static void TestAtSignsAreStoredAsUnderscores()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetFloat("user@host", 0.5f);
            Check.True(PlayerPrefs.HasKey("user@host"), "as given");
            Check.True(PlayerPrefs.HasKey("user_host"), "stored form");
            Check.Equal(0.5f, PlayerPrefs.GetFloat("user_host"), "read through the stored form");
            PlayerPrefs.SetInt("a_b", 1);
            PlayerPrefs.SetInt("a@b", 2);
            Check.Equal(2, PlayerPrefs.GetInt("a_b"), "one preference");
            PlayerPrefs.DeleteKey("user_host");
            Check.False(PlayerPrefs.HasKey("user@host"), "deleted");
        }

        public static void TestNullKeysAndValuesReadAsEmpty()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetString(null, null);
            Check.True(PlayerPrefs.HasKey(""), "empty key");
            Check.Equal("", PlayerPrefs.GetString("", "d"), "empty value");
            Check.Equal("", PlayerPrefs.GetString("missing", null), "null default");
            PlayerPrefs.DeleteAll();
            Check.False(PlayerPrefs.HasKey(""), "all gone");
        }
    }

    // Run while the store refuses every write.
    public class PlayerPrefsRefusedWriteTests
    {
        public static void TestSettersRaiseTheWriteException()
        {
            string[] kinds = { "int", "float", "string" };
            foreach (string kind in kinds)
            {
                try
                {
                    if (kind == "int")
                        PlayerPrefs.SetInt("k", 1);
                    else if (kind == "float")
                        PlayerPrefs.SetFloat("k", 1.0f);
                    else
                        PlayerPrefs.SetString("k", "v");
                    Check.Fail("no exception for " + kind);
                }
                catch (PlayerPrefsWriteException e)
                {
                    Check.Equal(32, e.Message.Length, "fixed message for " + kind);
                }
            }
        }
    }

    // Called by the native test that checks what Save leaves on disk.
    public class PlayerPrefsSaveScenario
    {
        public static void Store()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetInt("saved@int", 42);
            PlayerPrefs.SetFloat("saved.float", 1.25f);
            PlayerPrefs.SetString("saved.string", "tab\there");
            PlayerPrefs.Save();
        }
    }
}

namespace KestoEngineTests
{
    // Run over the device layer's store after the native test stored "otherCode" as a double
    // (1.5) and "otherBool" as a boolean (true).
    public class PlayerPrefsShellStoreTests
    {
        public static void TestValuesOfOtherCodeReadByTheirKind()
        {
            Check.Equal(1.5f, PlayerPrefs.GetFloat("otherCode", -1.0f), "a double is narrowed");
            Check.Equal(-1, PlayerPrefs.GetInt("otherCode", -1), "a double is no int");
            Check.Equal(1, PlayerPrefs.GetInt("otherBool", -1), "a boolean counts as an integer");
            Check.Equal(-1.0f, PlayerPrefs.GetFloat("otherBool", -1.0f), "a boolean is no float");
        }
    }
}
