using System;
using System.Collections;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The immediate-mode GUI's controls and the state they share in the native GUI: colours,
    // flags, depth, tooltips, control names and windows.
    public partial class GUI
    {
        // The code of a window, run with the window's ID inside the window's clip.
        public delegate void WindowFunction(int id);

        // How DrawTexture fits a texture into its rectangle.
        public enum ScaleMode
        {
            // The whole texture over the whole rectangle.
            StretchToFill = 0,
            // Covers the rectangle with the aspect kept, the excess cropped.
            ScaleAndCrop = 1,
            // Inside the rectangle with the aspect kept.
            ScaleToFit = 2,
        }

        // Initialised in this order, before any member runs. Some serve the text fields,
        // sliders, scroll views, groups and windows only.
#pragma warning disable 169, 414
        static float s_ScrollStepSize = 10f;
        static int s_HotTextField = -1;
        static readonly int s_BoxHash = Hint("Box");
        static readonly int s_RepeatButtonHash = Hint("repeatButton");
        static readonly int s_ToggleHash = Hint("Toggle");
        static readonly int s_ButtonGridHash = Hint("ButtonGrid");
        static readonly int s_SliderHash = Hint("Slider");
        static readonly int s_BeginGroupHash = Hint("BeginGroup");
        static readonly int s_ScrollviewHash = Hint("scrollView");
        static Stack s_ScrollViewStates = new Stack();
        static DateTime s_NextScrollStepTime = DateTime.Now;
        static int s_ScrollControlId;
        static int s_ScrollTroughSide;
        static GUISkin s_Skin;
        static Rect s_ToolTipRect;
#pragma warning restore 169, 414

        static GUI()
        {
        }

        // A control kind's ID hint: h = h * 31 + unit over the name's UTF-16 units, whatever the
        // runtime's own string hash is.
        static int Hint(string name)
        {
            int h = 0;
            unchecked
            {
                foreach (char unit in name)
                    h = h * 31 + unit;
            }
            return h;
        }

        // The skin the controls draw with; a null or destroyed skin selects the built-in one.
        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                if (!value)
                    value = GUIUtility.GetDefaultSkin();
                s_Skin = value;
                // Without the built-in skin in the data there is nothing to make current.
                if (value != null)
                    value.MakeCurrent();
            }
        }

        // The transform of everything the GUI draws.
        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        public static Rect tooltipRect
        {
            get { return s_ToolTipRect; }
            set { s_ToolTipRect = value; }
        }

        // When a held scrollbar arrow may step next, and the side of the thumb its trough was
        // pressed on.
        internal static DateTime nextScrollStepTime
        {
            get { return s_NextScrollStepTime; }
            set { s_NextScrollStepTime = value; }
        }

        internal static int scrollTroughSide
        {
            get { return s_ScrollTroughSide; }
            set { s_ScrollTroughSide = value; }
        }

        public static void Label(Rect position, string text)
        {
            Label(position, GUIContent.Temp(text), s_Skin.label);
        }

        public static void Label(Rect position, Texture image)
        {
            Label(position, GUIContent.Temp(image), s_Skin.label);
        }

        public static void Label(Rect position, GUIContent content)
        {
            Label(position, content, s_Skin.label);
        }

        public static void Label(Rect position, string text, GUIStyle style)
        {
            Label(position, GUIContent.Temp(text), style);
        }

        public static void Label(Rect position, Texture image, GUIStyle style)
        {
            Label(position, GUIContent.Temp(image), style);
        }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            DoLabel(position, content, style.m_Ptr);
        }

        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0);
        }

        // On repaint: the texture fitted into the rectangle by the scale mode, tinted by color.
        // imageAspect 0 takes the texture's own.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("GUI.DrawTexture: the texture is null.");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / image.height;
            Material material = alphaBlend ? blendMaterial : blitMaterial;
            float destAspect = position.width / position.height;
            arguments.texture = image;
            arguments.leftBorder = 0;
            arguments.rightBorder = 0;
            arguments.topBorder = 0;
            arguments.bottomBorder = 0;
            arguments.color = color;
            arguments.mat = material;
            if (!ScaledTextureRects(position, scaleMode, imageAspect, destAspect, out arguments.screenRect, out arguments.sourceRect))
                return;
            Graphics.DrawTexture(ref arguments);
        }

        // The screen and source rectangles DrawTexture uses for an image of that aspect; false
        // (nothing written) for a scale mode it does not know.
        public static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, ref Rect outScreenRect,
            ref Rect outSourceRect)
        {
            Rect screen, source;
            if (!ScaledTextureRects(position, scaleMode, imageAspect, position.width / position.height, out screen, out source))
                return false;
            outScreenRect = screen;
            outSourceRect = source;
            return true;
        }

        static bool ScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, float destAspect, out Rect screen, out Rect source)
        {
            switch (scaleMode)
            {
            case ScaleMode.StretchToFill:
                screen = position;
                source = new Rect(0, 0, 1, 1);
                return true;
            case ScaleMode.ScaleAndCrop:
                screen = position;
                if (imageAspect < destAspect)
                {
                    float f = imageAspect / destAspect;
                    source = new Rect(0, (1 - f) * 0.5f, 1, f);
                }
                else
                {
                    float f = destAspect / imageAspect;
                    source = new Rect(0.5f - f * 0.5f, 0, f, 1);
                }
                return true;
            case ScaleMode.ScaleToFit:
                source = new Rect(0, 0, 1, 1);
                if (imageAspect < destAspect)
                {
                    float f = imageAspect / destAspect;
                    screen = new Rect(position.xMin + position.width * (1 - f) * 0.5f, position.yMin, f * position.width, position.height);
                }
                else
                {
                    float f = destAspect / imageAspect;
                    screen = new Rect(position.xMin, position.yMin + position.height * (1 - f) * 0.5f, position.width, f * position.height);
                }
                return true;
            default:
                screen = new Rect();
                source = new Rect();
                return false;
            }
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureWithTexCoords(position, image, texCoords, true);
        }

        // On repaint: that part of the texture over the rectangle.
        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            arguments.screenRect = position;
            arguments.texture = image;
            arguments.sourceRect = texCoords;
            arguments.color = color;
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }

        public static void Box(Rect position, string text)
        {
            Box(position, GUIContent.Temp(text), s_Skin.box);
        }

        public static void Box(Rect position, Texture image)
        {
            Box(position, GUIContent.Temp(image), s_Skin.box);
        }

        public static void Box(Rect position, GUIContent content)
        {
            Box(position, content, s_Skin.box);
        }

        public static void Box(Rect position, string text, GUIStyle style)
        {
            Box(position, GUIContent.Temp(text), style);
        }

        public static void Box(Rect position, Texture image, GUIStyle style)
        {
            Box(position, GUIContent.Temp(image), style);
        }

        // Drawn on repaint; takes no input.
        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BoxHash, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static bool Button(Rect position, string text)
        {
            return DoButton(position, GUIContent.Temp(text), s_Skin.button.m_Ptr);
        }

        public static bool Button(Rect position, Texture image)
        {
            return DoButton(position, GUIContent.Temp(image), s_Skin.button.m_Ptr);
        }

        public static bool Button(Rect position, GUIContent content)
        {
            return DoButton(position, content, s_Skin.button.m_Ptr);
        }

        public static bool Button(Rect position, string text, GUIStyle style)
        {
            return DoButton(position, GUIContent.Temp(text), style.m_Ptr);
        }

        public static bool Button(Rect position, Texture image, GUIStyle style)
        {
            return DoButton(position, GUIContent.Temp(image), style.m_Ptr);
        }

        // True in the event that releases the pointer over the button, or presses space on it.
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            return DoButton(position, content, style.m_Ptr);
        }

        public static bool RepeatButton(Rect position, string text)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Standard);
        }

        public static bool RepeatButton(Rect position, Texture image)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), s_Skin.button, FocusType.Standard);
        }

        public static bool RepeatButton(Rect position, GUIContent content)
        {
            return DoRepeatButton(position, content, s_Skin.button, FocusType.Standard);
        }

        public static bool RepeatButton(Rect position, string text, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Standard);
        }

        public static bool RepeatButton(Rect position, Texture image, GUIStyle style)
        {
            return DoRepeatButton(position, GUIContent.Temp(image), style, FocusType.Standard);
        }

        // True on every repaint while it is held with the pointer over it, and on a release over it.
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style)
        {
            return DoRepeatButton(position, content, style, FocusType.Standard);
        }

        static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_RepeatButtonHash, focusType, position);
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(e.mousePosition))
                {
                    GUIUtility.hotControl = id;
                    e.Use();
                }
                return false;
            case EventType.MouseUp:
                if (GUIUtility.hotControl != id)
                    return false;
                GUIUtility.hotControl = 0;
                e.Use();
                return position.Contains(e.mousePosition);
            case EventType.Repaint:
                style.Draw(position, content, id);
                return GUIUtility.hotControl == id && position.Contains(e.mousePosition);
            default:
                return false;
            }
        }

        public static bool Toggle(Rect position, bool value, string text)
        {
            return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, Texture image)
        {
            return Toggle(position, value, GUIContent.Temp(image), s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, GUIContent content)
        {
            return Toggle(position, value, content, s_Skin.toggle);
        }

        public static bool Toggle(Rect position, bool value, string text, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(text), style);
        }

        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style)
        {
            return Toggle(position, value, GUIContent.Temp(image), style);
        }

        // The value, flipped by a release over the toggle or a space press on it.
        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(s_ToggleHash, FocusType.Standard, position);
            return DoToggle(position, id, value, content, style.m_Ptr);
        }

        // The tint of everything drawn.
        public static Color color
        {
            get
            {
                Color value;
                INTERNAL_get_color(out value);
                return value;
            }
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_color(ref Color value);

        // The tint of backgrounds.
        public static Color backgroundColor
        {
            get
            {
                Color value;
                INTERNAL_get_backgroundColor(out value);
                return value;
            }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_backgroundColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_backgroundColor(ref Color value);

        // The tint of texts and images.
        public static Color contentColor
        {
            get
            {
                Color value;
                INTERNAL_get_contentColor(out value);
                return value;
            }
            set { INTERNAL_set_contentColor(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_contentColor(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_set_contentColor(ref Color value);

        // Set by any control whose value changed in this pass.
        public static extern bool changed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // Whether controls react to input.
        public static extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The calling script's drawing order: smaller depths are drawn last, over the others.
        public static extern int depth
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // The tooltip of the control under the pointer, else of the one with keyboard focus.
        public static string tooltip
        {
            get
            {
                string text = Internal_GetTooltip();
                return text != null ? text : "";
            }
            set { Internal_SetTooltip(value); }
        }

        // The tooltip of the control under the pointer, or null.
        internal static string mouseTooltip
        {
            get { return Internal_GetMouseTooltip(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetTooltip();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_SetTooltip(string value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Internal_GetMouseTooltip();

        // The materials of alpha-blended and of opaque texture drawing.
        internal static extern Material blendMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        internal static extern Material blitMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Makes the clip texture the GUI's texture shaders sample.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InitializeGUIClipTexture();

        // True on this platform.
        internal static extern bool usePageScrollbars
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Nothing to repaint on this platform.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalRepaintEditorWindow();

        // The native controls: each handles the current event and draws on repaint.
        internal static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        internal static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);

        internal static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);

        // The next control ID taken with a focus other than Passive gets the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetNextControlName(string name);

        // The name of the control with keyboard focus, "" when it has none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetNameOfFocusedControl();

        // Gives the named control keyboard focus and its window the focus; an unknown name
        // removes both.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusControl(string name);

        public static void BeginGroup(Rect position)
        {
            BeginGroup(position, GUIContent.none, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, string text)
        {
            BeginGroup(position, GUIContent.Temp(text), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, Texture image)
        {
            BeginGroup(position, GUIContent.Temp(image), GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIContent content)
        {
            BeginGroup(position, content, GUIStyle.none);
        }

        public static void BeginGroup(Rect position, GUIStyle style)
        {
            BeginGroup(position, GUIContent.none, style);
        }

        public static void BeginGroup(Rect position, string text, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(text), style);
        }

        public static void BeginGroup(Rect position, Texture image, GUIStyle style)
        {
            BeginGroup(position, GUIContent.Temp(image), style);
        }

        // Until EndGroup, the origin is the group's corner and drawing is clipped to it.
        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BeginGroupHash, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true);
        }

        // Declares the window for this frame; its function runs later in the pass with the skin
        // current now. The rect it has after this call, dragged or not.
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, skin, true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoModalWindow(id, clientRect, func, content, skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin);
        }

        // A window that takes the input first while it is shown; one at a time.
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, skin);
        }

        // Windows, declared for this frame and kept by the native window set.
        internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin)
        {
            return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style,
            GUISkin skin);

        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin,
            bool forceRectOnLayout)
        {
            return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
            GUISkin skin, bool forceRectOnLayout);

        // Inside a window's function: the mouse drags the window by that area.
        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        // The whole window.
        public static void DragWindow()
        {
            DragWindow(new Rect(0, 0, 10000, 10000));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DragWindow(ref Rect position);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToFront(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void BringWindowToBack(int windowID);

        // Refused for another window while a modal window is shown.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FocusWindow(int windowID);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnfocusWindow();

        // The input and drawing halves of the window pass; the caller's layout cache and matrix
        // are kept across them.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
            System.Collections.Stack layoutGroups = GUILayoutUtility.current.layoutGroups;
            GUILayoutGroup windows = GUILayoutUtility.current.windows;
            Matrix4x4 saved = matrix;
            Internal_BeginWindows();
            matrix = saved;
            GUILayoutUtility.current.topLevel = topLevel;
            GUILayoutUtility.current.layoutGroups = layoutGroups;
            GUILayoutUtility.current.windows = windows;
        }

        internal static void EndWindows()
        {
            GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
            System.Collections.Stack layoutGroups = GUILayoutUtility.current.layoutGroups;
            GUILayoutGroup windows = GUILayoutUtility.current.windows;
            Internal_EndWindows();
            GUILayoutUtility.current.topLevel = topLevel;
            GUILayoutUtility.current.layoutGroups = layoutGroups;
            GUILayoutUtility.current.windows = windows;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_BeginWindows();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_EndWindows();

        // Called by the engine for every window it runs, with what the window was declared with:
        // the window's own layout cache, sized to its rect when forced, and its declared skin.
        static void CallWindowDelegate(WindowFunction func, int id, GUISkin _skin, int forceRect, float width, float height, GUIStyle style)
        {
            GUILayoutUtility.SelectIDList(id, true);
            GUISkin saved = skin;
            if (Event.current.type == EventType.Layout)
            {
                if (forceRect != 0)
                    GUILayoutUtility.BeginWindow(id, style, new GUILayoutOption[] { GUILayout.Width(width), GUILayout.Height(height) });
                else
                    GUILayoutUtility.BeginWindow(id, style, null);
            }
            skin = _skin;
            try
            {
                if (func != null)
                    func(id);
                if (Event.current.type == EventType.Layout)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                skin = saved;
            }
        }
    }
}
