using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using KestoEngine;

// The script of the golden-file tests of script-field serialization: every field kind the walk
// stores, every kind it leaves out, and a dump of all instance fields to compare read-back
// values with.
namespace KestoScripts
{
    public enum GoldenByteEnum : byte { Zero = 0, Seven = 7, Top = 255 }
    public enum GoldenIntEnum { Negative = -2, Wide = 0x01020304 }
    public enum GoldenShortEnum : short { One = 1 }

    [Serializable]
    public class GoldenRecord
    {
        public int id = 9;
        public string tag;
        public bool on;
        public Vector2 offset;
        public GoldenTarget owner;
        // The class being walked: left out.
        public GoldenRecord next;
    }

    [Serializable]
    public class GoldenInnerBase
    {
        public int innerBase = 21;
    }

    [Serializable]
    public class GoldenInner : GoldenInnerBase
    {
        public float weight = 0.25f;
        public GoldenRecord record;
        public List<int> values;
        [SerializeField] private byte secret = 3;
        private int skipped = 4;

        public void Fill(GoldenTarget owner)
        {
            innerBase = -21;
            weight = 8.5f;
            record = new GoldenRecord();
            record.id = 0x0A0B0C0D;
            record.tag = "rec";
            record.on = true;
            record.offset = new Vector2(-1.5f, 3f);
            record.owner = owner;
            values = new List<int> { 7, -7 };
            secret = 0xEE;
            skipped = 44;
        }
    }

    [Serializable, SerializePrivateVariables]
    public class GoldenPrivates
    {
        private int first = 31;
        protected float second = 32f;
        internal string third = "t";

        public void Fill() { first = 0x31; second = -0.5f; third = "third"; }
    }

    // Stores nothing: its elements take no bytes.
    [Serializable]
    public class GoldenEmpty
    {
        public Dictionary<int, int> map;
    }

    // Serializable, but the walk needs the flag: this class has none.
    public class GoldenPlain
    {
        public int value = 1;
    }

    public class GoldenTarget : MonoBehaviour
    {
        public int marker = 5;
    }

    public class GoldenAsset : ScriptableObject
    {
        public int payload = 6;
    }

    public class GoldenFieldsBase : MonoBehaviour
    {
        public int baseNumber = 1;
        [SerializeField] private string baseSecret = "b";
        protected int baseHidden = 2;

        public void FillBase() { baseNumber = 0x11223344; baseSecret = "base"; baseHidden = 22; }
    }

    public class GoldenFields : GoldenFieldsBase
    {
        // Primitives; a bool or byte is padded to 4 bytes.
        public bool flagA;
        public int afterBool;
        public bool flagB;
        public bool flagC;
        public byte oneByte;
        public int integer;
        public int negative;
        public float single;
        public double precise;

        // Kinds the walk leaves out.
        public sbyte tiny = 1;
        public short half = 2;
        public ushort unsignedHalf = 3;
        public uint unsigned = 4;
        public long wide = 5;
        public ulong unsignedWide = 6;
        public char letter = 'c';
        public decimal money = 7;
        public IntPtr pointer;
        public object anything;
        public IList someList;
        public GoldenPlain plain;
        public Dictionary<int, int> table;
        public double[] doubles;
        public Bounds[] boxes;
        public GoldenPlain[] plains;
        public List<double> doubleList;

        // Strings.
        public string text;
        public string empty;
        public string missing;
        public string unicode;

        // Enums; the short one logs in every pass and is left out.
        public GoldenByteEnum byteEnum;
        public GoldenIntEnum intEnum;
        public GoldenShortEnum shortEnum = GoldenShortEnum.One;

        // Engine value types.
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Quaternion rotation;
        public Rect area;
        public Matrix4x4 matrix;
        public Bounds box;
        public Color tint;
        public Color32 tint32;
        public LayerMask layers;

        // References.
        public MonoBehaviour anyBehaviour;
        public GoldenTarget target;
        public GoldenAsset asset;
        public GoldenTarget nobody;

