// What the kit's tests share; named like a test file so that it joins the test assembly.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The real-time clock the test program drives.
    public static class UIKitClock
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Advance(double seconds);
    }

    // A widget of one quad over its rectangle, in its colour.
    public class TestQuadWidget : UIWidget
    {
        public override void FillQuads(UIList<Vector3> localVerts, UIList<Vector2> texCoords, UIList<Color32> vertColors)
        {
            localVerts.Add(new Vector3(0f, 0f, 0f));
            localVerts.Add(new Vector3(1f, 0f, 0f));
            localVerts.Add(new Vector3(1f, -1f, 0f));
            localVerts.Add(new Vector3(0f, -1f, 0f));
            for (int i = 0; i < 4; ++i)
            {
                texCoords.Add(Vector2.zero);
                vertColors.Add(color);
            }
        }
    }

    // A widget with border insets (left, top, right, bottom), as a sliced sprite has.
    public class TestInsetWidget : TestQuadWidget
    {
        public Vector4 insets;
        public override bool hasEdgeInsets { get { return true; } }
        public override Vector4 edgeInsets { get { return insets; } }
    }

    // Objects a test makes, destroyed when it ends; the kit's statics reset when it starts.
    public sealed class UIKitTestScene : IDisposable
    {
        readonly List<GameObject> mMade = new List<GameObject>();

        public UIKitTestScene()
        {
            UITools.ResetState();
            UIDebugLog.ResetState();
            UIToggleSwitch.ResetState();
            UISliderControl.ResetState();
            UIDropDownList.ResetState();
        }

        public GameObject Make(string name)
        {
            var go = new GameObject(name);
            mMade.Add(go);
            return go;
        }

        // A panel root and a material of the UI shader.
        public UIWidgetPanel MakePanel(string name)
        {
            return Make(name).AddComponent<UIWidgetPanel>();
        }

        // A material of a shader with a main texture property, over a texture of the given size.
        public static Material MakeTexturedMaterial(string name, int width, int height)
        {
            Material material = MakeMaterial(name);
            var tex = new Texture2D(width, height);
            material.mainTexture = tex;
            return material;
        }

        public static Material MakeMaterial(string name)
        {
            var material = new Material(Shader.Find("Kesto UI/Vertex Color"));
            material.name = name;
            return material;
        }

        // A quad widget below the panel, with a material, at a scale.
        public T MakeWidget<T>(UIWidgetPanel panel, Vector3 scale) where T : UIWidget
        {
            T widget = UITools.CreateWidget<T>(panel.gameObject);
            widget.transform.localScale = scale;
            widget.material = MakeMaterial("Test UI");
            return widget;
        }

        public void Dispose()
        {
            for (int i = mMade.Count - 1; i >= 0; --i)
                if (mMade[i] != null)
                    KestoEngine.Object.DestroyImmediate(mMade[i]);
            UITools.ResetState();
            UIDebugLog.ResetState();
            UIToggleSwitch.ResetState();
            UISliderControl.ResetState();
            UIDropDownList.ResetState();
        }
    }
}
