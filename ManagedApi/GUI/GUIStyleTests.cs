using System;
using System.Reflection;
using System.Runtime.Serialization;
using KestoEngine;

namespace KestoEngineTests
{
    public class GUIStyleTests
    {
        // The engine-internal members, reached by reflection.
        static object Call(object target, string method, params object[] args)
        {
            return target.GetType().GetMethod(method, BindingFlags.Instance | BindingFlags.NonPublic).Invoke(target, args);
        }

        static Vector2 ClipOffset(GUIStyle style)
        {
            return (Vector2)typeof(GUIStyle).GetProperty("Internal_clipOffset", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(style, null);
        }

        static void SetClipOffset(GUIStyle style, Vector2 value)
        {
            typeof(GUIStyle).GetProperty("Internal_clipOffset", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(style, value, null);
        }

        public static void TestNewStyleHoldsTheDefaults()
        {
            GUIStyle style = new GUIStyle();
            Check.Equal("", style.name);
            Check.True(style.stretchWidth, "stretchWidth");
            Check.False(style.stretchHeight, "stretchHeight");
            Check.True(style.richText, "richText");
            Check.False(style.wordWrap, "wordWrap");
            Check.Equal(ImagePosition.ImageLeft, style.imagePosition);
            Check.Equal(TextAnchor.UpperLeft, style.alignment);
            Check.Equal(TextClipping.Overflow, style.clipping);
            Check.Equal(FontStyle.Normal, style.fontStyle);
            Check.Equal(0, style.fontSize);
            Check.Equal(0f, style.fixedWidth);
            Check.Equal(0f, style.fixedHeight);
            Check.Equal(new Vector2(0, 0), style.contentOffset);
            Check.Equal(new Vector2(0, 0), ClipOffset(style));
            GUIStyleState[] states = { style.normal, style.hover, style.active, style.focused, style.onNormal, style.onHover, style.onActive, style.onFocused };
            foreach (GUIStyleState state in states)
            {
                Check.Equal(new Color(0, 0, 0, 1), state.textColor);
                Check.True(state.background == null, "no background");
            }
            RectOffset[] offsets = { style.border, style.margin, style.padding, style.overflow };
            foreach (RectOffset offset in offsets)
                Check.Equal("RectOffset (l:0 r:0 t:0 b:0)", offset.ToString());
            Check.True(Call(style, "GetFontInternal") == null, "no font");
            Check.Equal(new Color(0, 0, 0, 1), new GUIStyleState().textColor);
        }

        public static void TestEveryPropertyRoundTripsThroughTheNativeStyle()
        {
            GUIStyle style = new GUIStyle();
            style.name = "button \u00e9";
            style.imagePosition = ImagePosition.TextOnly;
            style.alignment = TextAnchor.LowerRight;
            style.wordWrap = true;
            style.clipping = TextClipping.Clip;
            style.contentOffset = new Vector2(1.5f, -2f);
            SetClipOffset(style, new Vector2(3f, 4f));
            style.fixedWidth = 30f;
            style.fixedHeight = 40f;
            style.stretchWidth = false;
            style.stretchHeight = true;
            style.fontSize = 17;
            style.fontStyle = FontStyle.BoldAndItalic;
            style.richText = false;
            style.onFocused.textColor = new Color(0.25f, 0.5f, 0.75f, 1f);
            style.overflow.bottom = -9;

            // A copy reads the native record, not managed caches.
            GUIStyle copy = new GUIStyle(style);
            Check.Equal("button \u00e9", copy.name);
            Check.Equal(ImagePosition.TextOnly, copy.imagePosition);
            Check.Equal(TextAnchor.LowerRight, copy.alignment);
            Check.True(copy.wordWrap, "wordWrap");
            Check.Equal(TextClipping.Clip, copy.clipping);
            Check.Equal(new Vector2(1.5f, -2f), copy.contentOffset);
            Check.Equal(new Vector2(3f, 4f), ClipOffset(copy));
            Check.Equal(30f, copy.fixedWidth);
            Check.Equal(40f, copy.fixedHeight);
            Check.False(copy.stretchWidth, "stretchWidth");
            Check.True(copy.stretchHeight, "stretchHeight");
            Check.Equal(17, copy.fontSize);
            Check.Equal(FontStyle.BoldAndItalic, copy.fontStyle);
            Check.False(copy.richText, "richText");
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1f), copy.onFocused.textColor);
            Check.Equal(-9, copy.overflow.bottom);
            Check.Equal("GUIStyle 'button \u00e9'", copy.ToString());

            // The copy is independent.
            copy.name = "other";
            copy.overflow.bottom = 1;
            Check.Equal("button \u00e9", style.name);
            Check.Equal(-9, style.overflow.bottom);
            style.name = null;
            Check.Equal("", style.name);
        }

