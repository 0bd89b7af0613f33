using System;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

// On the sample controller: a fixed 50 frames a second, so every frame is one physics step.
// Logs "physics" lines of the script physics calls: in the first frame the controller steps
// down onto its floor, then it walks along +x into its wall, one line a frame, with its first
// hit on the wall; each frame the joints' bodies and the cart; once the sample box rests, the
// queries down onto the box and around the layer-2 sphere, the floor's own material, the box's
// point velocities and settings, and the cloths' vertices and coefficients.
public class SamplePhysicsBindings : MonoBehaviour
{
    const int kWaitFrames = 10;
    const string kWallName = "Sample Controller Wall";
    int frame;
    bool rested;
    bool wallHit, logAfterWallHit;
    HingeJoint hinge;
    Rigidbody slider;
    SpringJoint spring;
    Vector3 sliderStart, springStart;
    WheelCollider[] rearWheels;
    Rigidbody cart;

    void Awake()
    {
        slider = GameObject.Find("Sample Slider").rigidbody;
        sliderStart = slider.position;
        spring = (SpringJoint)GameObject.Find("Sample Spring Weight").GetComponent(typeof(SpringJoint));
        springStart = spring.transform.position;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        SetUpJoints();
        SetUpCart();
    }

    // The hinge's motor (90 degrees a second) drives it to its upper stop at 50; the slider may
    // move 0.5 either way; the character joint's swing limit is read back.
    void SetUpJoints()
    {
        hinge = (HingeJoint)GameObject.Find("Sample Hinge").GetComponent(typeof(HingeJoint));
        JointLimits limits = hinge.limits;
        limits.min = 0;
        limits.max = 50;
        hinge.limits = limits;
        hinge.useLimits = true;
        JointMotor motor = new JointMotor();
        motor.targetVelocity = 90;
        motor.force = 100;
        motor.freeSpin = false;
        hinge.motor = motor;
        hinge.useMotor = true;

        ConfigurableJoint rail = (ConfigurableJoint)slider.GetComponent(typeof(ConfigurableJoint));
        SoftJointLimit linear = new SoftJointLimit();
        linear.limit = 0.5f;
        rail.linearLimit = linear;

        CharacterJoint character = (CharacterJoint)GameObject.Find("Sample Character Joint").GetComponent(typeof(CharacterJoint));
        SoftJointLimit swing = character.swing1Limit;
        swing.limit = 30;
        swing.bouncyness = 0.25f;
        character.swing1Limit = swing;
        SoftJointLimit read = character.swing1Limit;
        Debug.Log("physics characterjoint swing1Limit limit=" + Format(read.limit) + " bounciness=" + Format(read.bounciness) +
            " bouncyness=" + Format(read.bouncyness));
    }