        // Arrays.
        public int[] ints;
        public float[] floats;
        public byte[] bytes;
        public bool[] bools;
        public string[] strings;
        public Vector2[] v2s;
        public Vector3[] v3s;
        public Vector4[] v4s;
        public Quaternion[] rotations;
        public Matrix4x4[] matrices;
        public Color[] tints;
        public Color32[] tints32;
        public Rect[] areas;
        public LayerMask[] masks;
        public GoldenByteEnum[] byteEnums;
        public GoldenIntEnum[] intEnums;
        public GoldenShortEnum[] shortEnums;
        public GoldenTarget[] targets;
        public GoldenRecord[] records;
        public int[] nullInts;

        // Lists.
        public List<int> intList;
        public List<string> stringList;
        public List<Vector3> v3List;
        public List<bool> boolList;
        public List<GoldenRecord> recordList;
        public List<MonoBehaviour> behaviourList;
        public List<float> nullFloatList;

        // Nested serializable classes; a null one gets a new object in every pass.
        public GoldenInner inner;
        public GoldenInner nullInner;
        public GoldenPrivates privates;

        // Engine record classes; a null one gets a new object in every pass.
        public AnimationCurve curve;
        public AnimationCurve nullCurve;
        public Gradient gradient;
        public Gradient nullGradient;
        public RectOffset offset;
        public RectOffset nullOffset;
        public GUIStyle style;
        public GUIStyle nullStyle;
        public RectOffset[] offsets;
        public List<GUIStyle> styles;

        // Access: non-public fields only with the attribute.
        [SerializeField] private int privateShown = 1;
        [SerializeField] protected string protectedShown = "p";
        [SerializeField] internal Vector2 internalShown;
        [SerializeField] protected internal byte protectedInternalShown;
        private int privateHidden = 1;
        protected int protectedHidden = 2;
        internal int internalHidden = 3;
        protected internal int protectedInternalHidden = 4;
        [SerializeField] public static int s_Static = 5;
        [SerializeField] public readonly int readOnly = 6;
        [SerializeField, NonSerialized] public int notSerialized = 7;
        public const int kConstant = 8;
        public Action callback;
        public event Action happened;

        public int last;
        // Last, so that its count is larger than the bytes left.
        public GoldenEmpty[] empties;

        public void Fill(MonoBehaviour other, GoldenTarget targetValue, GoldenAsset assetValue)
        {
            FillBase();
            flagA = true;
            afterBool = 0x01020304;
            flagB = false;
            flagC = true;
            oneByte = 0xAB;
            integer = 305419896;
            negative = -2;
            single = 1.5f;
            precise = 2.25;
            tiny = -1; half = -2; unsignedHalf = 65535; unsigned = 0xFFFFFFFF; wide = -5; unsignedWide = 6; letter = 'z'; money = 7.5m;
            anything = "object";
            someList = new ArrayList();
            plain = new GoldenPlain();
            table = new Dictionary<int, int>();
            doubles = new double[] { 1.0 };
            boxes = new Bounds[1];
            plains = new GoldenPlain[] { new GoldenPlain() };
            doubleList = new List<double> { 2.0 };

            text = "Kesto";
            empty = "";
            missing = null;
            unicode = "\u00e9\u20ac";

            byteEnum = GoldenByteEnum.Seven;
            intEnum = GoldenIntEnum.Wide;
            shortEnum = GoldenShortEnum.One;

            v2 = new Vector2(1f, -2f);
            v3 = new Vector3(0.5f, 0.25f, 0.125f);
            v4 = new Vector4(1f, 2f, 3f, 4f);
            rotation = new Quaternion(0f, 0.5f, -0.5f, 1f);
            area = new Rect(10f, 20f, 30f, 40f);
            // mRC = 10 * R + C, so the stream order (row by row) reads 0, 1, 2, 3, 10, 11, ...
            matrix.m00 = 0; matrix.m01 = 1; matrix.m02 = 2; matrix.m03 = 3;
            matrix.m10 = 10; matrix.m11 = 11; matrix.m12 = 12; matrix.m13 = 13;
            matrix.m20 = 20; matrix.m21 = 21; matrix.m22 = 22; matrix.m23 = 23;
            matrix.m30 = 30; matrix.m31 = 31; matrix.m32 = 32; matrix.m33 = 33;
            box = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(8f, 16f, 32f));
            tint = new Color(0.25f, 0.5f, 0.75f, 1f);
            tint32 = new Color32(0x11, 0x22, 0x33, 0x44);
            layers = unchecked((int)0x80000201);

