using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class GUIStateCacheTests
    {
        public class DragState
        {
        }

        public class FineDragState : DragState
        {
        }

        public class OtherState
        {
        }

        // IDs of their own: the cache lives for the process.
        const int kFirstID = 710400;

        public static void TestGetOrCreateKeepsTheExactType()
        {
            object first = GUIStateCache.GetStateObject(typeof(DragState), kFirstID);
            Check.True(first is DragState && first.GetType() == typeof(DragState), "a new instance of the type");
            Check.True(ReferenceEquals(first, GUIStateCache.GetStateObject(typeof(DragState), kFirstID)), "the same object again");

            object other = GUIStateCache.GetStateObject(typeof(OtherState), kFirstID);
            Check.True(other is OtherState, "another type makes a new object");
            Check.True(GUIStateCache.QueryStateObject(typeof(DragState), kFirstID) == null, "and replaces the first");
            Check.True(ReferenceEquals(other, GUIStateCache.QueryStateObject(typeof(OtherState), kFirstID)));

            // A derived object answers a query for its base type, but get-or-create wants the exact type.
            object fine = GUIStateCache.GetStateObject(typeof(FineDragState), kFirstID + 1);
            Check.True(ReferenceEquals(fine, GUIStateCache.QueryStateObject(typeof(DragState), kFirstID + 1)), "the instance test");
            Check.True(ReferenceEquals(fine, GUIStateCache.QueryStateObject(typeof(object), kFirstID + 1)));
            object plain = GUIStateCache.GetStateObject(typeof(DragState), kFirstID + 1);
            Check.True(!ReferenceEquals(fine, plain) && plain.GetType() == typeof(DragState), "the base type replaces it");
            Check.True(GUIStateCache.QueryStateObject(typeof(FineDragState), kFirstID + 1) == null);
        }

        public static void TestQueryOfAnUnknownIDRaises()
        {
            Check.Throws<KeyNotFoundException>(() => GUIStateCache.QueryStateObject(typeof(DragState), kFirstID + 2));
            Check.Throws<MissingMethodException>(() => GUIStateCache.GetStateObject(typeof(string), kFirstID + 3));
            Check.Throws<KeyNotFoundException>(() => GUIStateCache.QueryStateObject(typeof(string), kFirstID + 3), "nothing stored after a failed creation");
            Check.True(new GUIStateCache() != null, "a plain class with a public constructor");
        }

        public static void TestSettingsDefaultsInFieldOrder()
        {
            GUISettings settings = new GUISettings();
            Check.True(settings.doubleClickSelectsWord);
            Check.True(settings.tripleClickSelectsLine);
            Check.Equal(Color.white, settings.cursorColor);
            Check.Equal(new Color(0.5f, 0.5f, 1.0f, 1.0f), settings.selectionColor);
            Check.Equal(-1.0f, (float)typeof(GUISettings).GetField("m_CursorFlashSpeed",
                System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).GetValue(settings), "the stored flash speed");
            string[] order = { "m_DoubleClickSelectsWord", "m_TripleClickSelectsLine", "m_CursorColor", "m_CursorFlashSpeed", "m_SelectionColor" };
            System.Reflection.FieldInfo[] fields = typeof(GUISettings).GetFields(System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
            Check.Equal(order.Length, fields.Length);
            for (int i = 0; i < order.Length; ++i)
                Check.Equal(order[i], fields[i].Name, "field " + i);

            settings.doubleClickSelectsWord = false;
            settings.tripleClickSelectsLine = false;
            settings.cursorColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            Check.False(settings.doubleClickSelectsWord);
            Check.False(settings.tripleClickSelectsLine);
            Check.Equal(new Color(0.1f, 0.2f, 0.3f, 0.4f), settings.cursorColor, "all four components");
        }
    }
}
