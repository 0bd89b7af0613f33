using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class FontTests
    {
        public static void TestAScriptFontIsAnEmptyFontThatIsNotDynamic()
        {
            var font = new Font("Script Font");
            Check.Equal("Script Font", font.name, "named");
            Check.False(font.HasCharacter('A'), "no characters");
            Check.Equal(0, font.characterInfo.Length, "empty table");
            string[] names = font.fontNames;
            LogProbe.Clear();
            font.fontNames = new[] { "Sans", null };
            Check.Equal(1, LogProbe.Count("Font.names can only be set for dynamic fonts."), "refused");
            Check.Equal(names.Length, font.fontNames.Length, "names kept");
            font.material = null;
            Check.True(font.material == null, "no material");
            KestoEngine.Object.DestroyImmediate(font);
            Check.Equal("", Check.Throws<NullReferenceException>(() => font.HasCharacter('A')).Message, "gone font");
        }

        public static void TestTheCharacterTableIsReplacedAndIndexed()
        {
            var font = new Font();
            var a = new CharacterInfo();
            a.index = 65;
            a.width = 7.0f;
            a.uv = new Rect(0, 0, 0.5f, 0.5f);
            a.flipped = true;
            var unnamed = new CharacterInfo();
            unnamed.index = -1;
            unnamed.width = 3.0f;
            font.characterInfo = new[] { a, unnamed };
            CharacterInfo[] table = font.characterInfo;
            Check.Equal(2, table.Length, "two records");
            Check.Equal(65, table[0].index, "kept index");
            Check.True(table[0].flipped && table[0].width == 7.0f && table[0].uv == new Rect(0, 0, 0.5f, 0.5f), "fields");
            Check.Equal(1, table[1].index, "the position as index");
            Check.True(font.HasCharacter('A'), "A is in the table");

            CharacterInfo info = new CharacterInfo();
            info.index = 12345;
            Check.False(font.GetCharacterInfo('Z', out info), "missing character");
            Check.Equal(12345, info.index, "out value as it came in");
            Check.True(font.GetCharacterInfo('A', out info), "A");
            Check.Equal(65, info.index, "the character");
            Check.Equal(7.0f, info.width, "advance");
            LogProbe.Clear();
            font.GetCharacterInfo('A', out info, 20, FontStyle.Bold);
            Check.Equal(1, LogProbe.Count("Font size and style overrides are only supported for dynamic fonts."), "override");
            font.RequestCharactersInTexture("abc", 12, FontStyle.Italic);
            KestoEngine.Object.DestroyImmediate(font);
        }
    
        static void Rebuilt(Font font)
        {
            typeof(Font).GetMethod("InvokeFontTextureRebuildCallback_Internal", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic)
                .Invoke(font, null);
        }

        public static void TestRebuildHandlersAreCalledOnceEachInOrder()
        {
            var font = new Font("Rebuilt Font");
            Rebuilt(font);
            string calls = "";
            Font.FontTextureRebuildCallback first = () => calls += "1";
            Font.FontTextureRebuildCallback second = () => calls += "2";
            font.textureRebuilt += first;
            font.textureRebuilt += second;
            Rebuilt(font);
            Check.Equal("12", calls, "each once, in order");
            font.textureRebuilt -= first;
            Rebuilt(font);
            Check.Equal("122", calls, "the other is left");
            Check.True(font.textureRebuildCallback == second, "the callback reads the field");
            font.textureRebuildCallback = null;
            Rebuilt(font);
            Check.Equal("122", calls, "null removes all");
            KestoEngine.Object.DestroyImmediate(font);
        }

        // Four threads adding 2,000 handlers each keep all of them.
        public static void TestConcurrentRegistrationsKeepEveryHandler()
        {
            var font = new Font("Shared Font");
            int count = 0;
            Font.FontTextureRebuildCallback handler = () => ++count;
            var threads = new System.Threading.Thread[4];
            for (int t = 0; t < threads.Length; ++t)
            {
                threads[t] = new System.Threading.Thread(() => {
                    for (int i = 0; i < 2000; ++i)
                        font.textureRebuilt += handler;
                });
                threads[t].Start();
            }
            foreach (var thread in threads)
                thread.Join();
            Check.Equal(8000, font.textureRebuildCallback.GetInvocationList().Length, "every registration");
            Rebuilt(font);
            Check.Equal(8000, count, "every call");
            KestoEngine.Object.DestroyImmediate(font);
        }
    }
}
