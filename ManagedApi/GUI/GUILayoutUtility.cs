using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The automatic layout: one layout tree per script instance and per window, built from the
    // rect requests of the layout event, sized and placed when its GUI code has returned, and
    // handed out again in the same order in every later event of the frame.
    public partial class GUILayoutUtility
    {
        // The layout state of one script instance or one window.
        internal sealed class LayoutCache
        {
            // The innermost open group, which takes the next control's entry.
            internal GUILayoutGroup topLevel = new GUILayoutGroup();
            // The open groups; the bottom one is the root.
            internal Stack layoutGroups = new Stack();
            // The free-standing groups (areas) of this pass.
            internal GUILayoutGroup windows = new GUILayoutGroup();

            internal LayoutCache()
            {
                layoutGroups.Push(topLevel);
            }

            // Shares the other cache's objects.
            internal LayoutCache(LayoutCache other)
            {
                topLevel = other.topLevel;
                layoutGroups = other.layoutGroups;
                windows = other.windows;
            }
        }

        static readonly Dictionary<int, LayoutCache> s_StoredLayouts = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_StoredWindows = new Dictionary<int, LayoutCache>();
        // The working cache: it points at the objects of the cache selected last.
        internal static LayoutCache current = new LayoutCache();
        internal static readonly Rect kPlaceholderRect = new Rect(0, 0, 1, 1);
        static GUIStyle s_SpaceStyle;

        // The cache of the script instance or window, made on first use and kept.
        internal static LayoutCache SelectIDList(int instanceID, bool isWindow)
        {
            Dictionary<int, LayoutCache> store = isWindow ? s_StoredWindows : s_StoredLayouts;
            LayoutCache cache;
            if (!store.TryGetValue(instanceID, out cache))
            {
                cache = new LayoutCache();
                store[instanceID] = cache;
            }
            current.topLevel = cache.topLevel;
            current.layoutGroups = cache.layoutGroups;
            current.windows = cache.windows;
            return cache;
        }

        // The start of a script's pass: a fresh tree in the layout event, the last one otherwise.
        internal static void Begin(int instanceID)
        {
            LayoutCache cache = SelectIDList(instanceID, false);
            if (Event.current.type == EventType.Layout)
            {
                current.topLevel = cache.topLevel = new GUILayoutGroup();
                current.layoutGroups.Clear();
                current.layoutGroups.Push(current.topLevel);
                current.windows = cache.windows = new GUILayoutGroup();
            }
            else
            {
                current.topLevel = cache.topLevel;
                current.layoutGroups = cache.layoutGroups;
                current.windows = cache.windows;
            }
        }

        // The start of a window's function: its root group carries the window's ID and style.
        internal static void BeginWindow(int windowID, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectIDList(windowID, true);
            if (Event.current.type == EventType.Layout)
            {
                current.topLevel = cache.topLevel = new GUILayoutGroup();
                current.topLevel.style = style != null ? style : GUIStyle.none;
                current.topLevel.windowID = windowID;
                if (options != null)
                    current.topLevel.ApplyOptions(options);
                current.layoutGroups.Clear();
                current.layoutGroups.Push(current.topLevel);
                current.windows = cache.windows = new GUILayoutGroup();
            }
            else
            {
                current.topLevel = cache.topLevel;
                current.layoutGroups = cache.layoutGroups;
                current.windows = cache.windows;
            }
        }

        // The end of a layout event: a script's tree to at most the screen, a window's to its rect.
        internal static void Layout()
        {
            GUILayoutGroup root = current.topLevel;
            if (root.windowID == -1)
            {
                root.CalcWidth();
                root.SetHorizontal(0, Mathf.Min(Screen.width, root.maxWidth));
                root.CalcHeight();
                root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
                LayoutFreeStandingGroups(current.windows);
            }
            else
            {
                LayoutFreeStandingGroup(root);
                LayoutFreeStandingGroups(current.windows);
            }
        }

        // The same, to the whole screen.
        internal static void LayoutToScreenSize()
        {
            GUILayoutGroup root = current.topLevel;
            root.CalcWidth();
            root.SetHorizontal(0, Screen.width);
            root.CalcHeight();
            root.SetVertical(0, Screen.height);
            LayoutFreeStandingGroups(current.windows);
        }

        // Lays a script's tree out to the width; its resulting minimum height.
        internal static float LayoutToWidth(float width)
        {
            GUILayoutGroup root = current.topLevel;
            if (root != null && root.windowID == -1)
            {
                root.CalcWidth();
                root.SetHorizontal(0, width);
                root.CalcHeight();
                root.SetVertical(0, Mathf.Min(Screen.height, root.maxHeight));
                float height = root.minHeight;
                LayoutFreeStandingGroups(current.windows);
                return height;
            }
            if (root != null)
                LayoutFreeStandingGroup(root);
            return 0;
        }

        static void LayoutFreeStandingGroups(GUILayoutGroup holder)
        {
            foreach (GUILayoutEntry child in holder.entries)
                LayoutFreeStandingGroup((GUILayoutGroup)child);
            holder.ResetCursor();
        }

        // An area at its own position within the size its options set; a window at the rect the
        // window set has for it, within its contents' range, and then moved there.
        static void LayoutFreeStandingGroup(GUILayoutGroup g)
        {
            if (!g.isWindow)
            {
                float minWidth = g.minWidth, maxWidth = g.maxWidth;
                g.CalcWidth();
                g.SetHorizontal(g.rect.x, GUILayoutEntry.Clamp(g.maxWidth, minWidth, maxWidth));
                float minHeight = g.minHeight, maxHeight = g.maxHeight;
                g.CalcHeight();
                g.SetVertical(g.rect.y, GUILayoutEntry.Clamp(g.maxHeight, minHeight, maxHeight));
            }
            else
            {
                g.CalcWidth();
                Rect r = Internal_GetWindowRect(g.windowID);
                g.SetHorizontal(r.x, GUILayoutEntry.Clamp(r.width, g.minWidth, g.maxWidth));
                g.CalcHeight();
                g.SetVertical(r.y, GUILayoutEntry.Clamp(r.height, g.minHeight, g.maxHeight));
                Internal_MoveWindow(g.windowID, g.rect);
            }
        }

        internal static GUILayoutGroup topLevel
        {
            get { return current.topLevel; }
        }

        // The one style that marks spaces, never stretching in width.
        internal static GUIStyle spaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        internal static GUILayoutGroup CreateGroupOfType(Type layoutType)
        {
            if (!typeof(GUILayoutGroup).IsAssignableFrom(layoutType))
                throw new ArgumentException("CreateGroupOfType can only be used with types derived from GUILayoutGroup.");
            return (GUILayoutGroup)Activator.CreateInstance(layoutType);
        }

        // A group of the type in the current group: made in the layout and used events, taken in
        // the others.
        internal static GUILayoutGroup BeginLayoutGroup(GUIStyle style, GUILayoutOption[] options, Type layoutType)
        {
            GUILayoutGroup g;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroupOfType(layoutType);
                g.style = style;
                if (options != null)
                    g.ApplyOptions(options);
                current.topLevel.Add(g);
            }
            else
            {
                g = current.topLevel.GetNextGroup();
                if (g == null)
                    throw new ArgumentException("GUILayout: Mismatched LayoutGroup." + type);
                g.ResetCursor();
            }
            current.layoutGroups.Push(g);
            current.topLevel = g;
            return g;
        }

        internal static void EndLayoutGroup()
        {
            current.layoutGroups.Pop();
            current.topLevel = (GUILayoutGroup)current.layoutGroups.Peek();
        }

        // A free-standing group (an area), kept apart from the tree among the pass's windows.
        internal static GUILayoutGroup BeginLayoutArea(GUIStyle style, Type layoutType)
        {
            GUILayoutGroup g;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                g = CreateGroupOfType(layoutType);
                g.style = style;
                current.windows.Add(g);
            }
            else
            {
                g = current.windows.GetNextGroup();
                if (g == null)
                    throw new ArgumentException("GUILayout: Mismatched LayoutGroup." + type);
                g.ResetCursor();
            }
            current.layoutGroups.Push(g);
            current.topLevel = g;
            return g;
        }

        internal static GUILayoutGroup DoBeginLayoutArea(GUIStyle style, Type layoutType)
        {
            return BeginLayoutArea(style, layoutType);
        }

        public static Rect GetRect(GUIContent content, GUIStyle style)
        {
            return DoGetRect(content, style, null);
        }

        public static Rect GetRect(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetRect(content, style, options);
        }

        public static Rect GetRect(float width, float height)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, null);
        }

        public static Rect GetRect(float width, float height, GUIStyle style)
        {
            return DoGetRect(width, width, height, height, style, null);
        }

        public static Rect GetRect(float width, float height, params GUILayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, GUIStyle.none, options);
        }

        public static Rect GetRect(float width, float height, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetRect(width, width, height, height, style, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, params GUILayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }

        public static Rect GetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
            params GUILayoutOption[] options)
        {
            return DoGetRect(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        public static Rect GetAspectRect(float aspect)
        {
            return DoGetAspectRect(aspect, GUIStyle.none, null);
        }

        public static Rect GetAspectRect(float aspect, GUIStyle style)
        {
            return DoGetAspectRect(aspect, style, null);
        }

        public static Rect GetAspectRect(float aspect, params GUILayoutOption[] options)
        {
            return DoGetAspectRect(aspect, GUIStyle.none, options);
        }

        // The aspect entry takes no style.
        public static Rect GetAspectRect(float aspect, GUIStyle style, params GUILayoutOption[] options)
        {
            return DoGetAspectRect(aspect, GUIStyle.none, options);
        }

        // Sized by the style for the content; the placeholder in the layout and used events.
        static Rect DoGetRect(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
            case EventType.Layout:
                if (style.heightDependsOnWidth)
                    current.topLevel.Add(new GUILayoutWordWrapEntry(style, content, options));
                else
                {
                    Vector2 size = style.CalcSize(content);
                    current.topLevel.Add(new GUILayoutEntry(size.x, size.x, size.y, size.y, style, options));
                }
                return kPlaceholderRect;
            case EventType.Used:
                return kPlaceholderRect;
            default:
                return current.topLevel.GetNext().rect;
            }
        }

        static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
            case EventType.Layout:
                current.topLevel.Add(new GUILayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                return kPlaceholderRect;
            case EventType.Used:
                return kPlaceholderRect;
            default:
                return current.topLevel.GetNext().rect;
            }
        }

        static Rect DoGetAspectRect(float aspect, GUIStyle style, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
            case EventType.Layout:
                current.topLevel.Add(new GUILayoutAspectEntry(aspect, options));
                return kPlaceholderRect;
            case EventType.Used:
                return kPlaceholderRect;
            default:
                return current.topLevel.GetNext().rect;
            }
        }

        // The rect of the control requested last in the current group.
        public static Rect GetLastRect()
        {
            switch (Event.current.type)
            {
            case EventType.Layout:
            case EventType.Used:
                return kPlaceholderRect;
            default:
                return current.topLevel.GetLast();
            }
        }

        // The window's rectangle, all zeros for an unknown window.
        internal static Rect GetWindowRect(int windowID)
        {
            return Internal_GetWindowRect(windowID);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect Internal_GetWindowRect(int windowID);

        // Moves the window; a changed rectangle is kept by its next declaration.
        static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        // The smallest rectangle holding every window.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetWindowsBounds();
    }
}
