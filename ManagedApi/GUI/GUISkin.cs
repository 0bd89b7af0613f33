using System;
using System.Collections;
using System.Collections.Generic;

namespace KestoEngine
{
    // The styles, font and text settings the GUI draws with; an asset made as a script object.
    // The fields are serialized in this order; the name map is not.
    [Serializable]
    public sealed partial class GUISkin : ScriptableObject
    {
        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_box;
        [SerializeField] GUIStyle m_button;
        [SerializeField] GUIStyle m_toggle;
        [SerializeField] GUIStyle m_label;
        [SerializeField] GUIStyle m_textField;
        [SerializeField] GUIStyle m_textArea;
        [SerializeField] GUIStyle m_window;
        [SerializeField] GUIStyle m_horizontalSlider;
        [SerializeField] GUIStyle m_horizontalSliderThumb;
        [SerializeField] GUIStyle m_verticalSlider;
        [SerializeField] GUIStyle m_verticalSliderThumb;
        [SerializeField] GUIStyle m_horizontalScrollbar;
        [SerializeField] GUIStyle m_horizontalScrollbarThumb;
        [SerializeField] GUIStyle m_horizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_horizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_verticalScrollbar;
        [SerializeField] GUIStyle m_verticalScrollbarThumb;
        [SerializeField] GUIStyle m_verticalScrollbarUpButton;
        [SerializeField] GUIStyle m_verticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        [SerializeField] GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        // Every style by name, ignoring case; built on demand and by Apply.
        Dictionary<string, GUIStyle> m_Styles;

        // The skin made current last; null until one is.
        internal static GUISkin current;
        static GUIStyle s_Error;

        // The fixed names of the built-in styles, in the order they enter the name map.
        internal const string kBox = "box";
        internal const string kButton = "button";
        internal const string kToggle = "toggle";
        internal const string kLabel = "label";
        internal const string kWindow = "window";
        internal const string kTextField = "textfield";
        internal const string kTextArea = "textarea";
        internal const string kHorizontalSlider = "horizontalslider";
        internal const string kHorizontalSliderThumb = "horizontalsliderthumb";
        internal const string kVerticalSlider = "verticalslider";
        internal const string kVerticalSliderThumb = "verticalsliderthumb";
        internal const string kHorizontalScrollbar = "horizontalscrollbar";
        internal const string kHorizontalScrollbarThumb = "horizontalscrollbarthumb";
        internal const string kHorizontalScrollbarLeftButton = "horizontalscrollbarleftbutton";
        internal const string kHorizontalScrollbarRightButton = "horizontalscrollbarrightbutton";
        internal const string kVerticalScrollbar = "verticalscrollbar";
        internal const string kVerticalScrollbarThumb = "verticalscrollbarthumb";
        internal const string kVerticalScrollbarUpButton = "verticalscrollbarupbutton";
        internal const string kVerticalScrollbarDownButton = "verticalscrollbardownbutton";
        internal const string kScrollView = "scrollview";

        public GUISkin()
        {
            m_CustomStyles = new GUIStyle[1];
        }

        internal void OnEnable()
        {
            Apply();
            foreach (GUIStyle style in m_Styles.Values)
                style.CacheObjectReferences();
        }

        // The font of every style without its own while the skin is current.
        public Font font
        {
            get { return m_Font; }
            set
            {
                m_Font = value;
                if (current == this)
                    GUIStyle.SetDefaultFont(m_Font);
                Apply();
            }
        }

