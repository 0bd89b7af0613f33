using KestoEngine;

// Shows the dial's indicator only while a finger turns the dial: from its first step from one
// zone into the next until the finger lifts. A still page shows no indicator over its entries,
// and a tap that only anchors on a zone shows none under the finger.
public class DialIndicatorShow : MonoBehaviour
{
    public UISpriteWidget sprite;

    public static bool Turning()
    {
        return MenuDial.dragging && MenuDial.tracking && MenuDial.currentSegment != MenuDial.previousSegment;
    }

    void LateUpdate()
    {
        bool show = Turning();
        if (sprite != null && sprite.enabled != show)
            sprite.enabled = show;
    }
}
