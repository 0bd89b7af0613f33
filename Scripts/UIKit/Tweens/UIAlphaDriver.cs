using KestoEngine;

// Copies an animated alpha into the object's widget and panel every frame.
public class UIAlphaDriver : MonoBehaviour
{
    UIWidget mWidget;
    UIWidgetPanel mPanel;
    public float alpha = 1f;

    void Awake()
    {
        mWidget = GetComponent<UIWidget>();
        mPanel = GetComponent<UIWidgetPanel>();
        Update();
    }

    void Update()
    {
        if (mWidget != null)
            mWidget.alpha = alpha;
        if (mPanel != null)
            mPanel.alpha = alpha;
    }

    // Runs the update once, for tests.
    internal void RunUpdate()
    {
        Update();
    }
}
