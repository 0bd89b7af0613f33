using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // What a control shows: a text, an image and a tooltip. The native GUI reads the three
    // fields in this order.
    [StructLayout(LayoutKind.Sequential)]
    public partial class GUIContent
    {
        string m_Text = "";
        Texture m_Image;
        string m_Tooltip = "";

        // The shared empty content.
        public static GUIContent none = new GUIContent("");

        // The temporaries the controls reuse instead of allocating: valid until the next Temp of
        // the same kind.
        static readonly GUIContent s_Text = new GUIContent();
        static readonly GUIContent s_Image = new GUIContent();
        static readonly GUIContent s_TextImage = new GUIContent();

        public GUIContent()
        {
        }

        public GUIContent(string text)
        {
            m_Text = text;
        }

        public GUIContent(Texture image)
        {
            m_Image = image;
        }

        public GUIContent(string text, Texture image)
        {
            m_Text = text;
            m_Image = image;
        }

        public GUIContent(string text, string tooltip)
        {
            m_Text = text;
            m_Tooltip = tooltip;
        }

        public GUIContent(Texture image, string tooltip)
        {
            m_Image = image;
            m_Tooltip = tooltip;
        }

        public GUIContent(string text, Texture image, string tooltip)
        {
            m_Text = text;
            m_Image = image;
            m_Tooltip = tooltip;
        }

        public GUIContent(GUIContent src)
        {
            m_Text = src.m_Text;
            m_Image = src.m_Image;
            m_Tooltip = src.m_Tooltip;
        }

        public string text
        {
            get { return m_Text; }
            set { m_Text = value; }
        }

        public Texture image
        {
            get { return m_Image; }
            set { m_Image = value; }
        }

        public string tooltip
        {
            get { return m_Tooltip; }
            set { m_Tooltip = value; }
        }
    
        // The hint of the control ID of a control showing this text: the same text, the same hint.
        internal int hash
        {
            get
            {
                if (string.IsNullOrEmpty(m_Text))
                    return 0;
                return unchecked(m_Text.GetHashCode() * 37);
            }
        }

        internal static GUIContent Temp(string t)
        {
            s_Text.m_Text = t;
            return s_Text;
        }

        internal static GUIContent Temp(Texture i)
        {
            s_Image.m_Image = i;
            return s_Image;
        }

        internal static GUIContent Temp(string t, Texture i)
        {
            s_TextImage.m_Text = t;
            s_TextImage.m_Image = i;
            return s_TextImage;
        }

        internal static GUIContent[] Temp(string[] texts)
        {
            GUIContent[] contents = new GUIContent[texts.Length];
            for (int k = 0; k < texts.Length; ++k)
                contents[k] = new GUIContent(texts[k]);
            return contents;
        }

        internal static GUIContent[] Temp(Texture[] images)
        {
            GUIContent[] contents = new GUIContent[images.Length];
            for (int k = 0; k < images.Length; ++k)
                contents[k] = new GUIContent(images[k]);
            return contents;
        }
    }
}
