using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class MaterialTests
    {
        const string kShaderText =
            "Shader \"Test/Script Material\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Shininess (\"Shininess\", Float) = 0.3" +
            " _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { SetTexture[_MainTex] { constantColor [_Color] combine texture * constant } } } }";

        static Material NewMaterial()
        {
            return new Material(kShaderText);
        }

        public static void TestPropertyNamesGiveOneIDEachAndNullGivesMinusOne()
        {
            Check.Equal(Shader.PropertyToID("_ScriptProbe"), Shader.PropertyToID("_ScriptProbe"), "same name");
            Check.NotEqual(Shader.PropertyToID("_ScriptProbe"), Shader.PropertyToID("_ScriptProbe2"), "other name");
            Check.Equal(-1, Shader.PropertyToID(null), "null");
        }

        public static void TestPropertiesReadBackByName()
        {
            Material material = NewMaterial();
            Check.True(material, "created from text");
            Check.Equal("Test/Script Material", material.shader.name, "its own shader");
            material.SetColor("_Color", new Color(0.25f, 0.5f, 0.75f, 1.0f));
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1.0f), material.GetColor("_Color"), "colour");
            material.SetFloat("_Shininess", 0.7f);
            Check.Same(0.7f, material.GetFloat("_Shininess"), "float");
            Check.True(material.HasProperty("_Color"), "declared property");
            Check.False(material.HasProperty("_Nothing"), "undeclared property");
            Check.False(material.HasProperty(null), "null name");
            Check.Equal(new Vector2(1, 1), material.GetTextureScale("_Nothing"), "scale without texture");
            Check.Equal(new Vector2(0, 0), material.GetTextureOffset("_Nothing"), "offset without texture");
            material.SetTextureScale("_MainTex", new Vector2(2, 3));
            Check.Equal(new Vector2(2, 3), material.GetTextureScale("_MainTex"), "scale");

            var texture = new Texture2D(2, 2);
            material.SetTexture("_MainTex", texture);
            Check.Equal(texture, material.GetTexture("_MainTex"), "texture");
            material.SetTexture("_MainTex", null);
            Check.True(material.GetTexture("_MainTex") == null, "null clears the texture");

            var copy = new Material(material);
            Check.Equal(new Color(0.25f, 0.5f, 0.75f, 1.0f), copy.GetColor("_Color"), "the copy's colour");
            Check.Equal(material.shader, copy.shader, "the copy's shader");
        }

        public static void TestRenderQueueAndKeywords()
        {
            Material material = NewMaterial();
            int[] queues = { 3000, 1000, 2450 };
            foreach (int queue in queues)
            {
                material.renderQueue = queue;
                Check.Equal(queue, material.renderQueue, "queue " + queue);
            }
            material.shaderKeywords = new[] { "SCRIPT_ONE", "SCRIPT_TWO" };
            Check.Equal("SCRIPT_ONE SCRIPT_TWO", string.Join(" ", material.shaderKeywords), "keywords");
            material.shaderKeywords = null;
            Check.Equal(0, material.shaderKeywords.Length, "null clears the keywords");
        }

        public static void TestRefusedPassesAndCopiesLogAndReturn()
        {
            Material material = NewMaterial();
            int count = material.passCount;
            Check.Equal(1, count, "one pass");
            foreach (int pass in new[] { -1, count, 40 })
            {
                LogProbe.Clear();
                Check.False(material.SetPass(pass), "pass " + pass);
                Check.Equal(1, LogProbe.Count("Trying to access pass " + pass + ", but material '" + material.name +
                    "' subshader (0) has only 1 valid passes."), "message of pass " + pass);
            }
            LogProbe.Clear();
            material.CopyPropertiesFromMaterial(null);
            Check.Equal(1, LogProbe.Count("Trying to copy properties from null material."), "null source");
            Shader.SetGlobalTextureMatrixName("_MainTex", "");
            Check.Equal(1, LogProbe.Count("SetGlobalTextureMatrixName: Invalid empty matrixName"), "empty matrix name");
            Shader.SetGlobalTextureMatrixName(null, "_Matrix");
            Check.Equal(1, LogProbe.Count("SetGlobalTextureMatrixName: Invalid empty propertyName"), "null property name");
        }

        public static void TestMissingObjectsRaiseNullReference()
        {
            Material gone = NewMaterial();
            KestoEngine.Object.DestroyImmediate(gone);
            Action[] calls = {
                () => gone.GetFloat("_Shininess"),
                () => gone.SetColor("_Color", Color.white),
                () => { int unused = gone.renderQueue; },
                () => Shader.SetGlobalTexture("_ScriptTexture", null),
                () => NewMaterial().Lerp(null, NewMaterial(), 0.5f),
                () => new Material((Shader)null),
            };
            for (int i = 0; i < calls.Length; ++i)
            {
                NullReferenceException e = Check.Throws<NullReferenceException>(calls[i], "call " + i);
                Check.Equal("", e.Message, "the message of call " + i);
            }
        }

        // The first write of a name resolves it; later ones on this thread take the quick write,
        // which must land the same and leave every refusal to the full call.
        public static void TestSetFloatByANameUsedBeforeWritesLikeTheFirstCall()
        {
            Material material = NewMaterial();
            float[] values = { 0.7f, -2.5f, 0.0f, 1e6f };
            foreach (float value in values)
            {
                material.SetFloat("_Shininess", value);
                Check.Same(value, material.GetFloat("_Shininess"), "declared float " + value);
                material.SetFloat("_ScriptUndeclared", value);
                Check.Same(value, material.GetFloat("_ScriptUndeclared"), "undeclared float " + value);
            }
            string sameText = new string("_Shininess".ToCharArray());
            material.SetFloat(sameText, 4.0f);
            Check.Same(4.0f, material.GetFloat("_Shininess"), "another string of the same text");
            string longName = "_ScriptAPropertyNameLongerThanThirtyTwoUnits";
            material.SetFloat(longName, 5.0f);
            material.SetFloat(longName, 6.0f);
            Check.Same(6.0f, material.GetFloat(longName), "a name too long to keep");

            Material other = NewMaterial();
            other.SetFloat("_Shininess", 3.0f);
            Check.Same(3.0f, other.GetFloat("_Shininess"), "a second material");
            Check.Same(4.0f, material.GetFloat("_Shininess"), "the first keeps its value");

            Material shaderGone = NewMaterial();
            shaderGone.SetFloat("_Shininess", 1.0f);
            KestoEngine.Object.DestroyImmediate(shaderGone.shader);
            shaderGone.SetFloat("_Shininess", 2.0f);
            Check.Same(2.0f, shaderGone.GetFloat("_Shininess"), "a material whose shader is gone");

            KestoEngine.Object.DestroyImmediate(material);
            NullReferenceException e = Check.Throws<NullReferenceException>(() => material.SetFloat("_Shininess", 1.0f), "destroyed material");
            Check.Equal("", e.Message, "the destroyed material's message");
        }

        public static void TestCreateAndTheMainColourTakeTheFixedNames()
        {
            Material made = Material.Create(kShaderText);
            Check.True(made, "Create compiles the text");
            Check.Equal("Test/Script Material", made.shader.name, "into its own shader");
            made.color = new Color(0.5f, 0.25f, 1.0f, 1.0f);
            Check.Equal(new Color(0.5f, 0.25f, 1.0f, 1.0f), made.GetColor("_Color"), "color is _Color, unconverted in gamma space");
            made.SetVector("_Color", new Vector4(0.1f, 0.2f, 0.3f, 0.4f));
            Check.Equal(new Vector4(0.1f, 0.2f, 0.3f, 0.4f), made.GetVector("_Color"), "a vector through the colour");
            var texture = new Texture2D(2, 2);
            made.mainTexture = texture;
            made.mainTextureScale = new Vector2(2, 2);
            made.mainTextureOffset = new Vector2(0.5f, 0);
            Check.True(made.GetTexture("_MainTex") == texture, "mainTexture is _MainTex");
            Check.Equal(new Vector2(2, 2), made.GetTextureScale("_MainTex"), "mainTextureScale");
            Check.Equal(new Vector2(0.5f, 0), made.GetTextureOffset("_MainTex"), "mainTextureOffset");
            Check.Equal("", made.GetTag("RenderType", false), "GetTag's default is empty");
            Check.Equal(made.GetTag("RenderType", true, ""), made.GetTag("RenderType", true), "two arguments");
        }
    }
}
