using System;
using System.Collections;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The layout engine's internal entries and groups, reached by reflection.
    public static class LayoutProbe
    {
        const BindingFlags kAll = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        public static Type Type(string name)
        {
            return typeof(GUI).Assembly.GetType("KestoEngine." + name, true);
        }

        public static object New(string type, params object[] arguments)
        {
            try
            {
                return Activator.CreateInstance(Type(type), kAll, null, arguments, null);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        // An entry of that size range, style and options.
        public static object Entry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, params GUILayoutOption[] options)
        {
            return New("GUILayoutEntry", minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        public static object Group(bool vertical, GUIStyle style, params object[] children)
        {
            object group = New("GUILayoutGroup");
            Set(group, "isVertical", vertical);
            if (style != null)
                Set(group, "style", style);
            foreach (object child in children)
                Call(group, "Add", child);
            return group;
        }

        static MemberInfo Member(Type type, string name)
        {
            for (; type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField(name, kAll | BindingFlags.DeclaredOnly);
                if (field != null)
                    return field;
                PropertyInfo property = type.GetProperty(name, kAll | BindingFlags.DeclaredOnly);
                if (property != null)
                    return property;
            }
            throw new ArgumentException("no member " + name);
        }

        public static object Get(object target, string name)
        {
            MemberInfo member = Member(target as Type ?? target.GetType(), name);
            object instance = target is Type ? null : target;
            FieldInfo field = member as FieldInfo;
            return field != null ? field.GetValue(instance) : ((PropertyInfo)member).GetValue(instance, null);
        }

        public static void Set(object target, string name, object value)
        {
            MemberInfo member = Member(target as Type ?? target.GetType(), name);
            object instance = target is Type ? null : target;
            FieldInfo field = member as FieldInfo;
            if (field != null)
                field.SetValue(instance, value);
            else
                ((PropertyInfo)member).SetValue(instance, value, null);
        }

        public static float F(object target, string name)
        {
            return Convert.ToSingle(Get(target, name));
        }

        public static Rect R(object target)
        {
            return (Rect)Get(target, "rect");
        }

        public static object Call(object target, string name, params object[] arguments)
        {
            Type type = target as Type ?? target.GetType();
            MethodInfo method = null;
            for (Type t = type; method == null && t != null; t = t.BaseType)
                foreach (MethodInfo m in t.GetMethods(kAll | BindingFlags.DeclaredOnly))
                    if (m.Name == name && m.GetParameters().Length == arguments.Length)
                        method = m;
            try
            {
                return method.Invoke(target is Type ? null : target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        // The four passes in their order.
        public static void Layout(object group, float x, float width, float y, float height)
        {
            Call(group, "CalcWidth");
            Call(group, "SetHorizontal", x, width);
            Call(group, "CalcHeight");
            Call(group, "SetVertical", y, height);
        }

        public static GUIStyle Style(RectOffset margin, RectOffset padding)
        {
            GUIStyle style = new GUIStyle();
            if (margin != null)
                style.margin = margin;
            if (padding != null)
                style.padding = padding;
            style.stretchWidth = false;
            return style;
        }

        public static GUIStyle Space()
        {
            return (GUIStyle)Get(typeof(GUILayoutUtility), "spaceStyle");
        }
    }

    public class GUILayoutTests
    {
        static readonly GUIStyle Plain = LayoutProbe.Style(null, null);

        static object Entry(float width, float height, GUIStyle style)
        {
            return LayoutProbe.Entry(width, width, height, height, style);
        }

        public static void TestTheEntryAndGroupDefaults()
        {
            Check.Equal(new Rect(0, 0, 1, 1), (Rect)LayoutProbe.Get(LayoutProbe.Type("GUILayoutEntry"), "kPlaceholderRect"), "the placeholder");
            object group = LayoutProbe.New("GUILayoutGroup");
            var rows = new[] { "stretchCountX", "stretchCountY", "childMinWidth", "childMaxWidth", "childMinHeight", "childMaxHeight" };
            foreach (string name in rows)
                Check.Equal(100f, LayoutProbe.F(group, name), name);
            Check.Equal(-1, (int)LayoutProbe.Get(group, "windowID"), "no window");
            Check.True((bool)LayoutProbe.Get(group, "isVertical"), "vertical");
            Check.True(ReferenceEquals(GUIStyle.none, LayoutProbe.Get(group, "style")), "no style");
            object entry = LayoutProbe.New("GUILayoutEntry", 1f, 2f, 3f, 4f, null);
            Check.True(ReferenceEquals(GUIStyle.none, LayoutProbe.Get(entry, "style")), "a null style becomes none");
        }

        public static void TestAnEmptyGroupMeasuresItsPadding()
        {
            object group = LayoutProbe.Group(true, LayoutProbe.Style(null, new RectOffset(3, 5, 2, 7)));
            LayoutProbe.Call(group, "CalcWidth");
            LayoutProbe.Call(group, "CalcHeight");
            Check.Equal(8f, LayoutProbe.F(group, "minWidth"));
            Check.Equal(8f, LayoutProbe.F(group, "maxWidth"));
            Check.Equal(9f, LayoutProbe.F(group, "minHeight"));
            Check.Equal(9f, LayoutProbe.F(group, "maxHeight"));
        }

        public static void TestFacingMarginsCollapseAndASpaceBreaksNone()
        {
            GUIStyle right4 = LayoutProbe.Style(new RectOffset(0, 4, 0, 0), null);
            GUIStyle left6 = LayoutProbe.Style(new RectOffset(6, 0, 0, 0), null);
            object a = Entry(50, 20, right4), b = Entry(50, 20, left6);
            object row = LayoutProbe.Group(false, null, a, b);
            LayoutProbe.Layout(row, 0, 106, 0, 20);
            Check.Equal(106f, LayoutProbe.F(row, "minWidth"), "6 between, not 10");
            Check.Equal(56f, LayoutProbe.R(b).x, "the second button");

            object c = Entry(50, 20, right4), space = Entry(10, 0, LayoutProbe.Space()), d = Entry(50, 20, left6);
            row = LayoutProbe.Group(false, null, c, space, d);
            LayoutProbe.Layout(row, 0, 116, 0, 20);
            Check.Equal(116f, LayoutProbe.F(row, "minWidth"), "the space adds only its width");
            Check.Equal(50f, LayoutProbe.R(space).x, "no margin before the space");
            Check.Equal(66f, LayoutProbe.R(d).x, "the margin after it is the one before it");

            // The first's left and the last's right margin count only against the padding.
            GUIStyle outer = LayoutProbe.Style(new RectOffset(5, 0, 0, 0), null);
            object e = Entry(50, 20, outer);
            row = LayoutProbe.Group(false, LayoutProbe.Style(null, new RectOffset(3, 0, 0, 0)), e);
            LayoutProbe.Layout(row, 0, 55, 0, 20);
            Check.Equal(55f, LayoutProbe.F(row, "minWidth"), "the larger of padding 3 and margin 5");
            Check.Equal(5f, LayoutProbe.R(e).x);
        }

        public static void TestAVerticalGroupHandsItsChildrensSmallestMarginUpOrMergesItWithItsPadding()
        {
            var rows = new[] {
                new { padding = (RectOffset)null, minWidth = 54f, marginLeft = 4, x = 0f, x2 = 4f },
                new { padding = new RectOffset(2, 0, 0, 0), minWidth = 58f, marginLeft = 0, x = 4f, x2 = 8f },
            };
            foreach (var row in rows)
            {
                object a = Entry(50, 20, LayoutProbe.Style(new RectOffset(4, 0, 0, 0), null));
                object b = Entry(50, 20, LayoutProbe.Style(new RectOffset(8, 0, 0, 0), null));
                object column = LayoutProbe.Group(true, row.padding != null ? LayoutProbe.Style(null, row.padding) : null, a, b);
                LayoutProbe.Layout(column, 0, row.minWidth, 0, 40);
                Check.Equal(row.minWidth, LayoutProbe.F(column, "minWidth"), "width with padding " + row.padding);
                Check.Equal(row.marginLeft, ((RectOffset)LayoutProbe.Get(column, "margin")).left, "margin");
                Check.Equal(row.x, LayoutProbe.R(a).x, "first child");
                Check.Equal(row.x2, LayoutProbe.R(b).x, "second child");
            }
        }

        public static void TestStackingInterpolatesBetweenTheRangesThenGivesTheSurplusByWeight()
        {
            object a = LayoutProbe.Entry(50, 100, 10, 10, Plain), b = LayoutProbe.Entry(50, 100, 10, 10, Plain);
            object row = LayoutProbe.Group(false, null, a, b);
            LayoutProbe.Layout(row, 0, 150, 0, 10);
            Check.Equal(new Rect(0, 0, 75, 10), LayoutProbe.R(a), "t = 0.5");
            Check.Equal(new Rect(75, 0, 75, 10), LayoutProbe.R(b));

            object wide = Entry(50, 10, Plain), other = Entry(50, 10, Plain);
            LayoutProbe.Set(wide, "stretchWidth", 1);
            row = LayoutProbe.Group(false, null, wide, other);
            LayoutProbe.Layout(row, 0, 300, 0, 10);
            Check.Equal(250f, LayoutProbe.R(wide).width, "the stretching child");
            Check.Equal(new Rect(250, 0, 50, 10), LayoutProbe.R(other));

            // The same down a column.
            object top = Entry(10, 50, Plain), bottom = Entry(10, 50, Plain);
            LayoutProbe.Set(top, "stretchHeight", 1);
            object column = LayoutProbe.Group(true, null, top, bottom);
            LayoutProbe.Layout(column, 0, 10, 0, 300);
            Check.Equal(250f, LayoutProbe.R(top).height, "column");
            Check.Equal(250f, LayoutProbe.R(bottom).y);
        }

        public static void TestOnlyTheStackingAxisIsRoundedHalvesToEven()
        {
            var rows = new[] { new { first = 10.5f, x = 10f, width = 10f }, new { first = 11.5f, x = 12f, width = 12f } };
            foreach (var row in rows)
            {
                object a = Entry(row.first, 10, Plain), b = Entry(5, 10, Plain);
                object line = LayoutProbe.Group(false, null, a, b);
                LayoutProbe.Layout(line, 0, row.first + 5, 0, 10);
                Check.Equal(row.x, LayoutProbe.R(b).x, "x after " + row.first);
                Check.Equal(row.width, LayoutProbe.R(a).width, "width " + row.first);

                object c = Entry(10, 10, Plain);
                object column = LayoutProbe.Group(true, null, c);
                LayoutProbe.Call(column, "CalcWidth");
                LayoutProbe.Call(column, "SetHorizontal", row.first, 10f);
                Check.Equal(row.first, LayoutProbe.R(c).x, "across the stacking axis unrounded");
            }
        }

        public static void TestGivenMaximaFixedStylesAndCrossAxisHeights()
        {
            object stretching = Entry(10, 10, Plain);
            LayoutProbe.Set(stretching, "stretchWidth", 1);
            object row = LayoutProbe.Group(false, null, stretching);
            LayoutProbe.Set(row, "maxWidth", 40f);
            LayoutProbe.Call(row, "CalcWidth");
            Check.Equal(0, (int)LayoutProbe.Get(row, "stretchWidth"), "a given maximum stops stretching");
            Check.Equal(40f, LayoutProbe.F(row, "maxWidth"));

            GUIStyle fixedStyle = LayoutProbe.Style(null, null);
            fixedStyle.fixedWidth = 77;
            row = LayoutProbe.Group(false, fixedStyle, Entry(10, 10, Plain));
            LayoutProbe.Call(row, "CalcWidth");
            Check.Equal(77f, LayoutProbe.F(row, "minWidth"), "fixed width");
            Check.Equal(77f, LayoutProbe.F(row, "maxWidth"));

            GUIStyle tall = LayoutProbe.Style(new RectOffset(0, 0, 3, 9), null);
            row = LayoutProbe.Group(false, null, LayoutProbe.Entry(10, 10, 5, 30, tall), LayoutProbe.Entry(10, 10, 12, 20, tall));
            LayoutProbe.Call(row, "CalcWidth");
            LayoutProbe.Call(row, "CalcHeight");
            Check.Equal(12f, LayoutProbe.F(row, "minHeight"), "the largest minimum, without margins");
            Check.Equal(30f, LayoutProbe.F(row, "maxHeight"), "the largest maximum");
            Check.Equal(3, ((RectOffset)LayoutProbe.Get(row, "margin")).top, "margins handed up");
        }

        public static void TestHandingOutRectsPastTheEndThrowsAndGetLastLogs()
        {
            object a = Entry(10, 10, Plain);
            object group = LayoutProbe.Group(true, null, a);
            LogProbe.Clear();
            Check.Equal(new Rect(0, 0, 1, 1), (Rect)LayoutProbe.Call(group, "GetLast"), "at cursor 0");
            Check.Equal(1, LogProbe.Count("GetLast"), "an error at cursor 0");
            Check.True(ReferenceEquals(a, LayoutProbe.Call(group, "GetNext")), "the child");
            Check.Throws<ArgumentException>(() => LayoutProbe.Call(group, "GetNext"), "one too many");
            Check.Throws<ArgumentException>(() => LayoutProbe.Call(group, "PeekNext"), "peek too");
            Check.Equal(1, (int)LayoutProbe.Get(group, "cursor"), "the cursor stays");
            LayoutProbe.Set(group, "cursor", 3);
            LogProbe.Clear();
            Check.Equal(new Rect(0, 0, 1, 1), (Rect)LayoutProbe.Call(group, "GetLast"), "past the end");
            Check.Equal(1, LogProbe.Count("3"), "the cursor in the error");
            Check.True(LayoutProbe.Call(group, "ToString").ToString().Contains("GUILayoutEntry"), "the debug text lists the child");
        }

        public static void TestOptionsOnEntriesAndGroups()
        {
            GUIStyle stretching = new GUIStyle();
            stretching.stretchWidth = true;
            GUIStyle fixedStyle = new GUIStyle();
            fixedStyle.fixedWidth = 30;
            var rows = new[] {
                new { natural = 0f, style = Plain, options = new[] { GUILayout.Width(100), GUILayout.MaxWidth(50) }, min = 50f, max = 50f, stretch = 0 },
                new { natural = 60f, style = Plain, options = new[] { GUILayout.MinWidth(80) }, min = 80f, max = 80f, stretch = 0 },
                new { natural = 120f, style = Plain, options = new[] { GUILayout.MinWidth(80) }, min = 80f, max = 120f, stretch = 0 },
                new { natural = 0f, style = Plain, options = new[] { GUILayout.Width(100), GUILayout.MinWidth(150) }, min = 150f, max = 150f, stretch = 0 },
                new { natural = 60f, style = Plain, options = new[] { GUILayout.MaxWidth(0) }, min = 0f, max = 0f, stretch = 0 },
                new { natural = 60f, style = stretching, options = new[] { GUILayout.ExpandWidth(false) }, min = 60f, max = 60f, stretch = 0 },
                new { natural = 60f, style = fixedStyle, options = new[] { GUILayout.ExpandWidth(true) }, min = 60f, max = 60f, stretch = 1 },
            };
            foreach (var row in rows)
            {
                object entry = LayoutProbe.Entry(row.natural, row.natural, 10, 10, row.style, row.options);
                string label = row.options.Length + " options on " + row.natural;
                Check.Equal(row.min, LayoutProbe.F(entry, "minWidth"), label);
                Check.Equal(row.max, LayoutProbe.F(entry, "maxWidth"), label);
                Check.Equal(row.stretch, (int)LayoutProbe.Get(entry, "stretchWidth"), label);
            }
            object heights = LayoutProbe.Entry(0, 0, 20, 20, Plain, GUILayout.MinHeight(30), GUILayout.MaxHeight(25), GUILayout.ExpandHeight(true));
            Check.Equal(25f, LayoutProbe.F(heights, "minHeight"), "the maximum lowers the minimum");
            Check.Equal(1, (int)LayoutProbe.Get(heights, "stretchHeight"), "a later option overrides");

            // A height option makes a styleless group keep its children's margin in its width.
            foreach (bool given in new[] { false, true })
            {
                object child = Entry(50, 10, LayoutProbe.Style(new RectOffset(4, 0, 0, 0), null));
                object group = LayoutProbe.Group(true, null, child);
                if (given)
                    LayoutProbe.Call(group, "ApplyOptions", (object)new[] { GUILayout.Height(50) });
                Check.Equal(given, (bool)LayoutProbe.Get(group, "heightOptionGiven"), "flag");
                Check.False((bool)LayoutProbe.Get(group, "widthOptionGiven"), "width flag");
                LayoutProbe.Call(group, "CalcWidth");
                Check.Equal(given ? 54f : 50f, LayoutProbe.F(group, "minWidth"), "width with the option " + given);
                Check.Equal(given ? 0 : 4, ((RectOffset)LayoutProbe.Get(group, "margin")).left, "margin with the option " + given);
            }
            object spaced = LayoutProbe.New("GUILayoutGroup");
            LayoutProbe.Call(spaced, "ApplyOptions", (object)new[] { (GUILayoutOption)LayoutProbe.New("GUILayoutOption", Enum.ToObject(LayoutProbe.Type("GUILayoutOption+Type"), 13), 7) });
            Check.Equal(7f, LayoutProbe.F(spaced, "spacing"), "type 13 sets the spacing");
            Check.Throws<InvalidCastException>(() => LayoutProbe.Entry(0, 0, 0, 0, GUIStyle.none,
                (GUILayoutOption)LayoutProbe.New("GUILayoutOption", Enum.ToObject(LayoutProbe.Type("GUILayoutOption+Type"), 6), 1f)), "a float for a stretch");
        }

        public static void TestScrollGroupsReserveRoomAndLetTheContentBeLarger()
        {
            GUIStyle bar = new GUIStyle();
            bar.fixedWidth = 15;
            bar.fixedHeight = 15;
            object content = Entry(500, 40, Plain);
            object scroll = LayoutProbe.New("GUILayoutScrollGroup");
            LayoutProbe.Set(scroll, "horizontalScrollbar", bar);
            LayoutProbe.Set(scroll, "verticalScrollbar", bar);
            LayoutProbe.Call(scroll, "Add", content);
            LayoutProbe.Layout(scroll, 0, 300, 0, 200);
            Check.True((bool)LayoutProbe.Get(scroll, "needsHorizontalScrollbar"), "a horizontal bar");
            Check.Equal(500f, LayoutProbe.F(scroll, "clientWidth"), "the content's width");
            Check.Equal(300f, LayoutProbe.R(scroll).width, "the view's width");
            Check.Equal(500f, LayoutProbe.R(content).width, "the content laid out wide");
            Check.Equal(185f, LayoutProbe.F(scroll, "clientHeight"), "the bar's height off the view");

            var minimums = new[] { new { width = 500f, min = 32f }, new { width = 20f, min = 20f } };
            foreach (var row in minimums)
            {
                object group = LayoutProbe.New("GUILayoutScrollGroup");
                LayoutProbe.Call(group, "Add", Entry(row.width, 10, Plain));
                LayoutProbe.Call(group, "CalcWidth");
                Check.Equal(row.min, LayoutProbe.F(group, "minWidth"), "minimum for content " + row.width);
            }

            // Taller than the view: the content is redone in the width the vertical bar leaves.
            object column = Entry(80, 300, Plain);
            LayoutProbe.Set(column, "maxWidth", 200f);
            object tall = LayoutProbe.New("GUILayoutScrollGroup");
            LayoutProbe.Set(tall, "horizontalScrollbar", bar);
            LayoutProbe.Set(tall, "verticalScrollbar", bar);
            LayoutProbe.Call(tall, "Add", column);
            LayoutProbe.Layout(tall, 0, 100, 0, 100);
            Check.Equal(85f, LayoutProbe.F(tall, "clientWidth"), "narrowed by the bar");
            Check.Equal(85f, LayoutProbe.R(column).width, "the content follows");
            Check.Equal(300f, LayoutProbe.F(tall, "clientHeight"), "the content's height");
            Check.Equal(100f, LayoutProbe.R(tall).width, "the view keeps its width");
        }

        public static void TestAspectGridAndWordWrapEntries()
        {
            object aspect = LayoutProbe.New("GUILayoutAspectEntry", 2f, null);
            LayoutProbe.Call(aspect, "SetHorizontal", 0f, 100f);
            LayoutProbe.Call(aspect, "CalcHeight");
            Check.Equal(50f, LayoutProbe.F(aspect, "minHeight"), "aspect 2 at width 100");
            Check.Equal(50f, LayoutProbe.F(aspect, "maxHeight"));

            GUIStyle button = LayoutProbe.Style(new RectOffset(2, 4, 0, 0), null);
            button.fixedHeight = 20;
            button.fixedWidth = 30;
            GUIContent[] seven = new GUIContent[7];
            for (int i = 0; i < 7; ++i)
                seven[i] = new GUIContent("b" + i);
            object grid = LayoutProbe.New("GUILayoutGridEntry", seven, 3, button, null);
            Check.Equal(3, (int)LayoutProbe.Call(grid, "GetRows"), "7 in 3 columns");
            Check.Equal(30 * 3 + 8f, LayoutProbe.F(grid, "minWidth"), "spacing 4 * 2");
            Check.Equal(60f, LayoutProbe.F(grid, "minHeight"), "no vertical margins");

            GUIStyle even = LayoutProbe.Style(new RectOffset(4, 4, 0, 0), null);
            even.fixedHeight = 20;
            object sized = LayoutProbe.New("GUILayoutGridEntry", seven, 3, even, new[] { GUILayout.Width(128) });
            Check.Equal(40f, LayoutProbe.F(sized, "minCellWidth"), "(128 - 8) / 3");
            Check.Equal(40f, LayoutProbe.F(sized, "maxCellWidth"));
            Check.Equal(128f, LayoutProbe.F(sized, "minWidth"));

            object empty = LayoutProbe.New("GUILayoutGridEntry", new GUIContent[0], 3, even, null);
            Check.Equal(0f, LayoutProbe.F(empty, "minWidth"), "no contents, no size");

            GUIStyle wrapping = new GUIStyle();
            wrapping.wordWrap = true;
            object wrap = LayoutProbe.New("GUILayoutWordWrapEntry", wrapping, new GUIContent("some words to wrap"), new[] { GUILayout.Height(30) });
            LayoutProbe.Call(wrap, "SetHorizontal", 0f, 5f);
            LayoutProbe.Call(wrap, "CalcHeight");
            Check.Equal(30f, LayoutProbe.F(wrap, "minHeight"), "a fixed height stays");
            Check.Equal(30f, LayoutProbe.F(wrap, "maxHeight"));
        }
    }
}
