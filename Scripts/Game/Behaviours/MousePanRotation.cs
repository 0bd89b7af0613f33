using KestoEngine;

// Tilts its object a little toward the pointer's place on the screen, eased in real time.
public class MousePanRotation : RealTimeBehaviour
{
    public Transform cachedTransform;
    public Vector2 degrees = new Vector2(5f, 3f);
    public float range = 1f;
    public Quaternion startRotation;
    public Vector2 current = Vector2.zero;

    void Start()
    {
        cachedTransform = transform;
        startRotation = cachedTransform.localRotation;
    }

    void Update()
    {
        float delta = AdvanceRealTime();
        Vector3 p = Input.mousePosition;
        float hw = Screen.width * 0.5f;
        float hh = Screen.height * 0.5f;
        if (range < 0.1f)
            range = 0.1f;
        float x = Mathf.Clamp((p.x - hw) / hw / range, -1f, 1f);
        float y = Mathf.Clamp((p.y - hh) / hh / range, -1f, 1f);
        current = Vector2.Lerp(current, new Vector2(x, y), delta * 5f);
        cachedTransform.localRotation = startRotation * Quaternion.Euler(-current.y * degrees.y, current.x * degrees.x, 0f);
    }
}
