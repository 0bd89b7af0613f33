using System;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// On the sample controller: a fixed 50 frames a second, so every frame is one physics step.
// Logs "physics" lines of the script physics calls: in the first frame the controller steps
// down onto its floor, then it walks along +x, one line a frame; once the sample box rests, the
// rays down onto the box, the floor's own material, the box's point velocity and settings, and
// the cloths' vertices and coefficients.
public class SamplePhysicsBindings : MonoBehaviour
{
    const int kWaitFrames = 10;
    int frame;
    bool rested;

    void Start()
    {
        Time.captureFramerate = 50;
    }

    void Update()
    {
        ++frame;
        CharacterController controller = (CharacterController)GetComponent(typeof(CharacterController));
        if (frame == 1)
        {
            CollisionFlags flags = controller.Move(new Vector3(0, -0.5f, 0));
            Debug.Log("physics controller move flags=" + (int)flags + " grounded=" + controller.isGrounded + " y=" +
                Format(transform.position.y) + " radius=" + Format(controller.radius) + " height=" + Format(controller.height));
        }
        else
        {
            bool grounded = controller.SimpleMove(new Vector3(1, 0, 0));
            Debug.Log("physics controller simplemove frame=" + frame + " x=" + Format(transform.position.x) + " grounded=" + grounded);
        }
        Rigidbody box = GameObject.Find("Sample Box").rigidbody;
        if (rested || frame < kWaitFrames || box.velocity.sqrMagnitude > 1e-5f)
            return;
        rested = true;
        LogQueries(box);
        LogBody(box);
        LogCloths();
    }

    static void LogQueries(Rigidbody box)
    {
        Vector3 origin = new Vector3(box.position.x, 10, box.position.z);
        RaycastHit hit;
        bool hits = Physics.Raycast(origin, Vector3.down, out hit, float.PositiveInfinity, -5);
        Debug.Log("physics raycast hit=" + hits + " collider=" + (hits ? hit.collider.name : "none") + " distance=" + Format(hit.distance));
        RaycastHit[] all = Physics.RaycastAll(origin, Vector3.down, float.PositiveInfinity, -5);
        List<string> names = new List<string>();
        foreach (RaycastHit each in all)
            names.Add(each.collider.name);
        names.Sort(StringComparer.Ordinal);
        Debug.Log("physics raycastall hits=" + all.Length + " colliders=" + string.Join(",", names.ToArray()));
        Collider floor = GameObject.Find("Sample Floor").collider;
        PhysicMaterial own = floor.material;
        Debug.Log("physics material name=" + own.name + " shared=" + floor.sharedMaterial.name);
    }

    static void LogBody(Rigidbody box)
    {
        // Set and read in one frame, then stopped again: the box never turns.
        box.angularVelocity = new Vector3(0, 2, 0);
        Vector3 spin = box.angularVelocity;
        Vector3 point = box.GetPointVelocity(box.position + new Vector3(0.5f, 0, 0));
        box.angularVelocity = Vector3.zero;
        Debug.Log("physics angularVelocity=" + Format(spin) + " pointVelocity=" + Format(point));
        box.maxAngularVelocity = 5;
        box.inertiaTensorRotation = Quaternion.Euler(0, 30, 0);
        Quaternion turn = box.inertiaTensorRotation;
        Debug.Log("physics maxAngularVelocity=" + Format(box.maxAngularVelocity) + " inertiaTensorRotation=" + Format(turn.x) + "," +
            Format(turn.y) + "," + Format(turn.z) + "," + Format(turn.w) + " useConeFriction=" + box.useConeFriction);
    }

    static void LogCloths()
    {
        InteractiveCloth cloth = (InteractiveCloth)GameObject.Find("Sample Cloth").GetComponent(typeof(InteractiveCloth));
        Debug.Log("physics cloth vertices=" + cloth.vertices.Length);
        GameObject bar = GameObject.Find("Sample Skinned Bar Out Of View");
        SkinnedCloth skinned = (SkinnedCloth)bar.GetComponent(typeof(SkinnedCloth));
        SkinnedMeshRenderer renderer = (SkinnedMeshRenderer)bar.GetComponent(typeof(SkinnedMeshRenderer));
        int count = skinned.coefficients.Length;
        Debug.Log("physics skinnedcloth coefficients=" + count + " vertices=" + renderer.sharedMesh.vertexCount);
        // One short: the engine refuses it with its message.
        skinned.coefficients = new ClothSkinningCoefficient[count - 1];
        Debug.Log("physics skinnedcloth after a short set coefficients=" + skinned.coefficients.Length);
    }

    static string Format(float value)
    {
        return value.ToString("0.000", CultureInfo.InvariantCulture);
    }

    static string Format(Vector3 v)
    {
        return Format(v.x) + "," + Format(v.y) + "," + Format(v.z);
    }
}