            anyBehaviour = other;
            target = targetValue;
            asset = assetValue;
            nobody = null;

            ints = new int[] { 1, -1, 0x7FFFFFFF };
            floats = new float[] { 0.5f, -4f };
            bytes = new byte[] { 1, 2, 3, 4, 5 };
            bools = new bool[] { true, false, true };
            strings = new string[] { "a", null, "xyz" };
            v2s = new Vector2[] { new Vector2(1f, 2f) };
            v3s = new Vector3[] { new Vector3(1f, 2f, 3f), new Vector3(-1f, -2f, -3f) };
            v4s = new Vector4[] { new Vector4(4f, 3f, 2f, 1f) };
            rotations = new Quaternion[] { new Quaternion(0f, 0f, 0f, 1f) };
            matrices = new Matrix4x4[] { matrix };
            tints = new Color[] { new Color(1f, 0f, 0f, 0.5f) };
            tints32 = new Color32[] { new Color32(1, 2, 3, 4), new Color32(0xFF, 0, 0x80, 0x7F) };
            areas = new Rect[] { new Rect(0f, 0f, 1f, 2f) };
            masks = new LayerMask[] { 1, 1 << 8 };
            byteEnums = new GoldenByteEnum[] { GoldenByteEnum.Top, GoldenByteEnum.Zero };
            intEnums = new GoldenIntEnum[] { GoldenIntEnum.Negative };
            shortEnums = new GoldenShortEnum[] { GoldenShortEnum.One };
            targets = new GoldenTarget[] { targetValue, null };
            records = new GoldenRecord[2];
            records[0] = new GoldenRecord();
            records[0].id = 100;
            records[0].tag = "first";
            records[0].owner = targetValue;
            nullInts = null;

            intList = new List<int>(16) { 3, 2, 1 };
            stringList = new List<string> { "one", "" };
            v3List = new List<Vector3> { new Vector3(9f, 8f, 7f) };
            boolList = new List<bool> { false, true };
            recordList = new List<GoldenRecord> { null };
            behaviourList = new List<MonoBehaviour> { targetValue, null, other };
            nullFloatList = null;