    // The rear wheels drive the cart along +x with a firmer forward grip.
    void SetUpCart()
    {
        cart = GameObject.Find("Sample Cart").rigidbody;
        rearWheels = new WheelCollider[2];
        string[] names = { "Sample Cart Wheel Rear Left", "Sample Cart Wheel Rear Right" };
        for (int i = 0; i < 2; ++i)
        {
            WheelCollider wheel = (WheelCollider)GameObject.Find(names[i]).GetComponent(typeof(WheelCollider));
            WheelFrictionCurve grip = wheel.forwardFriction;
            grip.extremumSlip = 1;
            grip.extremumValue = 25000;
            grip.asymptoteSlip = 2;
            grip.asymptoteValue = 12000;
            grip.stiffnessFactor = 1;
            wheel.forwardFriction = grip;
            wheel.motorTorque = 400;
            rearWheels[i] = wheel;
        }
        WheelFrictionCurve read = rearWheels[0].forwardFriction;
        Debug.Log("physics cart forwardFriction=" + Format(read.extremumSlip) + "," + Format(read.extremumValue) + "," +
            Format(read.asymptoteSlip) + "," + Format(read.asymptoteValue) + "," + Format(read.stiffnessFactor));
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
            bool grounded = controller.SimpleMove(new Vector3(2, 0, 0));
            Debug.Log("physics controller simplemove frame=" + frame + " x=" + Format(transform.position.x) + " grounded=" + grounded);
            if (logAfterWallHit)
            {
                logAfterWallHit = false;
                Debug.Log("physics controller after the wall hit flags=" + (int)controller.collisionFlags);
            }
        }
        LogJoints();
        LogCart();
        Rigidbody box = GameObject.Find("Sample Box").rigidbody;
        if (rested || frame < kWaitFrames || box.velocity.sqrMagnitude > 1e-5f)
            return;
        rested = true;
        LogQueries(box);
        LogButton();
        LogBody(box);
        LogCloths();
    }

    // Sent for each hit of a move before the move stores its flags: the first one on the wall
    // still sees the flags of the move before.
    void OnControllerColliderHit(ControllerColliderHit hit)
    {
        if (wallHit || hit.collider.name != kWallName)
            return;
        wallHit = true;
        logAfterWallHit = true;
        Debug.Log("physics controller hit collider=" + hit.collider.name + " flags=" + (int)hit.controller.collisionFlags + " rigidbody=" +
            (hit.rigidbody == null ? "none" : hit.rigidbody.name) + " normal=" + Format(hit.normal));
    }

    // The hinge's angle, how far the slider has gone along x and how far the weight hangs from
    // where it started.
    void LogJoints()
    {
        slider.AddForce(20, 0, 0);
        float offset = slider.position.x - sliderStart.x;
        float hanging = (spring.transform.position - springStart).magnitude;
        Debug.Log("physics joints frame=" + frame + " hinge=" + Format(hinge.angle) + " slider=" + Format(offset) + " spring=" +
            Format(hanging) + " maxDistance=" + Format(spring.maxDistance));
    }

    void LogCart()
    {
        WheelHit ground;
        bool touching = rearWheels[0].GetGroundHit(out ground);
        Debug.Log("physics cart frame=" + frame + " x=" + Format(cart.position.x) + " rpm=" + Format(rearWheels[0].rpm) + " grounded=" +
            rearWheels[0].isGrounded + " ground=" + (touching ? ground.collider.name : "none"));
    }

    static void LogQueries(Rigidbody box)
    {
        Vector3 origin = new Vector3(box.position.x, 10, box.position.z);
        Ray down = new Ray(origin, Vector3.down);
        RaycastHit hit;
        bool hits = Physics.Raycast(down, out hit);
        Debug.Log("physics raycast hit=" + hits + " collider=" + (hits ? hit.collider.name : "none") + " distance=" + Format(hit.distance));
        RaycastHit segment;
        hits = Physics.SegmentCast(origin, origin + Vector3.down * 20, out segment);
        Debug.Log("physics segmentcast hit=" + hits + " collider=" + (hits ? segment.collider.name : "none") + " distance=" +
            Format(segment.distance));
        RaycastHit swept;
        hits = Physics.SphereCast(down, 0.25f, out swept);
        Debug.Log("physics spherecast hit=" + Physics.SphereCast(down, 0.25f) + " collider=" + (hits ? swept.collider.name : "none") +
            " distance=" + Format(swept.distance));
        Vector3 centre = GameObject.Find("Sample Ignored Sphere").transform.position;
        Collider[] around = Physics.OverlapSphere(centre, 1);
        Debug.Log("physics overlapsphere colliders=" + around.Length + " first=" + (around.Length > 0 ? around[0].name : "none") +
            " checksphere=" + Physics.CheckSphere(centre, 1));
        RaycastHit[] all = Physics.RaycastAll(down);
        List<string> names = new List<string>();
        foreach (RaycastHit each in all)
            names.Add(each.collider.name);
        names.Sort(StringComparer.Ordinal);
        Debug.Log("physics raycastall hits=" + all.Length + " colliders=" + string.Join(",", names.ToArray()));
        Collider floor = GameObject.Find("Sample Floor").collider;
        PhysicMaterial own = floor.material;
        Debug.Log("physics material name=" + own.name + " shared=" + floor.sharedMaterial.name);
    }

    // The UI kit's touch test: a ray against the layer of a box whose centre and size were set;
    // a disabled collider is not hit.
    static void LogButton()
    {
        const int kButtonLayers = 1 << 5;
        BoxCollider button = (BoxCollider)GameObject.Find("Sample Button").GetComponent(typeof(BoxCollider));
        button.center = new Vector3(0, 0.5f, 0);
        button.size = new Vector3(2, 1, 0.5f);
        // Within the box only as resized: 0.75 beside and above its centre.
        Ray touch = new Ray(button.transform.position + new Vector3(0.75f, 0.75f, -10), Vector3.forward);
        RaycastHit hit;
        bool hits = Physics.Raycast(touch, out hit, 100, kButtonLayers);
        float distance = hit.distance;
        button.enabled = false;
        bool disabled = Physics.Raycast(touch, out hit, 100, kButtonLayers);
        button.enabled = true;
        bool again = Physics.Raycast(touch, out hit, 100, kButtonLayers);
        Debug.Log("physics button hit=" + hits + " distance=" + Format(distance) + " disabled=" + disabled + " enabled=" + again +
            " extents=" + Format(button.extents) + " bounds=" + Format(button.bounds.size));
    }

    static void LogBody(Rigidbody box)
    {
        // Set and read in one frame, then stopped again: the box never turns.
        box.angularVelocity = new Vector3(0, 2, 0);
        Vector3 spin = box.angularVelocity;
        Vector3 point = box.GetPointVelocity(box.position + new Vector3(0.5f, 0, 0));
        Vector3 relative = box.GetRelativePointVelocity(new Vector3(0.5f, 0, 0));
        box.angularVelocity = Vector3.zero;
        Debug.Log("physics angularVelocity=" + Format(spin) + " pointVelocity=" + Format(point));
        Debug.Log("physics relativePointVelocity=" + Format(relative) + " spinCrossPoint=" + Format(Vector3.Cross(spin, new Vector3(0.5f, 0, 0))));
        // Set, read and put back: the box rests as before.
        float sleep = box.sleepVelocity;
        int iterations = box.solverIterationCount;
        box.sleepVelocity = 0.2f;
        box.solverIterationCount = 12;
        Debug.Log("physics sleepVelocity=" + Format(box.sleepVelocity) + " solverIterationCount=" + box.solverIterationCount);
        box.sleepVelocity = sleep;
        box.solverIterationCount = iterations;
        box.SetMaxAngularVelocity(5);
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
