using KestoEngine;

// The scene's tooltip: a text shown at the pointer over a background sized around it, fading in
// (and shrinking from 1.5 times its size into place) and fading out when cleared.
public class TooltipDisplay : MonoBehaviour
{
    public Camera uiCamera;
    public UILabelWidget textLabel;
    public UISpriteWidget background;
    Transform cachedTransform;
    UIWidget[] widgets;
    public float fadeSpeed = 10f;
    public bool scalingTransitions = true;
    float targetAlpha;
    float currentAlpha;
    Vector3 position;
    Vector3 size;

    static TooltipDisplay instance;

    public static TooltipDisplay Instance { get { return instance; } }
    public float CurrentAlpha { get { return currentAlpha; } }
    public float TargetAlpha { get { return targetAlpha; } }
    public Vector3 RestingPosition { get { return position; } }
    public Vector3 RestingSize { get { return size; } }

    void Awake()
    {
        instance = this;
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Start()
    {
        cachedTransform = transform;
        widgets = GetComponentsInChildren<UIWidget>();
        position = cachedTransform.localPosition;
        size = cachedTransform.localScale;
        if (uiCamera == null)
            uiCamera = UITools.CameraForLayer(gameObject.layer);
        SetAlpha(0f);
    }

    void Update()
    {
        if (currentAlpha == targetAlpha)
            return;
        currentAlpha = Mathf.Lerp(currentAlpha, targetAlpha, Time.deltaTime * fadeSpeed);
        if (Mathf.Abs(currentAlpha - targetAlpha) < 0.001f)
            currentAlpha = targetAlpha;
        SetAlpha(currentAlpha * currentAlpha);
        if (scalingTransitions)
        {
            Vector3 offset = size * 0.25f;
            offset.y = -offset.y;
            Vector3 scale = Vector3.one * (1.5f - currentAlpha * 0.5f);
            cachedTransform.localPosition = Vector3.Lerp(position - offset, position, currentAlpha);
            cachedTransform.localScale = scale;
        }
    }

    void SetAlpha(float a)
    {
        foreach (UIWidget w in widgets)
        {
            Color c = w.color;
            c.a = a;
            w.color = c;
        }
    }

    public void SetText(string text)
    {
        if (textLabel == null || string.IsNullOrEmpty(text))
        {
            targetAlpha = 0f;
            return;
        }
        targetAlpha = 1f;
        textLabel.text = text;
        position = Input.mousePosition;
        if (background != null)
        {
            Transform lt = textLabel.transform;
            Vector3 offset = lt.localPosition;
            Vector3 textScale = lt.localScale;
            Vector2 printed = textLabel.quadScale;
            size = new Vector3(printed.x * textScale.x, printed.y * textScale.y, 0f);
            // The kit keeps the border as left, top, right, bottom.
            Vector4 border = background.edgeInsets;
            float left = border.x, top = border.y, right = border.z, bottom = border.w;
            size.x += left + right + (offset.x - left) * 2f;
            size.y += bottom + top + (-offset.y - bottom) * 2f;
            size.z = 1f;
            background.transform.localScale = size;
        }
        if (uiCamera != null)
        {
            position.x = Mathf.Clamp01(position.x / Screen.width);
            position.y = Mathf.Clamp01(position.y / Screen.height);
            Transform parent = cachedTransform.parent;
            float activeSize = uiCamera.orthographicSize / (parent != null ? parent.lossyScale.y : 1f);
            float ratio = Screen.height * 0.5f / activeSize;
            float maxX = ratio * size.x / Screen.width;
            float maxY = ratio * size.y / Screen.height;
            position.x = Mathf.Min(position.x, 1f - maxX);
            position.y = Mathf.Max(position.y, maxY);
            cachedTransform.position = uiCamera.ViewportToWorldPoint(position);
            position = cachedTransform.localPosition;
            position.x = Mathf.Round(position.x);
            position.y = Mathf.Round(position.y);
            cachedTransform.localPosition = position;
        }
        else
        {
            if (position.x + size.x > Screen.width)
                position.x = Screen.width - size.x;
            if (position.y - size.y < 0f)
                position.y = size.y;
            position.x -= Screen.width * 0.5f;
            position.y -= Screen.height * 0.5f;
        }
    }

    // Shows text in the scene's tooltip; null or empty hides it. Nothing without a tooltip.
    public static void ShowText(string text)
    {
        if (instance != null)
            instance.SetText(text);
    }
}
