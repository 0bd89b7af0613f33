using KestoEngine;

// Keeps a scrolled list's clip window where it stands on screen. The list's spring moves the
// clipping panel itself, and the panel clips in its own space, so the window would travel with
// the rows: its clip area is shifted back by as much as the panel has moved from its rest.
public class ClipWindowHold : MonoBehaviour
{
    UIWidgetPanel mPanel;
    Vector3 mRest;
    Vector2 mCentre;

    void Start()
    {
        TakeRest();
    }

    void LateUpdate()
    {
        HoldWindow();
    }

    // The panel's place and its clip area's centre at rest.
    public void TakeRest()
    {
        mPanel = GetComponent<UIWidgetPanel>();
        mRest = transform.localPosition;
        if (mPanel != null)
            mCentre = new Vector2(mPanel.clipArea.x, mPanel.clipArea.y);
    }

    public void HoldWindow()
    {
        if (mPanel == null)
            return;
        Vector3 moved = transform.localPosition - mRest;
        Vector3 scale = transform.localScale;
        Vector4 clip = mPanel.clipArea;
        clip.x = mCentre.x - (scale.x != 0f ? moved.x / scale.x : 0f);
        clip.y = mCentre.y - (scale.y != 0f ? moved.y / scale.y : 0f);
        mPanel.clipArea = clip;
    }
}
