using System.Globalization;
using KestoEngine;

// One field of each stored kind, set by the content and logged by the player; `after` last
// shows nothing before it was short or long. Delegates are never stored.
public class FieldKinds : MonoBehaviour
{
    public Color tint;
    public Color32 tint32;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Quaternion rotation;
    public Rect area;
    public Matrix4x4 matrix;
    public Bounds bounds;
    public LayerMask mask;
    public AnimationCurve curve;
    public System.Action onChange;
    public Greeter greeter;
    public Transform other;
    [SerializeField] int hidden;
    public int after;

    public void SetHidden(int value) { hidden = value; }

    static string F(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }

    void Start()
    {
        Debug.Log("kinds: color " + F(tint.r) + " " + F(tint.g) + " " + F(tint.b) + " " + F(tint.a)
            + " color32 " + tint32.r + " " + tint32.g + " " + tint32.b + " " + tint32.a
            + " v2 " + F(v2.x) + " " + F(v2.y) + " v3 " + F(v3.z) + " v4 " + F(v4.w)
            + " quaternion " + F(rotation.x) + " " + F(rotation.w)
            + " rect " + F(area.x) + " " + F(area.height)
            + " matrix " + F(matrix.m03) + " " + F(matrix.m30)
            + " bounds " + F(bounds.center.x) + " " + F(bounds.extents.z)
            + " mask " + (int)mask
            + " curve " + (curve != null ? curve.length + " " + F(curve.Evaluate(1f)) : "null")
            + " delegate " + (onChange == null ? "none" : "set")
            + " greeter " + (greeter != null ? greeter.name : "null")
            + " other " + (other != null ? other.name : "null")
            + " hidden " + hidden + " after " + after);
    }
}
