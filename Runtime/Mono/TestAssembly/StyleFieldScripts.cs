using System;
using System.Collections.Generic;
using KestoEngine;

// Rect offsets and GUI styles held in script fields.
namespace KestoScripts
{
    [Serializable]
    public class StyleHolder
    {
        public RectOffset pad;
        public GUIStyle look;
    }

    public class StyleFieldScript : MonoBehaviour
    {
        public int before = 3;
        public RectOffset offset = new RectOffset(1, 2, 3, 4);
        public GUIStyle style;
        public RectOffset missing;
        public bool flag = true;
        public StyleHolder[] holders;
        public int after = 4;

        public void FillStyle()
        {
            style = new GUIStyle();
            style.name = "btn";
            style.hover.textColor = new Color(0.5f, 0.25f, 1f, 1f);
            style.padding = new RectOffset(5, 6, 7, 8);
            style.fontSize = 12;
            style.alignment = TextAnchor.MiddleCenter;
            style.wordWrap = true;
            style.contentOffset = new Vector2(1f, 2f);
            style.fixedHeight = 20f;
            style.stretchHeight = true;
        }

        public string Describe()
        {
            string s = before + "|" + (offset == null ? "null" : offset.ToString()) + "|";
            s += style == null ? "null" : style.name + ":" + style.hover.textColor.g + ":" + style.padding + ":" + style.fontSize + ":" + style.alignment
                + ":" + style.wordWrap + ":" + style.richText + ":" + style.contentOffset.y + ":" + style.fixedHeight + ":" + style.stretchWidth + ":" + style.stretchHeight;
            s += "|" + (missing == null ? "null" : missing.ToString()) + "|" + flag + "|" + (holders == null ? "null" : holders.Length.ToString()) + "|" + after;
            return s;
        }
    }
}

// Arrays and lists of them.
namespace KestoScripts
{
    public class StyleArrayScript : MonoBehaviour
    {
        public RectOffset[] pads = { new RectOffset(1, 2, 3, 4), null };
        public List<GUIStyle> styles = new List<GUIStyle> { new GUIStyle() };
        public List<RectOffset> none;
        public int after = 4;

        public void NameStyles()
        {
            styles[0].name = "a";
            styles[0].fontSize = 9;
            styles.Add(null);
        }

        public string Describe()
        {
            string s = pads == null ? "null" : pads.Length.ToString();
            if (pads != null)
                foreach (RectOffset pad in pads)
                    s += ":" + (pad == null ? "null" : pad.left + "," + pad.bottom);
            s += "|" + (styles == null ? "null" : styles.Count.ToString());
            if (styles != null)
                foreach (GUIStyle style in styles)
                    s += ":" + (style == null ? "null" : style.name + "," + style.fontSize);
            s += "|" + (none == null ? "null" : none.Count.ToString()) + "|" + after;
            return s;
        }
    }
}
