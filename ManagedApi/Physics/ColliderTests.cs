using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class ColliderBindingTests
    {
        static void CheckReadBack(object target, object[][] cases)
        {
            foreach (object[] c in cases)
            {
                PropertyInfo property = target.GetType().GetProperty((string)c[0]);
                property.SetValue(target, c[1], null);
                object read = property.GetValue(target, null);
                string label = target.GetType().Name + "." + c[0];
                if (read is float)
                    Check.Near((float)c[2], (float)read, 1e-4, label);
                else
                    Check.Equal(c[2], read, label);
            }
        }

        // The first read of material makes the collider's own copy, which later reads and
        // sharedMaterial return; two colliders sharing a material get a copy each.
        public static void TestMaterialMakesOneInstancePerCollider()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider bare = scene.Box("Bare", new Vector3(0, 300, 0), Vector3.one);
                Check.True(bare.sharedMaterial == null, "no material");
                PhysicMaterial own = scene.Own(bare.material);
                Check.Equal("Default (Instance)", own.name, "a copy of the defaults");
                Check.True(object.ReferenceEquals(own, bare.material), "read twice: the same instance");
                Check.True(object.ReferenceEquals(own, bare.sharedMaterial), "and the shared one now");
                Check.Near(0.4, own.dynamicFriction, 1e-6, "default friction");

                PhysicMaterial shared = scene.Own(new PhysicMaterial("Rubber"));
                shared.bounciness = 0.75f;
                shared.frictionCombine = PhysicMaterialCombine.Maximum;
                BoxCollider a = scene.Box("Shares A", new Vector3(0, 302, 0), Vector3.one);
                BoxCollider b = scene.Box("Shares B", new Vector3(0, 304, 0), Vector3.one);
                a.sharedMaterial = shared;
                b.material = shared;
                Check.True(a.sharedMaterial == shared && b.sharedMaterial == shared, "both share it");
                PhysicMaterial ownA = scene.Own(a.material), ownB = scene.Own(b.material);
                Check.Equal("Rubber (Instance)", ownA.name, "A's copy");
                Check.Equal("Rubber (Instance)", ownB.name, "B's copy");
                Check.False(object.ReferenceEquals(ownA, ownB), "two copies");
                Check.False(object.ReferenceEquals(ownA, shared), "not the shared one");
                Check.Near(0.75, ownB.bounciness, 1e-6, "the values are copied");
                Check.Equal(PhysicMaterialCombine.Maximum, ownA.frictionCombine, "the combine mode too");
                Check.Equal("Rubber", shared.name, "the shared one is unchanged");
                a.sharedMaterial = null;
                Check.True(a.sharedMaterial == null, "null clears it");
            }
        }

        // A script's material has the defaults and the given name; each setter reads back.
        public static void TestNewMaterialsAndTheirSettings()
        {
            PhysicMaterial unnamed = new PhysicMaterial();
            Check.Equal("", unnamed.name, "no name");
            PhysicMaterial material = new PhysicMaterial("Ice");
            Check.Equal("Ice", material.name, "named");
            Check.Near(0.4, material.staticFriction, 1e-6, "static friction");
            Check.Near(0, material.bounciness, 1e-6, "bounce");
            CheckReadBack(material, new object[][]
            {
                new object[] { "dynamicFriction", 0.05f, 0.05f },
                new object[] { "staticFriction", 0.1f, 0.1f },
                new object[] { "bounciness", 0.5f, 0.5f },
                new object[] { "dynamicFriction2", 0.2f, 0.2f },
                new object[] { "staticFriction2", 0.3f, 0.3f },
                new object[] { "frictionCombine", PhysicMaterialCombine.Minimum, PhysicMaterialCombine.Minimum },
                new object[] { "bounceCombine", PhysicMaterialCombine.Multiply, PhysicMaterialCombine.Multiply },
                new object[] { "frictionDirection2", new Vector3(0.05f, 0, 0), new Vector3(0.05f, 0, 0) },
                new object[] { "frictionDirection2", new Vector3(0, 2, 0), new Vector3(0, 2, 0) },
            });
            KestoEngine.Object.DestroyImmediate(unnamed);
            KestoEngine.Object.DestroyImmediate(material);
        }

        // A hit against one collider names the very object the script called.
        public static void TestRaycastAgainstOneCollider()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider box = scene.Box("Target", new Vector3(0, 310, 0), Vector3.one);
                scene.Box("In Front", new Vector3(0, 312, 0), Vector3.one);
                Ray down = new Ray(new Vector3(0, 320, 0), Vector3.down);
                // distance, hit
                object[][] cases =
                {
                    new object[] { float.PositiveInfinity, true },
                    new object[] { float.MaxValue, true },
                    new object[] { 9.6f, true },
                    new object[] { 9.4f, false },
                };
                foreach (object[] c in cases)
                {
                    RaycastHit hit;
                    bool hits = box.Raycast(down, out hit, (float)c[0]);
                    Check.Equal((bool)c[1], hits, "distance " + c[0]);
                    if (hits)
                    {
                        Check.True(object.ReferenceEquals(box, hit.collider), "the very wrapper");
                        Check.Near(9.5, hit.distance, 1e-3, "through the other box");
                    }
                    else
                        Check.True(object.ReferenceEquals(null, hit.collider), "a miss names nothing");
                }
                box.enabled = false;
                Check.False(box.enabled, "disabled");
                RaycastHit missed;
                Check.True(box.Raycast(new Ray(new Vector3(0, 320, 0), Vector3.down), out missed, 100) == false, "a disabled collider");
                Check.True(object.ReferenceEquals(null, missed.collider), "and its hit names nothing");
                box.enabled = true;
                Check.True(box.bounds.Contains(new Vector3(0.4f, 310.4f, 0)), "bounds");
                Check.Equal(new Vector3(0.25f, 310, 0), box.ClosestPointOnBounds(new Vector3(0.25f, 310, 0)), "a point inside");
                Check.Equal(new Vector3(0.5f, 310, 0), box.ClosestPointOnBounds(new Vector3(3, 310, 0)), "a point outside");
                Check.True(box.attachedRigidbody == null, "static");
                Check.True(box.gameObject.collider == box && box.collider == box, "the accessors");
            }
        }

        // The shape settings read back; a body is found through attachedRigidbody.
        public static void TestShapeSettingsReadBack()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider box = scene.Add<BoxCollider>("Shape Box", new Vector3(0, 330, 0));
                CheckReadBack(box, new object[][]
                {
                    new object[] { "center", new Vector3(1, 2, 3), new Vector3(1, 2, 3) },
                    new object[] { "size", new Vector3(2, 3, 4), new Vector3(2, 3, 4) },
                    new object[] { "isTrigger", true, true },
                    new object[] { "isTrigger", false, false },
                });
                SphereCollider sphere = scene.Add<SphereCollider>("Shape Sphere", new Vector3(0, 332, 0), typeof(Rigidbody));
                CheckReadBack(sphere, new object[][]
                {
                    new object[] { "center", new Vector3(0, 0.5f, 0), new Vector3(0, 0.5f, 0) },
                    new object[] { "radius", 0.75f, 0.75f },
                });
                Check.True(sphere.attachedRigidbody == sphere.rigidbody && sphere.rigidbody != null, "on its body");
                CapsuleCollider capsule = scene.Add<CapsuleCollider>("Shape Capsule", new Vector3(0, 334, 0));
                CheckReadBack(capsule, new object[][]
                {
                    new object[] { "center", new Vector3(0, 1, 0), new Vector3(0, 1, 0) },
                    new object[] { "radius", 0.4f, 0.4f },
                    new object[] { "height", 3.0f, 3.0f },
                    new object[] { "direction", 2, 2 },
                });
                RaycastCollider ray = scene.Add<RaycastCollider>("Shape Ray", new Vector3(0, 336, 0));
                CheckReadBack(ray, new object[][]
                {
                    new object[] { "center", new Vector3(0, 0.2f, 0), new Vector3(0, 0.2f, 0) },
                    new object[] { "length", 2.5f, 2.5f },
                });
                MeshCollider mesh = scene.Add<MeshCollider>("Shape Mesh", new Vector3(0, 338, 0));
                Mesh triangle = scene.Own(new Mesh());
                triangle.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(0, 0, 1), new Vector3(1, 0, 0) };
                triangle.triangles = new int[] { 0, 1, 2 };
                mesh.sharedMesh = triangle;
                Check.True(mesh.sharedMesh == triangle, "the mesh");
                CheckReadBack(mesh, new object[][]
                {
                    new object[] { "convex", true, true },
                    new object[] { "smoothSphereCollisions", true, true },
                    new object[] { "convex", false, false },
                });
                mesh.sharedMesh = null;
                Check.True(mesh.sharedMesh == null, "null clears it");
            }
        }

        // A wheel on a body resting over a floor: its settings read back, steering and torques
        // only while it has a shape, and the ground contact names the floor.
        public static void TestWheelSettingsAndGroundContact()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider floor = scene.Box("Wheel Floor", new Vector3(0, 339.5f, 0), new Vector3(10, 1, 10));
                // The body first: a wheel needs one when it is made.
                WheelCollider wheel = (WheelCollider)scene.Add<Rigidbody>("Wheel", new Vector3(0, 340.6f, 0), typeof(WheelCollider))
                    .GetComponent(typeof(WheelCollider));
                CheckReadBack(wheel, new object[][]
                {
                    new object[] { "radius", 0.5f, 0.5f },
                    new object[] { "suspensionDistance", 0.3f, 0.3f },
                    new object[] { "mass", 0.0f, 1e-5f },
                    new object[] { "mass", 2.0f, 2.0f },
                    new object[] { "steerAngle", 30.0f, 30.0f },
                    new object[] { "motorTorque", 5.0f, 5.0f },
                    new object[] { "brakeTorque", 1.0f, 1.0f },
                    new object[] { "center", new Vector3(0, 0.1f, 0), new Vector3(0, 0.1f, 0) },
                });
                JointSpring spring = new JointSpring();
                spring.spring = 200;
                spring.damper = 10;
                spring.targetPosition = 0.5f;
                wheel.suspensionSpring = spring;
                Check.Equal(200.0f, wheel.suspensionSpring.spring, "spring");
                Check.Equal(0.5f, wheel.suspensionSpring.targetPosition, "target");
                WheelFrictionCurve curve = RecordFields.Make<WheelFrictionCurve>("m_ExtremumSlip", 0.5f, "m_ExtremumValue", 7.0f,
                    "m_AsymptoteSlip", 1.5f, "m_AsymptoteValue", 3.0f, "m_StiffnessFactor", 0.25f);
                wheel.forwardFriction = curve;
                Check.Equal(curve, wheel.forwardFriction, "forwardFriction");
                Check.False(curve.Equals(wheel.sidewaysFriction), "sidewaysFriction is its own");

                wheel.motorTorque = 0;
                wheel.brakeTorque = 0;
                PhysicsProbe.Step(10);
                Check.True(wheel.isGrounded, "on the floor");
                WheelHit hit;
                Check.True(wheel.GetGroundHit(out hit), "a contact");
                Check.True(object.ReferenceEquals(floor, RecordFields.Read(hit, "m_Collider")), "naming the floor's wrapper");
                Check.Near(340, ((Vector3)RecordFields.Read(hit, "m_Point")).y, 0.05, "on its top");

                wheel.gameObject.SetActive(false);
                Check.Equal(0.0f, wheel.steerAngle, "no shape: no steering");
                Check.Equal(0.0f, wheel.rpm, "nor rpm");
                Check.False(wheel.isGrounded, "nor contact");
                Check.False(wheel.GetGroundHit(out hit), "nor a hit");
                Check.Near(0.5, wheel.radius, 1e-6, "the stored settings stay");
            }
        }

        // Every call on a gone collider raises with an empty message.
        public static void TestGoneCollidersRaise()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider box = scene.Box("Gone Box", new Vector3(0, 350, 0), Vector3.one);
                KestoEngine.Object.DestroyImmediate(box.gameObject);
                RaycastHit hit;
                Action[] calls =
                {
                    () => { bool e = box.enabled; },
                    () => { PhysicMaterial m = box.material; },
                    () => { Bounds b = box.bounds; },
                    () => box.ClosestPointOnBounds(Vector3.zero),
                    () => box.Raycast(new Ray(Vector3.zero, Vector3.up), out hit, 1),
                    () => box.size = Vector3.one,
                };
                for (int i = 0; i < calls.Length; ++i)
                    Check.Equal("", Check.Throws<NullReferenceException>(calls[i], "call " + i).Message, "call " + i);
            }
        }

        // The second names read and write what their first names hold.
        public static void TestSecondNamesAndHalfSizes()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider box = scene.Box("Extents Box", new Vector3(0, 360, 0), Vector3.one);
                // extents set, size read, extents read back
                Vector3[][] boxes =
                {
                    new[] { new Vector3(1, 2, 3), new Vector3(2, 4, 6), new Vector3(1, 2, 3) },
                    new[] { new Vector3(0.25f, 0.5f, 0), new Vector3(0.5f, 1, 0), new Vector3(0.25f, 0.5f, 0) },
                };
                foreach (Vector3[] c in boxes)
                {
                    box.extents = c[0];
                    Check.Equal(c[1], box.size, "size after extents " + c[0]);
                    Check.Equal(c[2], box.extents, "extents " + c[0]);
                }
                box.size = new Vector3(3, 3, 1);
                Check.Equal(new Vector3(1.5f, 1.5f, 0.5f), box.extents, "half of a size set");
                Check.Near(1.5, box.bounds.extents.x, 1e-4, "the shape took it");

                Mesh mesh = scene.Own(new Mesh());
                mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 0, 1) };
                mesh.triangles = new[] { 0, 2, 1 };
                MeshCollider meshCollider = scene.Add<MeshCollider>("Alias Mesh", new Vector3(0, 362, 0));
                meshCollider.mesh = mesh;
                Check.True(object.ReferenceEquals(mesh, meshCollider.sharedMesh), "mesh sets sharedMesh");
                meshCollider.sharedMesh = null;
                Check.True(meshCollider.mesh == null, "mesh reads sharedMesh");

                PhysicMaterial material = scene.Own(new PhysicMaterial());
                Check.Equal("", material.name, "no name");
                material.bounce = 0.5f;
                Check.Equal(0.5f, material.bounciness, "bounce sets bounciness");
                material.bounciness = 0.25f;
                Check.Equal(0.25f, material.bounce, "bounce reads bounciness");
                material.frictionDirection = new Vector3(0, 2, 0);
                Check.Equal(new Vector3(0, 2, 0), material.frictionDirection2, "frictionDirection sets frictionDirection2");
                material.frictionDirection2 = new Vector3(0.05f, 0, 0);
                Check.Equal(new Vector3(0.05f, 0, 0), material.frictionDirection, "and reads it");
            }
        }
    }
}