        public static void TestStateAndOffsetWrappersAreMadeOnceAndWriteThrough()
        {
            GUIStyle style = new GUIStyle();
            Check.True(object.ReferenceEquals(style.normal, style.normal), "same state wrapper");
            Check.True(object.ReferenceEquals(style.padding, style.padding), "same offset wrapper");
            Check.False(object.ReferenceEquals(style.normal, style.hover), "one wrapper per state");

            // Setting copies the values; the wrapper given is not kept.
            style.normal.textColor = new Color(1, 0, 0, 1);
            style.hover = style.normal;
            style.normal.textColor = new Color(0, 1, 0, 1);
            Check.Equal(new Color(1, 0, 0, 1), style.hover.textColor);
            Check.Equal(new Color(0, 1, 0, 1), style.normal.textColor);

            style.padding = new RectOffset(1, 2, 3, 4);
            style.margin = style.padding;
            style.padding.left = 10;
            Check.Equal("RectOffset (l:1 r:2 t:3 b:4)", style.margin.ToString());
            Check.Equal(10, style.padding.left);

            GUIStyleState own = new GUIStyleState();
            own.textColor = new Color(0, 0, 1, 0.5f);
            style.onActive = own;
            own.textColor = new Color(1, 1, 1, 1);
            Check.Equal(new Color(0, 0, 1, 0.5f), style.onActive.textColor);

            Check.Throws<NullReferenceException>(delegate { style.normal = null; }, "null state");
            Check.Throws<NullReferenceException>(delegate { style.border = null; }, "null offset");
            Check.Throws<NullReferenceException>(delegate { new GUIStyle(null); }, "null source style");
        }

        public static void TestRectOffsetArithmetic()
        {
            RectOffset offset = new RectOffset(1, 2, 3, 4);
            Check.Equal(1, offset.left);
            Check.Equal(2, offset.right);
            Check.Equal(3, offset.top);
            Check.Equal(4, offset.bottom);
            Check.Equal(3, offset.horizontal);
            Check.Equal(7, offset.vertical);
            Check.Equal(new Rect(9, 7, 103, 107), offset.Add(new Rect(10, 10, 100, 100)));
            Check.Equal(new Rect(11, 13, 97, 93), offset.Remove(new Rect(10, 10, 100, 100)));
            Check.Equal(new Rect(10, 10, 100, 50), offset.Remove(offset.Add(new Rect(10, 10, 100, 50))));
            Check.Equal("RectOffset (l:1 r:2 t:3 b:4)", offset.ToString());
            RectOffset empty = new RectOffset();
            Check.Equal(0, empty.horizontal + empty.vertical);
        }

        public static void TestScreenSizeAndHeightDependence()
        {
            GUIStyle style = new GUIStyle();
            style.padding = new RectOffset(1, 2, 3, 4);
            Check.Equal(new Vector2(14, 12), style.CalcScreenSize(new Vector2(10.2f, 5)));
            style.fixedWidth = 50;
            Check.Equal(new Vector2(50, 12), style.CalcScreenSize(new Vector2(10.2f, 5)));
            style.fixedHeight = 8;
            Check.Equal(new Vector2(50, 8), style.CalcScreenSize(new Vector2(10.2f, 5)));

            // (fixedHeight, wordWrap, imagePosition, expected)
            object[,] cases = {
                { 0f, true, ImagePosition.ImageLeft, true },
                { 0f, true, ImagePosition.TextOnly, true },
                { 0f, true, ImagePosition.ImageOnly, false },
                { 0f, false, ImagePosition.ImageLeft, false },
                { 5f, true, ImagePosition.ImageLeft, false },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                style.fixedHeight = (float)cases[i, 0];
                style.wordWrap = (bool)cases[i, 1];
                style.imagePosition = (ImagePosition)cases[i, 2];
                Check.Equal((bool)cases[i, 3], style.heightDependsOnWidth, "case " + i);
            }
        }

