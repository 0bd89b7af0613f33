using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // The native side of the physics tests: fixed steps of the world (its clock moves only
    // through these).
    public static class PhysicsProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(int steps);
    }

    // The objects of one test, destroyed when it ends: a test's queries meet only its own.
    public sealed class PhysicsScene : IDisposable
    {
        readonly List<GameObject> m_Made = new List<GameObject>();
        readonly List<KestoEngine.Object> m_Assets = new List<KestoEngine.Object>();

        // An asset destroyed after the scene's objects.
        public T Own<T>(T asset) where T : KestoEngine.Object
        {
            m_Assets.Add(asset);
            return asset;
        }

        public GameObject Add(string name, Vector3 position, params Type[] components)
        {
            GameObject go = new GameObject(name, components);
            go.transform.position = position;
            m_Made.Add(go);
            return go;
        }

        public T Add<T>(string name, Vector3 position, params Type[] others) where T : Component
        {
            Type[] components = new Type[others.Length + 1];
            components[0] = typeof(T);
            others.CopyTo(components, 1);
            return (T)Add(name, position, components).GetComponent(typeof(T));
        }

        public BoxCollider Box(string name, Vector3 position, Vector3 size)
        {
            BoxCollider box = Add<BoxCollider>(name, position);
            box.size = size;
            return box;
        }

        public void Dispose()
        {
            foreach (GameObject go in m_Made)
                if (go != null)
                    KestoEngine.Object.DestroyImmediate(go);
            foreach (KestoEngine.Object asset in m_Assets)
                if (asset != null)
                    KestoEngine.Object.DestroyImmediate(asset);
        }
    }

    // The value fields of a record the tests cannot reach through accessors.
    public static class RecordFields
    {
        public static object Read(object record, string field)
        {
            return record.GetType().GetField(field, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(record);
        }

        public static T Make<T>(params object[] namesAndValues) where T : struct
        {
            object boxed = new T();
            for (int i = 0; i + 1 < namesAndValues.Length; i += 2)
                typeof(T).GetField((string)namesAndValues[i], BindingFlags.NonPublic | BindingFlags.Instance).SetValue(boxed, namesAndValues[i + 1]);
            return (T)boxed;
        }
    }

    public class PhysicsQueryTests
    {
        const float kInfinity = float.PositiveInfinity;

        static string Names(RaycastHit[] hits)
        {
            List<string> names = new List<string>();
            foreach (RaycastHit hit in hits)
                names.Add(hit.collider != null ? hit.collider.name : "null");
            names.Sort(StringComparer.Ordinal);
            return string.Join(",", names.ToArray());
        }

        // Not longer than 1e-5 queries nothing, raises nothing and logs nothing; just above it
        // the direction is normalised and cast.
        public static void TestShortDirectionsQueryNothing()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider floor = scene.Box("Direction Floor", new Vector3(0, -0.5f, 0), new Vector3(10, 1, 10));
                // direction, hit
                object[][] cases =
                {
                    new object[] { Vector3.zero, false },
                    new object[] { new Vector3(0, -1e-6f, 0), false },
                    new object[] { new Vector3(0, -1e-5f, 0), false },
                    new object[] { new Vector3(0, -2e-5f, 0), true },
                    new object[] { new Vector3(0, -3, 0), true },
                };
                Vector3 origin = new Vector3(0, 5, 0);
                LogProbe.Clear();
                foreach (object[] c in cases)
                {
                    Vector3 direction = (Vector3)c[0];
                    bool hits = (bool)c[1];
                    string label = "direction " + direction.y.ToString("R");
                    RaycastHit hit;
                    // A hit first, so the miss must clear the collider slot.
                    Check.True(Physics.Raycast(origin, Vector3.down, out hit, kInfinity, -1), label);
                    hit.distance = 77;
                    Check.Equal(hits, Physics.Raycast(origin, direction, out hit, kInfinity, -1), label);
                    if (hits)
                    {
                        Check.True(hit.collider == floor, label);
                        Check.Near(5.0, hit.distance, 1e-3, label);
                    }
                    else
                    {
                        Check.True(object.ReferenceEquals(null, hit.collider), label + ": the slot is cleared");
                        Check.Equal(77.0f, hit.distance, label + ": the other fields stay");
                    }
                    Check.Equal(hits, Physics.Raycast(origin, direction, kInfinity, -1), label + " test");
                    Check.Equal(hits ? 1 : 0, Physics.RaycastAll(origin, direction, kInfinity, -1).Length, label + " all");
                    Check.True(Physics.CapsuleCast(origin, origin, 0.5f, Vector3.down, out hit, kInfinity, -1), label);
                    Check.Equal(hits, Physics.CapsuleCast(origin, origin, 0.5f, direction, out hit, kInfinity, -1), label + " capsule");
                    if (!hits)
                        Check.True(object.ReferenceEquals(null, hit.collider), label + ": the capsule's slot is cleared");
                    RaycastHit[] all = Physics.CapsuleCastAll(origin, origin, 0.5f, direction, kInfinity, -1);
                    Check.Equal(hits ? 1 : 0, all.Length, label + " capsule all");
                }
                Check.Equal(0, LogProbe.Count(""), "nothing is logged");
                // Even from inside a collider a zero direction finds nothing.
                RaycastHit inside;
                Check.False(Physics.Raycast(new Vector3(0, -0.5f, 0), Vector3.zero, out inside, kInfinity, -1), "inside");
                Check.True(object.ReferenceEquals(null, inside.collider), "inside: null collider");
            }
        }

        // Every hit through three stacked boxes, in no promised order; none is an empty array.
        public static void TestRaycastAllReturnsEveryHitOnce()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                for (int i = 0; i < 3; ++i)
                    scene.Box("Stacked " + i, new Vector3(50, 2 * i, 0), Vector3.one);
                Vector3 origin = new Vector3(50, 10, 0);
                RaycastHit[] hits = Physics.RaycastAll(origin, Vector3.down, kInfinity, -1);
                Check.Equal("Stacked 0,Stacked 1,Stacked 2", Names(hits), "three boxes");
                foreach (RaycastHit hit in hits)
                {
                    float top = hit.collider.transform.position.y + 0.5f;
                    Check.Near(10 - top, hit.distance, 1e-3, hit.collider.name + " distance");
                    Check.Near(top, hit.point.y, 1e-3, hit.collider.name + " point");
                    Check.Near(1, hit.normal.y, 1e-3, hit.collider.name + " normal");
                }
                Check.Equal(2, Physics.RaycastAll(origin, Vector3.down, 7.6f, -1).Length, "within the distance");
                RaycastHit[] none = Physics.RaycastAll(origin, Vector3.up, kInfinity, -1);
                Check.True(none != null && none.Length == 0, "nothing hit: an empty array");
                Check.Equal(0, Physics.RaycastAll(origin, Vector3.down, kInfinity, 0).Length, "mask 0");
            }
        }

        // A sweep's distance is the fraction of the swept length: half the sweep, half the length.
        public static void TestACapsuleHitHalfwayReportsHalfTheSweep()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider wall = scene.Box("Sweep Wall", new Vector3(110.5f, 0, 0), new Vector3(1, 10, 10));
                Vector3 p1 = new Vector3(100, -0.5f, 0), p2 = new Vector3(100, 0.5f, 0);
                // The capsule's side (radius 0.5) meets the wall's face at x = 110 after 9.5.
                RaycastHit hit;
                Check.True(Physics.CapsuleCast(p1, p2, 0.5f, new Vector3(3, 0, 0), out hit, 19, -1), "hit");
                Check.True(hit.collider == wall, "the wall");
                Check.Near(9.5, hit.distance, 0.05, "half of 19");
                Check.Near(110, hit.point.x, 0.05, "on the face");
                Check.False(Physics.CapsuleCast(p1, p2, 0.5f, Vector3.right, out hit, 9, -1), "short of it");
                RaycastHit[] all = Physics.CapsuleCastAll(p1, p2, 0.5f, Vector3.right, 19, -1);
                Check.Equal(1, all.Length, "all");
                Check.Near(9.5, all[0].distance, 0.05, "all: distance");
                Check.True(all[0].collider == wall, "all: collider");
            }
        }

        // The bounds query is followed by the exact test; the result is a Collider array.
        public static void TestOverlapSphereKeepsOnlyShapesTheSphereTouches()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                // A cube turned 45 degrees about z: its bounds reach 0.707 along x and y, the shape
                // only where |x| + |y| <= 0.707.
                BoxCollider diamond = scene.Box("Diamond", new Vector3(0, 80, 0), Vector3.one);
                diamond.transform.rotation = Quaternion.Euler(0, 0, 45);
                Collider[] inBoundsOnly = Physics.OverlapSphere(new Vector3(0.6f, 80.6f, 0), 0.1f, -1);
                Check.True(inBoundsOnly != null && inBoundsOnly.Length == 0, "inside the bounds, outside the shape");
                Check.True(diamond.bounds.Contains(new Vector3(0.6f, 80.6f, 0)), "the point is inside the bounds");
                Collider[] touching = Physics.OverlapSphere(new Vector3(0.6f, 80, 0), 0.1f, -1);
                Check.Equal(1, touching.Length, "touching the shape");
                Check.True(touching[0] == diamond, "the diamond");
                Check.Equal(typeof(Collider[]), touching.GetType(), "a Collider array");
                Check.Equal(0, Physics.OverlapSphere(new Vector3(0.6f, 80, 0), 0.1f, 0).Length, "mask 0");
                Check.True(Physics.CheckSphere(new Vector3(0.6f, 80, 0), 0.1f, -1), "check sphere");
                Check.False(Physics.CheckSphere(new Vector3(0.6f, 80.6f, 0), 0.1f, -1), "check sphere outside");
                Check.True(Physics.CheckCapsule(new Vector3(0, 79, 0), new Vector3(0, 81, 0), 0.1f, -1), "check capsule");
                Check.False(Physics.CheckCapsule(new Vector3(3, 79, 0), new Vector3(3, 81, 0), 0.1f, -1), "check capsule beside");
            }
        }

        // The switch is symmetric; layers outside 0..31 are refused with the engine's text.
        public static void TestLayerCollisionSwitches()
        {
            try
            {
                Physics.IgnoreLayerCollision(3, 5, true);
                Check.True(Physics.GetIgnoreLayerCollision(5, 3), "read the other way round");
                Check.True(Physics.GetIgnoreLayerCollision(3, 5), "and as set");
                Check.False(Physics.GetIgnoreLayerCollision(3, 4), "another pair");
                // layer 1, layer 2
                int[][] refused = { new[] { 32, 0 }, new[] { 0, 32 }, new[] { -1, 5 } };
                foreach (int[] pair in refused)
                {
                    LogProbe.Clear();
                    Physics.IgnoreLayerCollision(pair[0], pair[1], true);
                    Check.Equal(1, LogProbe.Count("layer numbers must be between 0 and 32"), pair[0] + "," + pair[1]);
                    Check.False(Physics.GetIgnoreLayerCollision(pair[0], pair[1]), "refused: false");
                }
                Check.False(Physics.GetIgnoreLayerCollision(0, 0), "the refused pairs changed nothing");
                Physics.IgnoreLayerCollision(5, 3, false);
                Check.False(Physics.GetIgnoreLayerCollision(3, 5), "restored");
            }
            finally
            {
                Physics.IgnoreLayerCollision(3, 5, false);
            }
        }

        // Both colliders are required, the first tested first; inactive ones are refused by the
        // engine with its own text.
        public static void TestIgnoreCollisionNeedsTwoLiveActiveColliders()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider a = scene.Box("Ignore A", new Vector3(0, 60, 0), Vector3.one);
                BoxCollider b = scene.Box("Ignore B", new Vector3(0, 62, 0), Vector3.one);
                BoxCollider gone = scene.Box("Ignore Gone", new Vector3(0, 64, 0), Vector3.one);
                KestoEngine.Object.DestroyImmediate(gone.gameObject);
                Check.Equal("", Check.Throws<NullReferenceException>(() => Physics.IgnoreCollision(null, b, true)).Message, "null first");
                Check.Equal("", Check.Throws<NullReferenceException>(() => Physics.IgnoreCollision(a, null, true)).Message, "null second");
                Check.Equal("", Check.Throws<NullReferenceException>(() => Physics.IgnoreCollision(gone, b, true)).Message, "gone first");
                LogProbe.Clear();
                Physics.IgnoreCollision(a, b, true);
                Physics.IgnoreCollision(a, b, false);
                Check.Equal(0, LogProbe.Count(""), "two live colliders");
                b.gameObject.SetActive(false);
                Physics.IgnoreCollision(a, b, true);
                Check.Equal(1, LogProbe.Count("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"),
                    "an inactive one");
            }
        }

        // Plain forwards to the world's settings; the withdrawn one always reads 0.
        public static void TestSettingsReadBackThroughTheWorld()
        {
            Vector3 gravity = Physics.gravity;
            float sleep = Physics.sleepVelocity, sleepAngular = Physics.sleepAngularVelocity, bounce = Physics.bounceThreshold;
            float maxAngular = Physics.maxAngularVelocity, penetration = Physics.minPenetrationForPenalty;
            int solver = Physics.solverIterationCount;
            try
            {
                Physics.gravity = new Vector3(0, -3, 1);
                Check.Equal(new Vector3(0, -3, 1), Physics.gravity, "gravity");
                // property, value set, value read back
                object[][] cases =
                {
                    new object[] { "sleepVelocity", 0.3f, 0.3f },
                    new object[] { "sleepAngularVelocity", 0.2f, 0.2f },
                    new object[] { "bounceThreshold", 1.5f, 1.5f },
                    new object[] { "maxAngularVelocity", 9.0f, 9.0f },
                    new object[] { "minPenetrationForPenalty", 0.02f, 0.02f },
                    new object[] { "solverIterationCount", 12, 12 },
                    new object[] { "solverIterationCount", 0, 1 },
                    new object[] { "solverIterationCount", 150, 100 },
                    new object[] { "penetrationPenaltyForce", 5.0f, 0.0f },
                };
                foreach (object[] c in cases)
                {
                    PropertyInfo property = typeof(Physics).GetProperty((string)c[0]);
                    property.SetValue(null, c[1], null);
                    object read = property.GetValue(null, null);
                    if (read is float)
                        Check.Near((float)c[2], (float)read, 1e-6, c[0] + " = " + c[1]);
                    else
                        Check.Equal(c[2], read, c[0] + " = " + c[1]);
                }
            }
            finally
            {
                Physics.gravity = gravity;
                Physics.sleepVelocity = sleep;
                Physics.sleepAngularVelocity = sleepAngular;
                Physics.bounceThreshold = bounce;
                Physics.maxAngularVelocity = maxAngular;
                Physics.minPenetrationForPenalty = penetration;
                Physics.solverIterationCount = solver;
            }
        }

        static Vector2 TexCoord(Collider collider, int channel)
        {
            MethodInfo method = typeof(RaycastHit).GetMethod("CalculateRaycastTexCoord", BindingFlags.NonPublic | BindingFlags.Static);
            return (Vector2)method.Invoke(null, new object[] { collider, new Vector2(0.25f, 0.25f), Vector3.zero, 0, channel });
        }

        // A null, gone or primitive collider has no texture coordinate; nothing raises.
        public static void TestTextureCoordinatesOfCollidersWithoutOne()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider box = scene.Box("Texture Box", new Vector3(0, 40, 0), Vector3.one);
                BoxCollider gone = scene.Box("Texture Gone", new Vector3(0, 42, 0), Vector3.one);
                KestoEngine.Object.DestroyImmediate(gone.gameObject);
                Check.Equal(Vector2.zero, TexCoord(null, 0), "null");
                Check.Equal(Vector2.zero, TexCoord(gone, 0), "gone");
                Check.Equal(Vector2.zero, TexCoord(box, 0), "a box");
                Check.Equal(Vector2.zero, TexCoord(box, 1), "a box, channel 1");
            }
        }
    }
}
