using KestoEngine;

// The sprite that follows the pointer with the item being carried.
public class ItemCursor : MonoBehaviour
{
    public Camera uiCamera;
    Transform cachedTransform;
    UISpriteWidget sprite;
    UISpriteAtlas defaultAtlas;
    string defaultSprite;

    static ItemCursor instance;

    public static ItemCursor Instance { get { return instance; } }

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
        sprite = GetComponent<UISpriteWidget>();
        defaultAtlas = sprite.atlas;
        defaultSprite = sprite.spriteName;
        sprite.depth = 100;
        if (uiCamera == null)
            uiCamera = UITools.CameraForLayer(gameObject.layer);
    }

    void Update()
    {
        if (sprite == null || sprite.atlas == null)
            return;
        Vector3 p = Input.mousePosition;
        if (uiCamera != null)
        {
            p.x = Mathf.Clamp01(p.x / Screen.width);
            p.y = Mathf.Clamp01(p.y / Screen.height);
            p.z = 0f;
            cachedTransform.position = uiCamera.ViewportToWorldPoint(p);
            if (uiCamera.orthographic)
                cachedTransform.localPosition = UIMath.HalfPixelShift(cachedTransform.localPosition, cachedTransform.localScale);
        }
        else
        {
            p.x -= Screen.width * 0.5f;
            p.y -= Screen.height * 0.5f;
            cachedTransform.localPosition = UIMath.HalfPixelShift(p, cachedTransform.localScale);
        }
    }

    public static void Set(UISpriteAtlas atlas, string spriteName)
    {
        if (instance == null || instance.sprite == null)
            return;
        instance.sprite.atlas = atlas;
        instance.sprite.spriteName = spriteName;
        instance.sprite.SnapToPixels();
        instance.Update();
    }

    public static void Clear()
    {
        if (instance != null)
            Set(instance.defaultAtlas, instance.defaultSprite);
    }
}
