using KestoEngine;

// Turns its object at a fixed rate: through its rigid body in the fixed steps while the body
// lives, else every frame.
public class ConstantSpin : MonoBehaviour
{
    public Rigidbody body;
    public Transform cachedTransform;
    public Vector3 rotationsPerSecond = new Vector3(0f, 0.1f, 0f);

    void Start()
    {
        cachedTransform = transform;
        body = rigidbody;
    }

    void Update()
    {
        if (body == null)
            ApplyDelta(Time.deltaTime);
    }

    void FixedUpdate()
    {
        if (body != null)
            ApplyDelta(Time.deltaTime);
    }

    public void ApplyDelta(float seconds)
    {
        Quaternion offset = Quaternion.Euler(rotationsPerSecond * seconds * 360f);
        if (body == null)
            cachedTransform.rotation = cachedTransform.rotation * offset;
        else
            body.MoveRotation(body.rotation * offset);
    }
}
