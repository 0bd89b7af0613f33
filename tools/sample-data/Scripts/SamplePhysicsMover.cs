using System.Globalization;
using KestoEngine;

// On the sample mover: made kinematic, it travels 0.1 along +x and turns 3 degrees about y each
// frame through MovePosition and MoveRotation, into the trigger zone 2 m ahead. Logs the trigger
// messages it gets and, each frame, where the body is.
public class SamplePhysicsMover : MonoBehaviour
{
    Vector3 start;
    int frame;

    void Start()
    {
        rigidbody.isKinematic = true;
        start = rigidbody.position;
        Debug.Log("physics mover isKinematic=" + rigidbody.isKinematic);
    }

    void Update()
    {
        ++frame;
        Debug.Log("physics mover frame=" + frame + " x=" + Format(rigidbody.position.x - start.x) + " angle=" +
            Format(rigidbody.rotation.eulerAngles.y));
        rigidbody.MovePosition(start + new Vector3(0.1f * frame, 0, 0));
        rigidbody.MoveRotation(Quaternion.Euler(0, 3 * frame, 0));
    }

    void OnTriggerEnter(Collider other)
    {
        Debug.Log("physics mover OnTriggerEnter other=" + other.name + " frame=" + frame);
    }

    static string Format(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }
}
