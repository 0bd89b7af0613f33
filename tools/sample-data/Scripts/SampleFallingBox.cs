using System.Globalization;
using KestoEngine;

// On the sample scene's falling box: a fixed 50 frames a second, so every frame is one physics
// step; logs the box's height each frame and the collision that stops it: the floor has no
// body, so the collision answers from its collider.
public class SampleFallingBox : MonoBehaviour
{
    void Start()
    {
        Time.captureFramerate = 50;
    }

    void Update()
    {
        Debug.Log("box height=" + transform.position.y.ToString("0.000", CultureInfo.InvariantCulture));
    }

    void OnCollisionEnter(Collision collision)
    {
        Debug.Log("OnCollisionEnter " + gameObject.name + " " + collision.gameObject.name);
        int enumerated = 0;
        foreach (ContactPoint contact in collision)
            if (contact.otherCollider == collision.collider)
                ++enumerated;
        Debug.Log("physics collision other=" + collision.other.name + " this=" + collision.contacts[0].thisCollider.name + " contacts=" +
            collision.contacts.Length + " enumerated=" + enumerated + " rigidbody=" + (collision.rigidbody == null ? "none" : collision.rigidbody.name));
    }
}
