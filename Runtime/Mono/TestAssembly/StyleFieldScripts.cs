using System;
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
