using System;
using KestoEngine;

namespace KestoEngineTests
{
    // Run on a 480 x 320 window without a current camera.
    public class GUIElementTests
    {
        public static void TestTextureSettingsAndBorders()
        {
            var go = new GameObject("GUI Texture", typeof(GUITexture));
            var element = go.GetComponent<GUITexture>();
            Check.True(go.guiTexture == element && element.guiTexture == element, "the accessors");
            Check.True(go.guiElement == element, "the element accessor");
            element.color = new Color(2.0f, -1.0f, 0.5f, 1.0f);
            Check.Equal(new Color(2.0f, -1.0f, 0.5f, 1.0f), element.color, "not clamped");
            element.pixelInset = new Rect(10, 20, 30, 40);
            Check.Equal(new Rect(10, 20, 30, 40), element.pixelInset, "inset");
            element.border = new RectOffset(1, 2, 3, 4);
            RectOffset border = element.border;
            Check.True(border.left == 1 && border.right == 2 && border.top == 3 && border.bottom == 4, "borders");
            border.left = 9;
            Check.Equal(1, element.border.left, "a copy");
            Check.False(ReferenceEquals(border, element.border), "a new offset on every read");
            Check.Equal("", Check.Throws<NullReferenceException>(() => element.border = null).Message, "null border");
            element.texture = null;
            Check.True(element.texture == null, "no texture");

            // With no inset scaling the element covers the pixel inset from the transform's corner.
            Rect rect = element.GetScreenRect();
            Check.True(element.HitTest(new Vector3(rect.x, rect.y, 0)), "left and bottom edges inside");
            Check.False(element.HitTest(new Vector3(rect.x + rect.width, rect.y, 0)), "right edge outside");
            Check.False(element.HitTest(new Vector3(rect.x, rect.y + rect.height, 0)), "top edge outside");

            // Without a camera the whole screen is the viewport: the rectangle is half open. A
            // zero scale leaves the inset alone.
            go.transform.localScale = Vector3.zero;
            element.pixelInset = new Rect(10, 10, 100, 50);
            Check.Equal(new Rect(10, 10, 100, 50), element.GetScreenRect(), "the inset from the origin");
            Vector3[] inside = { new Vector3(10, 10, 0), new Vector3(109.9f, 59.9f, 0) };
            Vector3[] outside = { new Vector3(110, 30, 0), new Vector3(50, 60, 0) };
            foreach (Vector3 point in inside)
                Check.True(element.HitTest(point), "hit at " + point);
            foreach (Vector3 point in outside)
                Check.False(element.HitTest(point), "missed at " + point);
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => element.color = Color.red).Message, "gone texture");
        }

        public static void TestTextSettingsAreStored()
        {
            var go = new GameObject("GUI Text", typeof(GUIText));
            var text = go.GetComponent<GUIText>();
            text.text = "Score";
            Check.Equal("Score", text.text, "text");
            text.alignment = (TextAlignment)65537;
            Check.Equal((TextAlignment)1, text.alignment, "16 bits");
            text.anchor = TextAnchor.LowerRight;
            Check.Equal(TextAnchor.LowerRight, text.anchor, "anchor");
            text.pixelOffset = new Vector2(3, 4);
            Check.Equal(new Vector2(3, 4), text.pixelOffset, "offset");
            text.lineSpacing = 2.0f;
            text.tabSize = 8.0f;
            text.fontSize = 20;
            text.fontStyle = FontStyle.Bold;
            text.richText = false;
            Check.True(text.lineSpacing == 2.0f && text.tabSize == 8.0f && text.fontSize == 20 && text.fontStyle == FontStyle.Bold
                && !text.richText, "settings");
            text.color = new Color(1.5f, -0.2f, 0.5f, 1.0f);
            Check.Equal(new Color(1.0f, 0.0f, 128.0f / 255.0f, 1.0f), text.color, "bytes");
            text.font = null;
            text.material = null;
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestTextMeshSettings()
        {
            var go = new GameObject("Text Mesh", typeof(MeshRenderer), typeof(TextMesh));
            var mesh = go.GetComponent<TextMesh>();
            mesh.text = "Kesto";
            Check.Equal("Kesto", mesh.text, "text");
            mesh.text = null;
            Check.Equal("", mesh.text, "null is empty");
            mesh.alignment = (TextAlignment)65537;
            Check.Equal((TextAlignment)1, mesh.alignment, "16 bits");
            mesh.anchor = TextAnchor.MiddleCenter;
            mesh.characterSize = 0.5f;
            mesh.lineSpacing = 1.5f;
            mesh.tabSize = 2.0f;
            mesh.offsetZ = -1.0f;
            mesh.fontSize = 12;
            mesh.fontStyle = FontStyle.Italic;
            mesh.richText = true;
            Check.True(mesh.anchor == TextAnchor.MiddleCenter && mesh.characterSize == 0.5f && mesh.lineSpacing == 1.5f
                && mesh.tabSize == 2.0f && mesh.offsetZ == -1.0f && mesh.fontSize == 12 && mesh.fontStyle == FontStyle.Italic
                && mesh.richText, "settings");
            mesh.color = new Color(1.5f, -0.2f, 0.5f, 1.0f);
            Check.Equal(new Color(1.0f, 0.0f, 128.0f / 255.0f, 1.0f), mesh.color, "bytes");
            mesh.color = new Color(0.2f, 0.4f, 0.6f, 1.0f);
            Check.Equal(new Color(51.0f / 255.0f, 102.0f / 255.0f, 153.0f / 255.0f, 1.0f), mesh.color, "rounded to the nearest byte");
            mesh.font = null;
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => mesh.text = "x").Message, "gone text mesh");
        }
    }
}
