using KestoEngine;

// Sits on a draggable object and hands its press, drag and wheel events to the camera pan.
public class UICameraPanInput : RealTimeBehaviour
{
    public UICameraPan cameraPan;
    public Component legacySource;

    // Older scenes point at the pan through another component; the lookup never adds one.
    void Start()
    {
        if (legacySource != null)
        {
            if (cameraPan == null)
            {
                cameraPan = legacySource.GetComponent<UICameraPan>();
                if (cameraPan == null)
                    cameraPan = UITools.FindUpwards<UICameraPan>(legacySource.gameObject);
            }
            legacySource = null;
        }
        else if (cameraPan == null)
        {
            cameraPan = UITools.FindUpwards<UICameraPan>(gameObject);
        }
    }

    bool forwards { get { return enabled && UITools.IsActive(gameObject) && cameraPan != null; } }

    void OnUiPress(bool isDown)
    {
        if (forwards)
            cameraPan.HandlePress(isDown);
    }

    void OnUiDrag(Vector2 delta)
    {
        if (forwards)
            cameraPan.HandleDrag(delta);
    }

    void OnUiScroll(float delta)
    {
        if (forwards)
            cameraPan.HandleWheel(delta);
    }

    internal void RunStart() { Start(); }
}