        public static void TestNoneIsMadeOnce()
        {
            Check.True(GUIStyle.none != null, "none");
            Check.True(object.ReferenceEquals(GUIStyle.none, GUIStyle.none), "same none");
            Check.True(GUIStyle.showKeyboardFocus, "keyboard focus shown by default");
        }

        public static void TestReferencesSetToNullReadBackAsNull()
        {
            GUIStyle style = new GUIStyle();
            Call(style, "SetFontInternal", new object[] { null });
            Check.True(Call(style, "GetFontInternal") == null, "font");
            style.normal.background = null;
            Check.True(style.normal.background == null, "background");
        }

        public static void TestBackgroundsAreKeptAsReferencesAndCopiedWithTheirState()
        {
            GUIStyle style = new GUIStyle();
            Texture2D texture = new Texture2D(4, 4);
            style.hover.background = texture;
            Check.True(style.hover.background == texture, "hover background");
            Check.True(style.normal.background == null, "normal background");
            style.active = style.hover;
            Check.True(style.active.background == texture, "copied background");
            Check.True(new GUIStyle(style).hover.background == texture, "background of a copy");
            Call(style, "CacheObjectReferences");
            style.hover.background = null;
            Check.True(style.hover.background == null, "cleared background");
            Check.True(style.active.background == texture, "the copy keeps its own");
        }

        public static void TestWrappersWithoutARecordRaiseAnEmptyNullReference()
        {
            // Objects whose constructor never ran hold no record.
            RectOffset offset = (RectOffset)FormatterServices.GetUninitializedObject(typeof(RectOffset));
            GUIStyle style = (GUIStyle)FormatterServices.GetUninitializedObject(typeof(GUIStyle));
            GUIStyleState state = (GUIStyleState)FormatterServices.GetUninitializedObject(typeof(GUIStyleState));
            Check.Equal("", Check.Throws<NullReferenceException>(delegate { int l = offset.left; }, "offset").Message);
            Check.Throws<NullReferenceException>(delegate { string n = style.name; }, "style name");
            Check.Throws<NullReferenceException>(delegate { style.fontSize = 3; }, "style font size");
            Check.Throws<NullReferenceException>(delegate { GUIStyleState s = style.normal; }, "style state");
            Check.Throws<NullReferenceException>(delegate { Color c = state.textColor; }, "state colour");
            Check.Throws<NullReferenceException>(delegate { new GUIStyle(style); }, "copy of a style without a record");
            GC.KeepAlive(offset);
        }

        public static void TestFinalizersFreeOwnedRecordsOnly()
        {
            // Views outliving their style's last direct reference keep it alive; owned records
            // are freed once each.
            GUIStyleState kept = null;
            RectOffset keptOffset = null;
            for (int i = 0; i < 2000; ++i)
            {
                GUIStyle style = new GUIStyle();
                style.name = "s" + i;
                kept = style.hover;
                keptOffset = style.overflow;
                new RectOffset(i, i, i, i).ToString();
                new GUIStyleState().textColor = new Color(1, 1, 1, 1);
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            kept.textColor = new Color(0.5f, 0.5f, 0.5f, 1);
            Check.Equal(new Color(0.5f, 0.5f, 0.5f, 1), kept.textColor);
            keptOffset.top = 6;
            Check.Equal(6, keptOffset.top);
        }
    }

    // A script's style that declares a field named like the record's.
    public class ShadowingStyle : GUIStyle
    {
        public IntPtr m_Ptr;
        public long after;
    }

    public class GUIStyleSubclassTests
    {
        public static void TestASubclassFieldNamedLikeTheRecordIsLeftAlone()
        {
            ShadowingStyle shadowing = new ShadowingStyle();
            Check.True(shadowing.m_Ptr == IntPtr.Zero, "the subclass's own field is not the record");
            shadowing.fontSize = 17;
            Check.Equal(17, shadowing.fontSize);
            Check.True(shadowing.after == 0, "nothing is written past the record");
            GUIStyle plain = new GUIStyle();
            plain.fontSize = 9;
            Check.Equal(9, plain.fontSize);
            Check.Equal(17, shadowing.fontSize);
        }
    }
}
