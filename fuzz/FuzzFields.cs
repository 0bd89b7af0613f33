using System;
using System.Collections.Generic;
using KestoEngine;

public enum FuzzMode { A, B, C }

[Serializable]
public class FuzzNested
{
    public int count;
    public string label;
    public float[] weights;
    public FuzzNested inner;
    public List<Vector3> points;
}

// A behaviour with a serialized field of every kind the engine stores.
public class FuzzFields : MonoBehaviour
{
    public bool flag;
    public byte small;
    public int number;
    public float real;
    public double wide;
    public string text;
    public FuzzMode mode;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Quaternion rotation;
    public Rect area;
    public Matrix4x4 matrix;
    public Bounds bounds;
    public Color color;
    public Color32 color32;
    public LayerMask layers;
    public GameObject target;
    public Transform anchor;
    public FuzzFields peer;
    public ScriptableObject asset;
    public FuzzNested nested;
    public int[] numbers;
    public string[] names;
    public List<int> list;
    public List<FuzzNested> nestedList;
    public List<GameObject> targets;
    public FuzzNested[] nestedArray;
    public AnimationCurve curve;
    public Gradient gradient;
    public RectOffset offset;
    public GUIStyle style;
    [SerializeField] private int hidden;
    [NonSerialized] public int notStored;

    public void Fill()
    {
        flag = true; small = 7; number = -12345; real = 1.5f; wide = 2.25; text = "kesto";
        mode = FuzzMode.C; v2 = new Vector2(1, 2); v3 = new Vector3(1, 2, 3); v4 = new Vector4(1, 2, 3, 4);
        rotation = new Quaternion(0, 0, 0, 1); area = new Rect(1, 2, 3, 4); color = new Color(0.25f, 0.5f, 0.75f, 1);
        color32 = new Color32(1, 2, 3, 4);
        nested = new FuzzNested();
        nested.count = 2; nested.label = "inner"; nested.weights = new float[] { 1, 2 };
        nested.points = new List<Vector3> { new Vector3(4, 5, 6) };
        numbers = new int[] { 1, 2, 3 };
        names = new string[] { "a", "bc", "" };
        list = new List<int> { 9, 8 };
        nestedList = new List<FuzzNested> { new FuzzNested(), new FuzzNested() };
        nestedArray = new FuzzNested[] { new FuzzNested() };
        curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
        gradient = new Gradient();
        offset = new RectOffset();
        hidden = 3;
    }
}
