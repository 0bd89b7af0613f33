using KestoEngine;

// Shows a button's state by the sprite a sprite widget draws: normal, hovered, pressed or
// disabled, where the collider's enabled flag is the button's.
public class UISpriteSwapButton : MonoBehaviour
{
    public UISpriteWidget targetSprite;
    public string normalSprite;
    public string hoverSprite;
    public string pressedSprite;
    public string disabledSprite;

    public bool isEnabled
    {
        get
        {
            Collider c = collider;
            return c != null && c.enabled;
        }
        set
        {
            Collider c = collider;
            if (c != null && c.enabled != value)
            {
                c.enabled = value;
                Refresh();
            }
        }
    }

    void Awake()
    {
        if (targetSprite == null)
            targetSprite = GetComponent<UISpriteWidget>();
    }

    void OnEnable() { Refresh(); }

    void OnUiHover(bool over)
    {
        if (isEnabled && targetSprite != null)
        {
            targetSprite.spriteName = over ? hoverSprite : normalSprite;
            targetSprite.SnapToPixels();
        }
    }

    void OnUiPress(bool pressed)
    {
        if (pressed)
        {
            if (targetSprite != null)
            {
                targetSprite.spriteName = pressedSprite;
                targetSprite.SnapToPixels();
            }
        }
        else
        {
            Refresh();
        }
    }

    void Refresh()
    {
        if (targetSprite == null)
            return;
        if (isEnabled)
            targetSprite.spriteName = UICamera.HasHighlight(gameObject) ? hoverSprite : normalSprite;
        else
            targetSprite.spriteName = disabledSprite;
        targetSprite.SnapToPixels();
    }
}
