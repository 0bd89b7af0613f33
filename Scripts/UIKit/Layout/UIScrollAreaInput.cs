using KestoEngine;

// Sits on an item inside a scroll area and hands its press, drag and wheel events to the area,
// since the event camera delivers them to the item under the pointer.
public class UIScrollAreaInput : MonoBehaviour
{
    public UIScrollArea scrollArea;
    public Component legacySource;

    // Older scenes point at the area through another component; the lookup never adds one.
    void Awake()
    {
        if (legacySource != null)
        {
            if (scrollArea == null)
            {
                scrollArea = legacySource.GetComponent<UIScrollArea>();
                if (scrollArea == null)
                    scrollArea = UITools.FindUpwards<UIScrollArea>(legacySource.gameObject);
            }
            legacySource = null;
        }
    }

    void Start()
    {
        if (scrollArea == null)
            scrollArea = UITools.FindUpwards<UIScrollArea>(gameObject);
    }

    bool forwards { get { return enabled && UITools.IsActive(gameObject) && scrollArea != null; } }

    void OnUiPress(bool isDown)
    {
        if (forwards)
            scrollArea.HandlePress(isDown);
    }

    void OnUiDrag(Vector2 delta)
    {
        if (forwards)
            scrollArea.HandleDrag(delta);
    }

    void OnUiScroll(float delta)
    {
        if (forwards)
            scrollArea.HandleWheel(delta);
    }

    internal void RunAwake() { Awake(); }
    internal void RunStart() { Start(); }
}
