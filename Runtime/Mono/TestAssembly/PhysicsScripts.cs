using System.Globalization;
using KestoEngine;

// Scripts that log the physics messages they receive, with the parts of the collision the
// physics tests check.
namespace KestoScripts
{
    public class PhysicsMessageProbe : MonoBehaviour
    {
        static string F(float value)
        {
            return value.ToString("0.0", CultureInfo.InvariantCulture);
        }

        void OnCollisionEnter(Collision collision)
        {
            ContactPoint[] contacts = collision.contacts;
            string entry = "enter " + gameObject.name + " other=" + collision.gameObject.name
                + " body=" + (collision.rigidbody == null ? "none" : collision.rigidbody.gameObject.name)
                + " collider=" + collision.collider.gameObject.name
                + " vy=" + F(collision.relativeVelocity.y) + " contacts=" + (contacts.Length > 0 ? "some" : "none");
            if (contacts.Length > 0)
            {
                ContactPoint first = contacts[0];
                bool same = true;
                foreach (ContactPoint contact in contacts)
                    same &= contact.thisCollider == first.thisCollider && contact.otherCollider == first.otherCollider
                        && contact.normal == first.normal;
                entry += " this=" + first.thisCollider.gameObject.name + " that=" + first.otherCollider.gameObject.name
                    + " ny=" + F(first.normal.y) + " py=" + F(first.point.y) + (same ? "" : " mixed");
            }
            ScriptLog.Add(entry);
        }

        void OnJointBreak(float breakForce)
        {
            ScriptLog.Add("jointbreak " + gameObject.name + " impulse=" + breakForce.ToString("0.000", CultureInfo.InvariantCulture));
        }

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            ScriptLog.Add("controllerhit " + hit.controller.gameObject.name + " collider=" + hit.collider.gameObject.name
                + " " + hit.collider.GetType().Name + " ny=" + F(hit.normal.y) + " dy=" + F(hit.moveDirection.y)
                + " push=" + (hit.userFlag ? "yes" : "no"));
        }

        void OnTriggerEnter(Collider other)
        {
            ScriptLog.Add("trigger " + gameObject.name + " other=" + other.gameObject.name + " " + other.GetType().Name);
        }
    }
}
