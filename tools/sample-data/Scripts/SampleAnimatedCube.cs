using System.Globalization;
using KestoEngine;

// On the sample scene's animated cube: a fixed 50 frames a second, so the clip's pose at each
// frame is known; logs the cube's turn about z and its height after the animation has run, and
// the clip's event each time the loop passes it.
public class SampleAnimatedCube : MonoBehaviour
{
    static string F(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        Time.captureFramerate = 50;
    }

    void LateUpdate()
    {
        Debug.Log("cube time=" + F(Time.time) + " angle=" + F(transform.localEulerAngles.z) + " y=" + F(transform.localPosition.y));
    }

    void OnCubeSpin(string what)
    {
        Debug.Log("cube event " + what + " time=" + F(Time.time));
    }
}
