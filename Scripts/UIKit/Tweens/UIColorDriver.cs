using KestoEngine;

// Copies an animated colour into the object's widget every frame.
public class UIColorDriver : MonoBehaviour
{
    UIWidget mWidget;
    public Color color = Color.white;

    void Awake()
    {
        mWidget = GetComponent<UIWidget>();
    }

    void Update()
    {
        if (mWidget != null)
            mWidget.color = color;
    }

    // Runs the update once, for tests.
    internal void RunUpdate()
    {
        Update();
    }
}
