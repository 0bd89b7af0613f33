using System.Globalization;
using KestoEngine;

// On the sample scene's falling box: a fixed 50 frames a second, so every frame is one physics
// step; logs the box's height each frame and the collision that stops it.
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
    }
}
