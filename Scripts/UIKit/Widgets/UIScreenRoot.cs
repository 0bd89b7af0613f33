using System.Collections.Generic;
using KestoEngine;

// The top of a UI hierarchy: scales its transform so that one unit is one virtual pixel of the
// chosen virtual screen height (with an orthographic camera of size 1 spanning 2 units).
public class UIScreenRoot : MonoBehaviour
{
    public const string BroadcastNullArgumentError = "UIScreenRoot.Broadcast: a null argument was given; nothing was sent";
    public const string OrthoCameraConflictWarning = "UIScreenRoot: a UIScreenHeightCamera below the root would fight its scale; it was switched off";

    public enum ScalingStyle
    {
        Adaptive = 0,
        Fixed = 1,
        FixedAlternate = 2,
    }

    public static List<UIScreenRoot> roots = new List<UIScreenRoot>();

    Transform mTransform;
    public ScalingStyle scalingStyle = ScalingStyle.Fixed;
    public bool legacyAdaptive = false;
    public int fixedHeight = 720;
    public int lowestHeight = 320;
    public int highestHeight = 1536;

    public int effectiveHeight { get { return EffectiveHeightFor(Screen.height); } }

    internal int EffectiveHeightFor(int screenHeight)
    {
        int h = Mathf.Max(2, screenHeight);
        if (scalingStyle != ScalingStyle.Adaptive)
            return fixedHeight;
        if (h < lowestHeight)
            return lowestHeight;
        if (h > highestHeight)
            return highestHeight;
        return h;
    }

    public float pixelScaleFactor { get { return PixelScaleFor(Screen.height); } }

    public float PixelScaleFor(int height)
    {
        float h = Mathf.Max(2, height);
        if (scalingStyle != ScalingStyle.Adaptive)
            return fixedHeight / h;
        if (h < lowestHeight)
            return lowestHeight / h;
        if (h > highestHeight)
            return highestHeight / h;
        return 1f;
    }

    public static float PixelScaleFor(GameObject go)
    {
        UIScreenRoot root = UITools.FindUpwards<UIScreenRoot>(go);
        return root != null ? root.pixelScaleFactor : 1f;
    }

    public static void Broadcast(string methodName)
    {
        for (int i = 0; i < roots.Count; ++i)
        {
            UIScreenRoot root = roots[i];
            if (root != null)
                root.BroadcastMessage(methodName, SendMessageOptions.DontRequireReceiver);
        }
    }

    public static void Broadcast(string methodName, object argument)
    {
        if (argument == null)
        {
            Debug.LogError(BroadcastNullArgumentError);
            return;
        }
        for (int i = 0; i < roots.Count; ++i)
        {
            UIScreenRoot root = roots[i];
            if (root != null)
                root.BroadcastMessage(methodName, argument, SendMessageOptions.DontRequireReceiver);
        }
    }

    void Awake()
    {
        mTransform = transform;
        roots.Add(this);
        if (legacyAdaptive)
        {
            scalingStyle = ScalingStyle.Adaptive;
            legacyAdaptive = false;
        }
    }

    void OnDestroy()
    {
        roots.Remove(this);
    }

    void Start()
    {
        UIScreenHeightCamera heightCamera = GetComponentInChildren<UIScreenHeightCamera>();
        if (heightCamera != null)
        {
            Debug.LogWarning(OrthoCameraConflictWarning, heightCamera);
            heightCamera.enabled = false;
            Camera cam = heightCamera.GetComponent<Camera>();
            if (cam != null)
                cam.orthographicSize = 1f;
        }
    }

    void Update()
    {
        if (mTransform == null)
            return;
        int h = effectiveHeight;
        if (h <= 0)
            return;
        float s = 2f / h;
        Vector3 ls = mTransform.localScale;
        if (Mathf.Abs(ls.x - s) > float.Epsilon || Mathf.Abs(ls.y - s) > float.Epsilon || Mathf.Abs(ls.z - s) > float.Epsilon)
            mTransform.localScale = new Vector3(s, s, s);
    }
}
