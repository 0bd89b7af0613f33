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
    }
}
