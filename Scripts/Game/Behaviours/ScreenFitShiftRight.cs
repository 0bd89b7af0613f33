using KestoEngine;

// Shifts its object right by half the layout's extra width over 640, once at start.
public class ScreenFitShiftRight : MonoBehaviour
{
    public float offset;

    void Start()
    {
        offset = (ScreenMetrics.layoutWidth - 640) / 2;
        Vector3 p = transform.localPosition;
        p.x += offset;
        transform.localPosition = p;
    }

    void Update()
    {
    }
}