            inner = new GoldenInner();
            inner.Fill(targetValue);
            nullInner = null;
            privates = new GoldenPrivates();
            privates.Fill();
            curve = new AnimationCurve(new Keyframe(0f, 1f, 0.5f, -0.5f), new Keyframe(2f, 3f), new Keyframe(4f, -1f, 2f, 0.25f));
            curve.preWrapMode = WrapMode.Loop;
            curve.postWrapMode = WrapMode.PingPong;
            nullCurve = null;
            gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1f, 0f, 0f, 1f), 0f), new GradientColorKey(new Color(0f, 0.5f, 1f, 1f), 1f) },
                new GradientAlphaKey[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(0.5f, 0.5f), new GradientAlphaKey(0f, 1f) });
            nullGradient = null;
            offset = new RectOffset(1, -2, 3, 0x01020304);
            nullOffset = null;
            style = new GUIStyle();
            style.name = "golden";
            style.normal.textColor = new Color(1f, 0f, 0f, 1f);
            style.onFocused.textColor = new Color(0f, 0f, 0.5f, 0.25f);
            style.border = new RectOffset(1, 2, 3, 4);
            style.margin = new RectOffset(5, 6, 7, 8);
            style.padding = new RectOffset(-1, -2, -3, -4);
            style.overflow = new RectOffset(0, 0, 0, 9);
            style.fontSize = 12;
            style.fontStyle = FontStyle.BoldAndItalic;
            style.alignment = TextAnchor.LowerRight;
            style.wordWrap = true;
            style.richText = false;
            style.clipping = TextClipping.Clip;
            style.imagePosition = ImagePosition.TextOnly;
            style.contentOffset = new Vector2(1.5f, -2f);
            style.fixedWidth = 100f;
            style.fixedHeight = 20.5f;
            style.stretchWidth = false;
            style.stretchHeight = true;
            nullStyle = null;
            offsets = new RectOffset[] { new RectOffset(10, 20, 30, 40), null };
            GUIStyle listed = new GUIStyle();
            listed.name = "listed";
            listed.fontSize = 9;
            listed.hover.textColor = new Color(0.5f, 0.5f, 0.5f, 1f);
            styles = new List<GUIStyle> { listed, null };

            privateShown = 0x0BADF00D;
            protectedShown = "prot";
            internalShown = new Vector2(0.75f, -0.75f);
            protectedInternalShown = 0x7F;
            privateHidden = -1;
            protectedHidden = -2;
            internalHidden = -3;
            protectedInternalHidden = -4;
            notSerialized = -7;
            callback = delegate { };
            happened += delegate { };

            last = -559038737;
            empties = new GoldenEmpty[] { new GoldenEmpty(), null, new GoldenEmpty() };
        }

        public string Dump() { return GoldenDump.Of(this); }
    }

    // Every instance field of the script's classes below the engine's, base classes first, one
    // line each; engine objects by instance id, floats in round-trip form.
    public static class GoldenDump
    {
        static Type s_EngineObject;

        static Type EngineObject()
        {
            if (s_EngineObject == null)
            {
                Type type = typeof(MonoBehaviour);
                while (type.BaseType != typeof(object))
                    type = type.BaseType;
                s_EngineObject = type;
            }
            return s_EngineObject;
        }

        public static string Of(object instance)
        {
            StringBuilder text = new StringBuilder();
            Fields(text, instance, "");
            return text.ToString();
        }

        static void Fields(StringBuilder text, object instance, string indent)
        {
            List<Type> chain = new List<Type>();
            for (Type type = instance.GetType(); type != null && type != typeof(object) && type != typeof(MonoBehaviour) && type != typeof(ScriptableObject); type = type.BaseType)
                chain.Insert(0, type);
            foreach (Type type in chain)
            {
                foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly))
                {
                    text.Append(indent).Append(field.Name).Append(" = ");
                    Value(text, field.GetValue(instance), field.FieldType, indent);
                    text.Append('\n');
                }
            }
        }

        static string Float(float value) { return value.ToString("R", CultureInfo.InvariantCulture); }

        static void Value(StringBuilder text, object value, Type declared, string indent)
        {
            if (value == null)
            {
                text.Append("null");
                return;
            }
            Type type = value.GetType();
            if (value is string)
                text.Append('"').Append(((string)value).Replace("\\", "\\\\").Replace("\"", "\\\"")).Append('"');
            else if (value is Delegate)
                text.Append("delegate");
            else if (value is IntPtr)
                text.Append((IntPtr)value == IntPtr.Zero ? "IntPtr.Zero" : "IntPtr(set)");
            else if (type.IsEnum)
                text.Append(value.ToString()).Append('(').Append(Convert.ToInt64(value, CultureInfo.InvariantCulture).ToString(CultureInfo.InvariantCulture)).Append(')');
            else if (value is float)
                text.Append(Float((float)value));
            else if (value is double)
                text.Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
            else if (value is char)
                text.Append("char ").Append(((int)(char)value).ToString(CultureInfo.InvariantCulture));
            else if (type.IsPrimitive || value is decimal)
                text.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            else if (value is AnimationCurve)
            {
                AnimationCurve curve = (AnimationCurve)value;
                text.Append("AnimationCurve(pre=").Append(curve.preWrapMode).Append(" post=").Append(curve.postWrapMode).Append(" keys=");
                Value(text, curve.keys, null, indent);
                text.Append(')');
            }
            else if (value is Gradient)
            {
                Gradient gradient = (Gradient)value;
                text.Append("Gradient(colorKeys=");
                Value(text, gradient.colorKeys, null, indent);
                text.Append(" alphaKeys=");
                Value(text, gradient.alphaKeys, null, indent);
                text.Append(')');
            }
            else if (value is RectOffset)
            {
                RectOffset o = (RectOffset)value;
                text.Append("RectOffset(left=").Append(o.left).Append(" right=").Append(o.right).Append(" top=").Append(o.top).Append(" bottom=").Append(o.bottom).Append(')');
            }
            else if (value is GUIStyle)
            {
                GUIStyle style = (GUIStyle)value;
                string inner = indent + "  ";
                text.Append("GUIStyle {\n");
                text.Append(inner).Append("name = ");
                Value(text, style.name, null, inner);
                GUIStyleState[] states = { style.normal, style.hover, style.active, style.focused, style.onNormal, style.onHover, style.onActive, style.onFocused };
                for (int i = 0; i < states.Length; ++i)
                {
                    text.Append('\n').Append(inner).Append("state ").Append(i).Append(" textColor = ");
                    Value(text, states[i].textColor, null, inner);
                }
                RectOffset[] offsets = { style.border, style.margin, style.padding, style.overflow };
                for (int i = 0; i < offsets.Length; ++i)
                {
                    text.Append('\n').Append(inner).Append("offset ").Append(i).Append(" = ");
                    Value(text, offsets[i], null, inner);
                }
                text.Append('\n').Append(inner).Append("fontSize = ").Append(style.fontSize).Append(" fontStyle = ").Append(style.fontStyle)
                    .Append(" alignment = ").Append(style.alignment).Append(" wordWrap = ").Append(style.wordWrap).Append(" richText = ").Append(style.richText)
                    .Append(" clipping = ").Append(style.clipping).Append(" imagePosition = ").Append(style.imagePosition);
                text.Append('\n').Append(inner).Append("contentOffset = ");
                Value(text, style.contentOffset, null, inner);
                text.Append(" fixedWidth = ").Append(Float(style.fixedWidth)).Append(" fixedHeight = ").Append(Float(style.fixedHeight))
                    .Append(" stretchWidth = ").Append(style.stretchWidth).Append(" stretchHeight = ").Append(style.stretchHeight);
                text.Append('\n').Append(indent).Append('}');
            }
            else if (EngineObject().IsAssignableFrom(type))
                text.Append(type.Name).Append(" #").Append(EngineObject().GetMethod("GetInstanceID").Invoke(value, null));
            else if (value is IList)
            {
                IList list = (IList)value;
                text.Append(type.Name).Append(" (").Append(list.Count);
                // A list's items array: exactly as long as the count after a read of plain elements.
                PropertyInfo capacity = type.IsGenericType ? type.GetProperty("Capacity") : null;
                if (capacity != null)
                    text.Append(", capacity ").Append(capacity.GetValue(value, null));
                text.Append(") {");
                for (int i = 0; i < list.Count; ++i)
                {
                    text.Append('\n').Append(indent).Append("  [").Append(i).Append("] ");
                    Value(text, list[i], null, indent + "  ");
                }
                text.Append(list.Count > 0 ? "\n" + indent + "}" : "}");
            }
            else if (type.IsValueType)
            {
                text.Append(type.Name).Append('(');
                bool first = true;
                foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
                {
                    if (!first)
                        text.Append(' ');
                    first = false;
                    text.Append(field.Name).Append('=');
                    Value(text, field.GetValue(value), field.FieldType, indent);
                }
                text.Append(')');
            }
            else if (type.IsSerializable && type.Assembly == typeof(GoldenDump).Assembly)
            {
                text.Append(type.Name).Append(" {\n");
                Fields(text, value, indent + "  ");
                text.Append(indent).Append('}');
            }
            else
            {
                text.Append("<").Append(type.Name).Append('>');
            }
        }
    }
}
