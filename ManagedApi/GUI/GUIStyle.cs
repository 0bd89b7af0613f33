using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // Where a style puts the image of its content relative to the text.
    public enum ImagePosition
    {
        ImageLeft = 0,
        ImageAbove = 1,
        ImageOnly = 2,
        TextOnly = 3,
    }

    // What a style does with content larger than its padded rectangle.
    public enum TextClipping
    {
        Overflow = 0,
        Clip = 1,
    }

    // What the native drawing calls read of a draw request, in this order; the flags are 0 or 1.
    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawArguments
    {
        public IntPtr target;
        public Rect position;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
    }

    [StructLayout(LayoutKind.Sequential)]
    internal struct Internal_DrawWithTextSelectionArguments
    {
        public IntPtr target;
        public Rect position;
        public int firstPos;
        public int lastPos;
        public Color cursorColor;
        public Color selectionColor;
        public int isHover;
        public int isActive;
        public int on;
        public int hasKeyboardFocus;
        public int drawSelectionAsComposition;
    }

    // Left, right, top and bottom insets. Made by a style, it is a view into the style's record
    // and keeps the style alive; made with a constructor, it owns a record of its own.
    [StructLayout(LayoutKind.Sequential)]
    public class RectOffset
    {
        internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;

        public RectOffset()
        {
            Init();
        }

        public RectOffset(int left, int right, int top, int bottom)
        {
            Init();
            this.left = left;
            this.right = right;
            this.top = top;
            this.bottom = bottom;
        }

        internal RectOffset(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
        }

        ~RectOffset()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public extern int left
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int right
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int top
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern int bottom
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // left + right.
        public extern int horizontal
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // top + bottom.
        public extern int vertical
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The rectangle grown by the insets.
        public Rect Add(Rect rect)
        {
            Rect value;
            INTERNAL_CALL_Add(this, ref rect, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Add(RectOffset self, ref Rect rect, out Rect value);

        // The rectangle shrunk by the insets.
        public Rect Remove(Rect rect)
        {
            Rect value;
            INTERNAL_CALL_Remove(this, ref rect, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Remove(RectOffset self, ref Rect rect, out Rect value);

        public override string ToString()
        {
            return string.Format("RectOffset (l:{0} r:{1} t:{2} b:{3})", left, right, top, bottom);
        }
    }

    // The background and text colour of one state of a style. Made by a style, it is a view into
    // the style's record and keeps the style alive; made with the constructor, it owns a record.
    [StructLayout(LayoutKind.Sequential)]
    public class GUIStyleState
    {
        internal IntPtr m_Ptr;
        readonly GUIStyle m_SourceStyle;
        // Keeps the background's wrapper referenced; the getter reads the record.
        Texture2D m_Background;

        public GUIStyleState()
        {
            Init();
        }

        internal GUIStyleState(GUIStyle sourceStyle, IntPtr source)
        {
            m_SourceStyle = sourceStyle;
            m_Ptr = source;
            RefreshBackground();
        }

        internal void RefreshBackground()
        {
            m_Background = GetBackgroundInternal();
        }

        ~GUIStyleState()
        {
            if (m_SourceStyle == null)
                Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public Texture2D background
        {
            get { return GetBackgroundInternal(); }
            set
            {
                SetBackgroundInternal(value);
                m_Background = value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetBackgroundInternal();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetBackgroundInternal(Texture2D texture);

        public Color textColor
        {
            get
            {
                Color value = new Color();
                INTERNAL_get_textColor(out value);
                return value;
            }
            set { INTERNAL_set_textColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_textColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_textColor(ref Color value);
    }

    // How a GUI control looks. The object owns its native style: made by the constructor,
    // released by the finalizer. State and offset wrappers are made on first access and kept.
    [StructLayout(LayoutKind.Sequential)]
    public partial class GUIStyle
    {
        internal IntPtr m_Ptr;
        GUIStyleState m_Normal;
        GUIStyleState m_Hover;
        GUIStyleState m_Active;
        GUIStyleState m_Focused;
        GUIStyleState m_OnNormal;
        GUIStyleState m_OnHover;
        GUIStyleState m_OnActive;
        GUIStyleState m_OnFocused;
        RectOffset m_Border;
        RectOffset m_Padding;
        RectOffset m_Margin;
        RectOffset m_Overflow;
        // Keeps the font's wrapper referenced; the getter reads the record.
        Font m_FontInternal;

        // When false, controls never draw the keyboard-focus look.
        public static bool showKeyboardFocus = true;
        static GUIStyle s_None;

        public GUIStyle()
        {
            Init();
        }

        public GUIStyle(GUIStyle other)
        {
            InitCopy(other);
        }

        ~GUIStyle()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitCopy(GUIStyle other);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern IntPtr GetStyleStatePtr(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void AssignStyleState(int index, IntPtr source);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern IntPtr GetRectOffsetPtr(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void AssignRectOffset(int index, IntPtr source);

        // The source must outlive the native copy of its record.
        void SetState(int index, GUIStyleState value)
        {
            AssignStyleState(index, value.m_Ptr);
            GC.KeepAlive(value);
        }

        void SetOffset(int index, RectOffset value)
        {
            AssignRectOffset(index, value.m_Ptr);
            GC.KeepAlive(value);
        }

        GUIStyleState State(ref GUIStyleState cache, int index)
        {
            if (cache == null)
                cache = new GUIStyleState(this, GetStyleStatePtr(index));
            return cache;
        }

        RectOffset Offset(ref RectOffset cache, int index)
        {
            if (cache == null)
                cache = new RectOffset(this, GetRectOffsetPtr(index));
            return cache;
        }

        // Setting a state or an offset copies its values; the object given is not kept.
        public GUIStyleState normal { get { return State(ref m_Normal, 0); } set { SetState(0, value); } }
        public GUIStyleState hover { get { return State(ref m_Hover, 1); } set { SetState(1, value); } }
        public GUIStyleState active { get { return State(ref m_Active, 2); } set { SetState(2, value); } }
        public GUIStyleState focused { get { return State(ref m_Focused, 3); } set { SetState(3, value); } }
        public GUIStyleState onNormal { get { return State(ref m_OnNormal, 4); } set { SetState(4, value); } }
        public GUIStyleState onHover { get { return State(ref m_OnHover, 5); } set { SetState(5, value); } }
        public GUIStyleState onActive { get { return State(ref m_OnActive, 6); } set { SetState(6, value); } }
        public GUIStyleState onFocused { get { return State(ref m_OnFocused, 7); } set { SetState(7, value); } }

        public RectOffset border { get { return Offset(ref m_Border, 0); } set { SetOffset(0, value); } }
        public RectOffset margin { get { return Offset(ref m_Margin, 1); } set { SetOffset(1, value); } }
        public RectOffset padding { get { return Offset(ref m_Padding, 2); } set { SetOffset(2, value); } }
        public RectOffset overflow { get { return Offset(ref m_Overflow, 3); } set { SetOffset(3, value); } }

        public extern ImagePosition imagePosition
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern TextAnchor alignment
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool wordWrap
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern TextClipping clipping
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public Vector2 contentOffset
        {
            get
            {
                Vector2 value = new Vector2();
                INTERNAL_get_contentOffset(out value);
                return value;
            }
            set { INTERNAL_set_contentOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_contentOffset(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_contentOffset(ref Vector2 value);

        internal Vector2 Internal_clipOffset
        {
            get
            {
                Vector2 value = new Vector2();
                INTERNAL_get_Internal_clipOffset(out value);
                return value;
            }
            set { INTERNAL_set_Internal_clipOffset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_Internal_clipOffset(out Vector2 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);

        // 0: not fixed.
        public extern float fixedWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern float fixedHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool stretchWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool stretchHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // 0: the font's own size.
        public extern int fontSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern FontStyle fontStyle
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool richText
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The style's own font, null when none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern Font GetFontInternal();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void SetFontInternal(Font font);

        // The style's own font; null: the current skin's font.
        public Font font
        {
            get { return GetFontInternal(); }
            set
            {
                SetFontInternal(value);
                m_FontInternal = value;
            }
        }

        // The font's line spacing at the style's size, in whole pixels.
        public float lineHeight
        {
            get { return Mathf.Round(Internal_GetLineHeight(m_Ptr)); }
        }

        // The font of styles without a font of their own; null selects the built-in one.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDefaultFont(Font font);

        // Draws the background and the content in the state the flags select.
        public void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, position, GUIContent.none, isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, string text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, position, GUIContent.Temp(text), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, Texture image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, position, GUIContent.Temp(image), isHover, isActive, on, hasKeyboardFocus);
        }

        public void Draw(Rect position, GUIContent content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
        {
            Internal_Draw(m_Ptr, position, content, isHover, isActive, on, hasKeyboardFocus);
        }

        // Draws in the state the control's hover, press and keyboard focus select.
        public void Draw(Rect position, GUIContent content, int controlID)
        {
            Draw(position, content, controlID, false);
        }

        public void Draw(Rect position, GUIContent content, int controlID, bool on)
        {
            if (content == null)
            {
                Debug.LogError("Style.Draw may not be called with GUIContent that is null.");
                return;
            }
            Internal_Draw2(m_Ptr, position, content, controlID, on);
        }

        // The text cursor's colour now: shown for the first half of each blink period.
        static Color CursorColor()
        {
            GUISettings settings = GUI.skin.settings;
            float speed = settings.cursorFlashSpeed;
            if (speed == 0)
                return settings.cursorColor;
            double rel = ((double)Time.realtimeSinceStartup - Internal_GetCursorFlashOffset()) % speed / speed;
            return rel < 0.5 ? settings.cursorColor : new Color(0, 0, 0, 0);
        }

        // Draws the text cursor before the character, on repaint.
        public void DrawCursor(Rect position, GUIContent content, int controlID, int character)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            Internal_DrawCursor(m_Ptr, position, content, character, CursorColor());
        }

        // Draws the content with the characters first..last selected and the cursor.
        public void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter, int lastSelectedCharacter)
        {
            DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
        }

        internal void DrawWithTextSelection(Rect position, GUIContent content, int controlID, int firstSelectedCharacter, int lastSelectedCharacter,
            bool drawSelectionAsComposition)
        {
            Color cursorColor = CursorColor();
            Internal_DrawWithTextSelectionArguments arguments = new Internal_DrawWithTextSelectionArguments();
            arguments.target = m_Ptr;
            arguments.position = position;
            arguments.firstPos = firstSelectedCharacter;
            arguments.lastPos = lastSelectedCharacter;
            arguments.cursorColor = cursorColor;
            arguments.selectionColor = GUI.skin.settings.selectionColor;
            arguments.isHover = position.Contains(Event.current.mousePosition) ? 1 : 0;
            arguments.isActive = controlID == GUIUtility.hotControl ? 1 : 0;
            arguments.on = 0;
            arguments.hasKeyboardFocus = controlID == GUIUtility.keyboardControl && showKeyboardFocus ? 1 : 0;
            arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
            Internal_DrawWithTextSelection(content, ref arguments);
        }

        internal static void Internal_Draw(IntPtr target, Rect position, GUIContent content, bool isHover, bool isActive, bool on,
            bool hasKeyboardFocus)
        {
            Internal_DrawArguments arguments = new Internal_DrawArguments();
            arguments.target = target;
            arguments.position = position;
            arguments.isHover = isHover ? 1 : 0;
            arguments.isActive = isActive ? 1 : 0;
            arguments.on = on ? 1 : 0;
            arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
            Internal_Draw(content, ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Draw(GUIContent content, ref Internal_DrawArguments arguments);

        internal static void Internal_Draw2(IntPtr style, Rect position, GUIContent content, int controlID, bool on)
        {
            INTERNAL_CALL_Internal_Draw2(style, ref position, content, controlID, on);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_Draw2(IntPtr style, ref Rect position, GUIContent content, int controlID, bool on);

        // The time the text cursor's blink starts from: the last press, release or key press.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern float Internal_GetCursorFlashOffset();

        internal static void Internal_DrawCursor(IntPtr target, Rect position, GUIContent content, int pos, Color cursorColor)
        {
            INTERNAL_CALL_Internal_DrawCursor(target, ref position, content, pos, ref cursorColor);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_DrawCursor(IntPtr target, ref Rect position, GUIContent content, int pos, ref Color cursorColor);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_DrawWithTextSelection(GUIContent content, ref Internal_DrawWithTextSelectionArguments arguments);

        public Vector2 GetCursorPixelPosition(Rect position, GUIContent content, int cursorStringIndex)
        {
            Vector2 result = new Vector2();
            INTERNAL_CALL_Internal_GetCursorPixelPosition(m_Ptr, ref position, content, cursorStringIndex, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_GetCursorPixelPosition(IntPtr target, ref Rect position, GUIContent content,
            int cursorStringIndex, out Vector2 result);

        public int GetCursorStringIndex(Rect position, GUIContent content, Vector2 cursorPixelPosition)
        {
            return INTERNAL_CALL_Internal_GetCursorStringIndex(m_Ptr, ref position, content, ref cursorPixelPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetCursorStringIndex(IntPtr target, ref Rect position, GUIContent content,
            ref Vector2 cursorPixelPosition);

        internal int GetNumCharactersThatFitWithinWidth(string text, float width)
        {
            return Internal_GetNumCharactersThatFitWithinWidth(m_Ptr, text, width);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetNumCharactersThatFitWithinWidth(IntPtr target, string text, float width);

        // The content's size with the style's padding; the fixed sizes where they are set.
        public Vector2 CalcSize(GUIContent content)
        {
            Vector2 result = new Vector2();
            Internal_CalcSize(m_Ptr, content, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CalcSize(IntPtr target, GUIContent content, out Vector2 result);

        public float CalcHeight(GUIContent content, float width)
        {
            return Internal_CalcHeight(m_Ptr, content, width);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_CalcHeight(IntPtr target, GUIContent content, float width);

        public void CalcMinMaxWidth(GUIContent content, out float minWidth, out float maxWidth)
        {
            Internal_CalcMinMaxWidth(m_Ptr, content, out minWidth, out maxWidth);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CalcMinMaxWidth(IntPtr target, GUIContent content, out float minWidth, out float maxWidth);

        // The current font's line spacing at the style's font size.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetLineHeight(IntPtr target);

        // Called when a skin is enabled: the state wrappers, made where missing, take the
        // backgrounds' wrappers again.
        internal void CacheObjectReferences()
        {
            m_FontInternal = GetFontInternal();
            normal.RefreshBackground();
            hover.RefreshBackground();
            active.RefreshBackground();
            focused.RefreshBackground();
            onNormal.RefreshBackground();
            onHover.RefreshBackground();
            onActive.RefreshBackground();
            onFocused.RefreshBackground();
        }

        public bool heightDependsOnWidth
        {
            get { return fixedHeight == 0 && wordWrap && imagePosition != ImagePosition.ImageOnly; }
        }

        // The size on screen of content of the given size: the fixed size, else the content
        // padded and rounded up.
        public Vector2 CalcScreenSize(Vector2 contentSize)
        {
            RectOffset pad = padding;
            float width = fixedWidth != 0 ? fixedWidth : Mathf.Ceil(contentSize.x + pad.left + pad.right);
            float height = fixedHeight != 0 ? fixedHeight : Mathf.Ceil(contentSize.y + pad.top + pad.bottom);
            return new Vector2(width, height);
        }

        public static GUIStyle none
        {
            get
            {
                if (s_None == null)
                    s_None = new GUIStyle();
                return s_None;
            }
        }

        // The current skin's style of that name; the error style without a current skin.
        public static implicit operator GUIStyle(string str)
        {
            if (GUISkin.current == null)
            {
                Debug.LogError("No GUI skin is current to look the style \"" + str + "\" up in: GUIStyles are found by name inside OnGUI.");
                return GUISkin.error;
            }
            return GUISkin.current.GetStyle(str);
        }

        public override string ToString()
        {
            return string.Format("GUIStyle '{0}'", name);
        }
    }
}
