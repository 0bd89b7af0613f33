using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class RigidbodyBindingTests
    {
        static Rigidbody NewBody(PhysicsScene scene, string name, Vector3 position)
        {
            return scene.Add<Rigidbody>(name, position, typeof(BoxCollider));
        }

        // The engine keeps the six freeze bits; freezeRotation sets or clears the rotation ones.
        public static void TestConstraintsKeepTheFreezeBits()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = NewBody(scene, "Constrained", new Vector3(0, 200, 0));
                body.constraints = (RigidbodyConstraints)0xFF;
                Check.Equal((RigidbodyConstraints)0x7E, body.constraints, "0xFF stores 0x7E");
                Check.True(body.freezeRotation, "all rotations frozen");
                body.freezeRotation = false;
                Check.Equal((RigidbodyConstraints)0x0E, body.constraints, "the positions stay");
                body.constraints = RigidbodyConstraints.FreezeRotationX | RigidbodyConstraints.FreezeRotationY;
                Check.False(body.freezeRotation, "two of three");
            }
        }

        // Each property through the body's own operation, read back from the kit.
        public static void TestPropertiesReadBack()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = NewBody(scene, "Properties", new Vector3(0, 210, 0));
                // property, value set, value read back
                object[][] cases =
                {
                    new object[] { "mass", 3.0f, 3.0f },
                    new object[] { "drag", 0.5f, 0.5f },
                    new object[] { "angularDrag", 0.25f, 0.25f },
                    new object[] { "useGravity", false, false },
                    new object[] { "isKinematic", true, true },
                    new object[] { "isKinematic", false, false },
                    new object[] { "detectCollisions", false, false },
                    new object[] { "detectCollisions", true, true },
                    new object[] { "useConeFriction", false, false },
                    new object[] { "useConeFriction", true, true },
                    new object[] { "collisionDetectionMode", CollisionDetectionMode.Continuous, CollisionDetectionMode.Continuous },
                    new object[] { "interpolation", RigidbodyInterpolation.Interpolate, RigidbodyInterpolation.Interpolate },
                    new object[] { "solverIterationCount", 17, 17 },
                    new object[] { "sleepVelocity", 0.3f, 0.3f },
                    new object[] { "sleepAngularVelocity", 0.6f, 0.6f },
                    new object[] { "maxAngularVelocity", 5.0f, 5.0f },
                    new object[] { "velocity", new Vector3(1, 2, 3), new Vector3(1, 2, 3) },
                    new object[] { "angularVelocity", new Vector3(0, 2, 0), new Vector3(0, 2, 0) },
                    new object[] { "centerOfMass", new Vector3(0, 0.25f, 0), new Vector3(0, 0.25f, 0) },
                    new object[] { "inertiaTensor", new Vector3(2, 3, 4), new Vector3(2, 3, 4) },
                    new object[] { "position", new Vector3(5, 210, 0), new Vector3(5, 210, 0) },
                };
                foreach (object[] c in cases)
                {
                    PropertyInfo property = typeof(Rigidbody).GetProperty((string)c[0]);
                    property.SetValue(body, c[1], null);
                    object read = property.GetValue(body, null);
                    if (read is float)
                        Check.Near((float)c[2], (float)read, 1e-5, (string)c[0]);
                    else if (read is Vector3)
                        Check.True(Vector3.Distance((Vector3)c[2], (Vector3)read) < 1e-4f, c[0] + ": " + read);
                    else
                        Check.Equal(c[2], read, (string)c[0]);
                }
                Quaternion turn = Quaternion.AngleAxis(90, Vector3.up);
                body.inertiaTensorRotation = turn;
                Check.True(Mathf.Abs(Quaternion.Dot(turn, body.inertiaTensorRotation)) > 0.9999f, "inertiaTensorRotation");
                body.rotation = turn;
                Check.True(Mathf.Abs(Quaternion.Dot(turn, body.rotation)) > 0.9999f, "rotation");
                Check.True(Vector3.Distance(new Vector3(5, 210.25f, 0), body.worldCenterOfMass) < 1e-3f, "worldCenterOfMass");
                LogProbe.Clear();
                body.inertiaTensor = new Vector3(1, 0, 1);
                Check.Equal(1, LogProbe.Count("Inertia tensor must be larger then zero in all coordinates."), "a flat tensor is refused");
                Check.True(Vector3.Distance(new Vector3(2, 3, 4), body.inertiaTensor) < 1e-4f, "the tensor kept");
            }
        }

        // v + w x r for a world point and for a point in the body's space.
        public static void TestPointVelocitiesFollowTheSpin()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = NewBody(scene, "Spinning", new Vector3(0, 220, 0));
                body.useGravity = false;
                body.angularVelocity = new Vector3(0, 2, 0);
                Check.True(Vector3.Distance(new Vector3(0, 0, -1), body.GetPointVelocity(new Vector3(0.5f, 220, 0))) < 1e-4f, "world point");
                Check.True(Vector3.Distance(new Vector3(0, 0, -1), body.GetRelativePointVelocity(new Vector3(0.5f, 0, 0))) < 1e-4f, "local point");
                body.velocity = new Vector3(1, 0, 0);
                Check.True(Vector3.Distance(new Vector3(1, 0, 1), body.GetPointVelocity(new Vector3(-0.5f, 220, 0))) < 1e-4f, "with a velocity");
            }
        }

        // Forces skip a kinematic body; a velocity change on any other is exact.
        public static void TestForcesAndSleep()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = NewBody(scene, "Pushed", new Vector3(0, 230, 0));
                body.useGravity = false;
                body.isKinematic = true;
                body.AddForce(new Vector3(0, 10, 0), ForceMode.VelocityChange);
                body.AddTorque(new Vector3(0, 10, 0), ForceMode.VelocityChange);
                body.AddExplosionForce(10, new Vector3(0, 229, 0), 0, 0, ForceMode.VelocityChange);
                Check.Equal(Vector3.zero, body.velocity, "kinematic: unmoved");
                Check.Equal(Vector3.zero, body.angularVelocity, "kinematic: unturned");
                body.isKinematic = false;
                body.Sleep();
                Check.True(body.IsSleeping(), "asleep");
                body.AddForce(new Vector3(0, 10, 0), ForceMode.VelocityChange);
                Check.False(body.IsSleeping(), "a force wakes it");
                Check.Near(10, body.velocity.y, 1e-4, "velocity change");
                body.AddRelativeForce(new Vector3(1, 0, 0), ForceMode.VelocityChange);
                Check.Near(1, body.velocity.x, 1e-4, "relative force");
                body.Sleep();
                body.WakeUp();
                Check.False(body.IsSleeping(), "woken");
                body.MovePosition(new Vector3(3, 230, 0));
                Check.True(Vector3.Distance(new Vector3(3, 230, 0), body.position) < 1e-4f, "a dynamic body is placed at once");
            }
        }

        // The direction is tested before the body: a rejected one on a gone body answers no hit.
        public static void TestSweepsOfGoneAndLiveBodies()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider floor = scene.Box("Sweep Floor", new Vector3(0, 239.5f, 0), new Vector3(10, 1, 10));
                Rigidbody body = NewBody(scene, "Swept", new Vector3(0, 245, 0));
                RaycastHit hit;
                Check.True(body.SweepTest(Vector3.down * 3, out hit, float.PositiveInfinity), "hit");
                Check.True(hit.collider == floor, "the floor");
                Check.Near(4.5, hit.distance, 0.05, "distance");
                RaycastHit[] all = body.SweepTestAll(Vector3.down, 100);
                Check.Equal(1, all.Length, "all");
                Check.True(all[0].collider == floor, "all: the floor");
                Check.Equal(0, body.SweepTestAll(Vector3.zero, 100).Length, "zero direction");
                Check.Near(244.5, body.ClosestPointOnBounds(new Vector3(0, 200, 0)).y, 1e-3, "the nearest point of the bounds");

                Rigidbody gone = NewBody(scene, "Swept Gone", new Vector3(0, 250, 0));
                KestoEngine.Object.DestroyImmediate(gone.gameObject);
                Check.False(gone.SweepTest(Vector3.zero, out hit, 10), "zero direction: no exception");
                Check.Equal(0, gone.SweepTestAll(Vector3.zero, 10).Length, "zero direction: empty");
                Check.Equal("", Check.Throws<NullReferenceException>(() => gone.SweepTest(Vector3.down, out hit, 10)).Message, "sweep");
                Check.Equal("", Check.Throws<NullReferenceException>(() => gone.SweepTestAll(Vector3.down, 10)).Message, "sweep all");
                Check.Equal("", Check.Throws<NullReferenceException>(() => gone.ClosestPointOnBounds(Vector3.zero)).Message, "closest");
                Check.Equal("", Check.Throws<NullReferenceException>(() => { float m = gone.mass; }).Message, "mass");
                Check.Equal("", Check.Throws<NullReferenceException>(() => gone.AddForce(Vector3.up, ForceMode.Force)).Message, "force");
                Check.Equal("", Check.Throws<NullReferenceException>(() => gone.GetPointVelocity(Vector3.up)).Message, "point velocity");
            }
        }

        // The component's vectors are stored as given.
        public static void TestConstantForceStoresItsVectors()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                ConstantForce push = scene.Add<ConstantForce>("Constant Force", new Vector3(0, 260, 0));
                Check.Equal(Vector3.zero, push.force, "a new one is zero");
                push.force = new Vector3(1, 2, 3);
                push.relativeForce = new Vector3(4, 5, 6);
                push.torque = new Vector3(7, 8, 9);
                push.relativeTorque = new Vector3(-1, -2, -3);
                Check.Equal(new Vector3(1, 2, 3), push.force, "force");
                Check.Equal(new Vector3(4, 5, 6), push.relativeForce, "relativeForce");
                Check.Equal(new Vector3(7, 8, 9), push.torque, "torque");
                Check.Equal(new Vector3(-1, -2, -3), push.relativeTorque, "relativeTorque");
                Check.True(push.gameObject.constantForce == push, "the game object's accessor");
                Check.True(push.constantForce == push, "the component's accessor");
            }
        }

        // Twin bodies, one pushed through a shorter overload and one through its full form, move
        // alike after a step; without a mode a force is a plain force (scaled by mass and step).
        public static void TestShorterForceOverloadsBehaveAsTheirFullForms()
        {
            Vector3 v = new Vector3(1, 2, 3);
            // label, shorter form, full form (the explosion below and beside the body)
            object[][] cases =
            {
                new object[] { "AddForce(x, y, z)", (Action<Rigidbody>)(b => b.AddForce(1, 2, 3)), (Action<Rigidbody>)(b => b.AddForce(v, ForceMode.Force)) },
                new object[] { "AddForce(x, y, z, mode)", (Action<Rigidbody>)(b => b.AddForce(1, 2, 3, ForceMode.Impulse)),
                    (Action<Rigidbody>)(b => b.AddForce(v, ForceMode.Impulse)) },
                new object[] { "AddForce(v)", (Action<Rigidbody>)(b => b.AddForce(v)), (Action<Rigidbody>)(b => b.AddForce(v, ForceMode.Force)) },
                new object[] { "AddRelativeForce(x, y, z)", (Action<Rigidbody>)(b => b.AddRelativeForce(1, 2, 3)),
                    (Action<Rigidbody>)(b => b.AddRelativeForce(v, ForceMode.Force)) },
                new object[] { "AddRelativeForce(x, y, z, mode)", (Action<Rigidbody>)(b => b.AddRelativeForce(1, 2, 3, ForceMode.Impulse)),
                    (Action<Rigidbody>)(b => b.AddRelativeForce(v, ForceMode.Impulse)) },
                new object[] { "AddRelativeForce(v)", (Action<Rigidbody>)(b => b.AddRelativeForce(v)),
                    (Action<Rigidbody>)(b => b.AddRelativeForce(v, ForceMode.Force)) },
                new object[] { "AddTorque(x, y, z)", (Action<Rigidbody>)(b => b.AddTorque(1, 2, 3)), (Action<Rigidbody>)(b => b.AddTorque(v, ForceMode.Force)) },
                new object[] { "AddTorque(x, y, z, mode)", (Action<Rigidbody>)(b => b.AddTorque(1, 2, 3, ForceMode.Impulse)),
                    (Action<Rigidbody>)(b => b.AddTorque(v, ForceMode.Impulse)) },
                new object[] { "AddTorque(v)", (Action<Rigidbody>)(b => b.AddTorque(v)), (Action<Rigidbody>)(b => b.AddTorque(v, ForceMode.Force)) },
                new object[] { "AddRelativeTorque(x, y, z)", (Action<Rigidbody>)(b => b.AddRelativeTorque(1, 2, 3)),
                    (Action<Rigidbody>)(b => b.AddRelativeTorque(v, ForceMode.Force)) },
                new object[] { "AddRelativeTorque(x, y, z, mode)", (Action<Rigidbody>)(b => b.AddRelativeTorque(1, 2, 3, ForceMode.Impulse)),
                    (Action<Rigidbody>)(b => b.AddRelativeTorque(v, ForceMode.Impulse)) },
                new object[] { "AddRelativeTorque(v)", (Action<Rigidbody>)(b => b.AddRelativeTorque(v)),
                    (Action<Rigidbody>)(b => b.AddRelativeTorque(v, ForceMode.Force)) },
                new object[] { "AddForceAtPosition(f, p)", (Action<Rigidbody>)(b => b.AddForceAtPosition(v, b.position + new Vector3(0.5f, 0, 0))),
                    (Action<Rigidbody>)(b => b.AddForceAtPosition(v, b.position + new Vector3(0.5f, 0, 0), ForceMode.Force)) },
                new object[] { "AddExplosionForce(f, p, r)", (Action<Rigidbody>)(b => b.AddExplosionForce(200, b.position + new Vector3(2, -1, 0.5f), 5)),
                    (Action<Rigidbody>)(b => b.AddExplosionForce(200, b.position + new Vector3(2, -1, 0.5f), 5, 0.0f, ForceMode.Force)) },
                new object[] { "AddExplosionForce(f, p, r, u)",
                    (Action<Rigidbody>)(b => b.AddExplosionForce(200, b.position + new Vector3(2, -1, 0.5f), 5, 1)),
                    (Action<Rigidbody>)(b => b.AddExplosionForce(200, b.position + new Vector3(2, -1, 0.5f), 5, 1, ForceMode.Force)) },
            };
            using (PhysicsScene scene = new PhysicsScene())
            {
                for (int i = 0; i < cases.Length; ++i)
                {
                    string label = (string)cases[i][0];
                    Rigidbody[] twins = new Rigidbody[2];
                    for (int t = 0; t < 2; ++t)
                    {
                        twins[t] = NewBody(scene, label + " " + t, new Vector3(10 * t, 270, 10 * i));
                        twins[t].useGravity = false;
                        twins[t].mass = 2;
                        twins[t].rotation = Quaternion.Euler(0, 0, 30);
                    }
                    ((Action<Rigidbody>)cases[i][1])(twins[0]);
                    ((Action<Rigidbody>)cases[i][2])(twins[1]);
                    PhysicsProbe.Step(1);
                    Check.True(twins[0].velocity.sqrMagnitude + twins[0].angularVelocity.sqrMagnitude > 1e-8f, label + ": moved");
                    Check.True(Vector3.Distance(twins[1].velocity, twins[0].velocity) < 1e-5f, label + ": velocity " + twins[0].velocity);
                    Check.True(Vector3.Distance(twins[1].angularVelocity, twins[0].angularVelocity) < 1e-5f,
                        label + ": angular velocity " + twins[0].angularVelocity);
                }
                // (1, 2, 3) on 2 kg for one step of 0.02 s.
                Rigidbody plain = NewBody(scene, "Plain Force", new Vector3(0, 275, -10));
                plain.useGravity = false;
                plain.mass = 2;
                plain.AddForce(1, 2, 3);
                PhysicsProbe.Step(1);
                Check.True(Vector3.Distance(new Vector3(0.01f, 0.02f, 0.03f), plain.velocity) < 1e-5f, "a plain force: " + plain.velocity);
            }
        }

        // The sweeps without a distance reach as far as sweeps go (1,000,000), the spin limit's
        // method is its property.
        public static void TestSweepDefaultsAndTheSpinLimit()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider wall = scene.Box("Distant Wall", new Vector3(500000, 280, 0), new Vector3(1, 10, 10));
                Rigidbody body = NewBody(scene, "Distant Sweeper", new Vector3(0, 280, 0));
                body.useGravity = false;
                RaycastHit hit, full;
                Check.True(body.SweepTest(Vector3.right * 2, out hit), "the wall half a million away");
                Check.True(body.SweepTest(Vector3.right * 2, out full, float.PositiveInfinity), "the full form");
                Check.True(hit.collider == wall && full.collider == wall, "the wall both times");
                Check.Equal(full.distance, hit.distance, "the same distance");
                Check.False(body.SweepTest(Vector3.right, out hit, 1000), "out of a finite reach");
                RaycastHit[] all = body.SweepTestAll(Vector3.right);
                Check.Equal(1, all.Length, "every hit without a distance");
                Check.Equal(body.SweepTestAll(Vector3.right, float.PositiveInfinity).Length, all.Length, "as the full form");
                Check.Equal(0, body.SweepTestAll(Vector3.zero).Length, "a zero direction: an empty array");
                body.SetMaxAngularVelocity(5);
                Check.Equal(5.0f, body.maxAngularVelocity, "SetMaxAngularVelocity");
                body.angularVelocity = new Vector3(0, 50, 0);
                PhysicsProbe.Step(1);
                Check.True(body.angularVelocity.magnitude <= 5.001f, "spinning no faster: " + body.angularVelocity);
            }
        }
    }
}
