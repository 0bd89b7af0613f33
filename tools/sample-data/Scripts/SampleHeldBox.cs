using System.Globalization;
using KestoEngine;

// On the sample scene's box held by a weak joint: logs the break and the box's height each frame.
public class SampleHeldBox : MonoBehaviour
{
    static string F(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    void Update()
    {
        Debug.Log("held height=" + F(transform.position.y));
    }

    void OnJointBreak(float breakForce)
    {
        Debug.Log("OnJointBreak " + gameObject.name + " impulse=" + F(breakForce));
    }
}