        public GUIStyle box { get { return m_box; } set { m_box = value; Apply(); } }
        public GUIStyle button { get { return m_button; } set { m_button = value; Apply(); } }
        public GUIStyle toggle { get { return m_toggle; } set { m_toggle = value; Apply(); } }
        public GUIStyle label { get { return m_label; } set { m_label = value; Apply(); } }
        public GUIStyle textField { get { return m_textField; } set { m_textField = value; Apply(); } }
        public GUIStyle textArea { get { return m_textArea; } set { m_textArea = value; Apply(); } }
        public GUIStyle window { get { return m_window; } set { m_window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_horizontalSlider; } set { m_horizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb { get { return m_horizontalSliderThumb; } set { m_horizontalSliderThumb = value; Apply(); } }
        public GUIStyle verticalSlider { get { return m_verticalSlider; } set { m_verticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb { get { return m_verticalSliderThumb; } set { m_verticalSliderThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbar { get { return m_horizontalScrollbar; } set { m_horizontalScrollbar = value; Apply(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_horizontalScrollbarThumb; } set { m_horizontalScrollbarThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbarLeftButton
        {
            get { return m_horizontalScrollbarLeftButton; }
            set { m_horizontalScrollbarLeftButton = value; Apply(); }
        }
        public GUIStyle horizontalScrollbarRightButton
        {
            get { return m_horizontalScrollbarRightButton; }
            set { m_horizontalScrollbarRightButton = value; Apply(); }
        }
        public GUIStyle verticalScrollbar { get { return m_verticalScrollbar; } set { m_verticalScrollbar = value; Apply(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_verticalScrollbarThumb; } set { m_verticalScrollbarThumb = value; Apply(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_verticalScrollbarUpButton; } set { m_verticalScrollbarUpButton = value; Apply(); } }
        public GUIStyle verticalScrollbarDownButton
        {
            get { return m_verticalScrollbarDownButton; }
            set { m_verticalScrollbarDownButton = value; Apply(); }
        }
        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }

        // Further styles, found by their names.
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }

        public GUISettings settings { get { return m_Settings; } }

        // What a name no skin holds finds: red text, stretching in height.
        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("The GUI skin has no custom styles array.");
            BuildStyleCache();
        }

        static void Enter(Dictionary<string, GUIStyle> styles, string key, ref GUIStyle field)
        {
            if (field == null)
                field = new GUIStyle();
            field.name = key;
            styles[key] = field;
        }

        void BuildStyleCache()
        {
            var styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            Enter(styles, kBox, ref m_box);
            Enter(styles, kButton, ref m_button);
            Enter(styles, kToggle, ref m_toggle);
            Enter(styles, kLabel, ref m_label);
            Enter(styles, kWindow, ref m_window);
            Enter(styles, kTextField, ref m_textField);
            Enter(styles, kTextArea, ref m_textArea);
            Enter(styles, kHorizontalSlider, ref m_horizontalSlider);
            Enter(styles, kHorizontalSliderThumb, ref m_horizontalSliderThumb);
            Enter(styles, kVerticalSlider, ref m_verticalSlider);
            Enter(styles, kVerticalSliderThumb, ref m_verticalSliderThumb);
            Enter(styles, kHorizontalScrollbar, ref m_horizontalScrollbar);
            Enter(styles, kHorizontalScrollbarThumb, ref m_horizontalScrollbarThumb);
            Enter(styles, kHorizontalScrollbarLeftButton, ref m_horizontalScrollbarLeftButton);
            Enter(styles, kHorizontalScrollbarRightButton, ref m_horizontalScrollbarRightButton);
            Enter(styles, kVerticalScrollbar, ref m_verticalScrollbar);
            Enter(styles, kVerticalScrollbarThumb, ref m_verticalScrollbarThumb);
            Enter(styles, kVerticalScrollbarUpButton, ref m_verticalScrollbarUpButton);
            Enter(styles, kVerticalScrollbarDownButton, ref m_verticalScrollbarDownButton);
            Enter(styles, kScrollView, ref m_ScrollView);
            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style != null)
                        styles[style.name] = style;
                }
            }
            m_Styles = styles;
            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        // The style of that name, ignoring case; null when the skin holds none.
        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("The GUI skin was destroyed: it has no styles to find.");
                return null;
            }
            if (m_Styles == null)
                BuildStyleCache();
            GUIStyle style;
            return m_Styles.TryGetValue(styleName, out style) ? style : null;
        }

        // The style of that name; the error style, with a warning, when the skin holds none.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            string skinName = this != null ? name : "(destroyed)";
            string eventType = Event.current != null ? Event.current.type.ToString() : "none";
            Debug.LogWarning("The GUI style " + styleName + " is not in the skin " + skinName + " (event " + eventType + ").");
            return error;
        }

        // Makes its font the default of every style.
        public void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(m_Font);
        }

        // The built-in and custom styles, each once per name.
        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleCache();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
