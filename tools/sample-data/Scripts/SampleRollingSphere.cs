using System.Globalization;
using KestoEngine;

// On the sample scene's sphere above the ramp: logs the collision that lands it on the ramp and
// its position each frame while it rolls down.
public class SampleRollingSphere : MonoBehaviour
{
    void Update()
    {
        Vector3 p = transform.position;
        Debug.Log("sphere position=" + Format(p.x) + "," + Format(p.y) + "," + Format(p.z));
    }

    void OnCollisionEnter(Collision collision)
    {
        Debug.Log("OnCollisionEnter " + gameObject.name + " " + collision.gameObject.name);
    }

    static string Format(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }
}
