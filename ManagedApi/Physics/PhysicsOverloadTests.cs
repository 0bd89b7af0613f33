using System;
using System.Collections.Generic;
using System.Globalization;
using KestoEngine;

namespace KestoEngineTests
{
    public class PhysicsOverloadTests
    {
        const float kInfinity = float.PositiveInfinity;
        const float kRadius = 0.25f;
        static readonly Vector3 kOrigin = new Vector3(0, 700, 0);
        // Along +x a box on layer 2 and one on layer 0 behind it; along -x a box out of the
        // sweeps' reach (1,000,000) but not the rays'; along +y only a box on layer 2; along -z a
        // box within the sweeps' reach.
        static readonly Vector3[] kDirections = { Vector3.right, Vector3.left, Vector3.up, Vector3.back };

        static void BuildScene(PhysicsScene scene)
        {
            scene.Box("Ignored", kOrigin + new Vector3(3, 0, 0), Vector3.one).gameObject.layer = 2;
            scene.Box("Middle", kOrigin + new Vector3(6, 0, 0), Vector3.one);
            scene.Box("Far", kOrigin + new Vector3(-2000000, 0, 0), new Vector3(10, 10, 10));
            scene.Box("Above", kOrigin + new Vector3(0, 3, 0), Vector3.one).gameObject.layer = 2;
            scene.Box("Distant", kOrigin + new Vector3(0, 0, -500000), new Vector3(10, 10, 10));
        }

        static string Yes(bool hit)
        {
            return hit ? "hit" : "miss";
        }

        static string One(bool hit, RaycastHit h)
        {
            return hit ? h.collider.name + "@" + h.distance.ToString("0.000", CultureInfo.InvariantCulture) : "miss";
        }

        static string All(RaycastHit[] hits)
        {
            List<string> parts = new List<string>();
            foreach (RaycastHit h in hits)
                parts.Add(One(true, h));
            parts.Sort(StringComparer.Ordinal);
            return parts.Count == 0 ? "none" : string.Join(",", parts.ToArray());
        }

        static string All(Collider[] colliders)
        {
            List<string> parts = new List<string>();
            foreach (Collider c in colliders)
                parts.Add(c.name);
            parts.Sort(StringComparer.Ordinal);
            return parts.Count == 0 ? "none" : string.Join(",", parts.ToArray());
        }

        // A summary without the distances.
        static string Names(string summary)
        {
            string[] parts = summary.Split(',');
            for (int i = 0; i < parts.Length; ++i)
                parts[i] = parts[i].Split('@')[0];
            return string.Join(",", parts);
        }

        sealed class Case
        {
            public string label;
            public Func<Vector3, string> shorter, full;
            // What the full form finds along +x, -x, +y and -z.
            public string found;

            public Case(string label, Func<Vector3, string> shorter, Func<Vector3, string> full, string found)
            {
                this.label = label;
                this.shorter = shorter;
                this.full = full;
                this.found = found;
            }
        }

        // Each shorter overload finds what its full form finds with the defaults written out:
        // every layer but 2, an infinite distance (as far as rays go, 1,000,000 for sweeps).
        public static void TestShorterOverloadsBehaveAsTheirFullForms()
        {
            Vector3 o = kOrigin;
            Case[] cases =
            {
                // Rays.
                new Case("Raycast(o, d)", d => Yes(Physics.Raycast(o, d)), d => Yes(Physics.Raycast(o, d, kInfinity, -5)), "hit|hit|miss|hit"),
                new Case("Raycast(o, d, 10)", d => Yes(Physics.Raycast(o, d, 10)), d => Yes(Physics.Raycast(o, d, 10, -5)), "hit|miss|miss|miss"),
                new Case("Raycast(o, d, out h)", d => { RaycastHit h; return One(Physics.Raycast(o, d, out h), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, kInfinity, -5), h); }, "Middle|Far|miss|Distant"),
                new Case("Raycast(o, d, out h, 10)", d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, 10), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("Raycast(ray)", d => Yes(Physics.Raycast(new Ray(o, d))), d => Yes(Physics.Raycast(o, d, kInfinity, -5)), "hit|hit|miss|hit"),
                new Case("Raycast(ray, 10)", d => Yes(Physics.Raycast(new Ray(o, d), 10)), d => Yes(Physics.Raycast(o, d, 10, -5)), "hit|miss|miss|miss"),
                new Case("Raycast(ray, 10, -1)", d => Yes(Physics.Raycast(new Ray(o, d), 10, -1)), d => Yes(Physics.Raycast(o, d, 10, -1)),
                    "hit|miss|hit|miss"),
                new Case("Raycast(ray, out h)", d => { RaycastHit h; return One(Physics.Raycast(new Ray(o, d), out h), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, kInfinity, -5), h); }, "Middle|Far|miss|Distant"),
                new Case("Raycast(ray, out h, 10)", d => { RaycastHit h; return One(Physics.Raycast(new Ray(o, d), out h, 10), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("Raycast(ray, out h, inf, -1)", d => { RaycastHit h; return One(Physics.Raycast(new Ray(o, d), out h, kInfinity, -1), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d, out h, kInfinity, -1), h); }, "Ignored|Far|Above|Distant"),
                new Case("RaycastAll(ray)", d => All(Physics.RaycastAll(new Ray(o, d))), d => All(Physics.RaycastAll(o, d, kInfinity, -5)),
                    "Middle|Far|none|Distant"),
                new Case("RaycastAll(ray, 10)", d => All(Physics.RaycastAll(new Ray(o, d), 10)), d => All(Physics.RaycastAll(o, d, 10, -5)),
                    "Middle|none|none|none"),
                new Case("RaycastAll(ray, inf, -1)", d => All(Physics.RaycastAll(new Ray(o, d), kInfinity, -1)),
                    d => All(Physics.RaycastAll(o, d, kInfinity, -1)), "Ignored,Middle|Far|Above|Distant"),
                new Case("RaycastAll(o, d)", d => All(Physics.RaycastAll(o, d)), d => All(Physics.RaycastAll(o, d, kInfinity, -5)), "Middle|Far|none|Distant"),
                new Case("RaycastAll(o, d, 10)", d => All(Physics.RaycastAll(o, d, 10)), d => All(Physics.RaycastAll(o, d, 10, -5)),
                    "Middle|none|none|none"),
                // Segments: a ray from the start as long as the segment, the direction unnormalised.
                new Case("SegmentCast(a, b)", d => Yes(Physics.SegmentCast(o, o + d * 10)), d => Yes(Physics.Raycast(o, d * 10, 10, -5)),
                    "hit|miss|miss|miss"),
                new Case("SegmentCast(a, b, -1)", d => Yes(Physics.SegmentCast(o, o + d * 10, -1)), d => Yes(Physics.Raycast(o, d * 10, 10, -1)),
                    "hit|miss|hit|miss"),
                new Case("SegmentCast(a, b, out h)", d => { RaycastHit h; return One(Physics.SegmentCast(o, o + d * 10, out h), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d * 10, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("SegmentCast(a, b, out h, -1)", d => { RaycastHit h; return One(Physics.SegmentCast(o, o + d * 10, out h, -1), h); },
                    d => { RaycastHit h; return One(Physics.Raycast(o, d * 10, out h, 10, -1), h); }, "Ignored|miss|Above|miss"),
                // Sweeps: a sphere is a capsule with both ends at its centre.
                new Case("CapsuleCast(a, b, r, d)", d => Yes(Physics.CapsuleCast(o, o, kRadius, d)),
                    d => Yes(Physics.CapsuleCast(o, o, kRadius, d, kInfinity, -5)), "hit|miss|miss|hit"),
                new Case("CapsuleCast(a, b, r, d, 10)", d => Yes(Physics.CapsuleCast(o, o, kRadius, d, 10)),
                    d => Yes(Physics.CapsuleCast(o, o, kRadius, d, 10, -5)), "hit|miss|miss|miss"),
                new Case("CapsuleCast(a, b, r, d, out h)", d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, kInfinity, -5), h); }, "Middle|miss|miss|Distant"),
                new Case("CapsuleCast(a, b, r, d, out h, 10)", d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, 10), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("SphereCast(c, r, d, out h)", d => { RaycastHit h; return One(Physics.SphereCast(o, kRadius, d, out h), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, kInfinity, -5), h); }, "Middle|miss|miss|Distant"),
                new Case("SphereCast(c, r, d, out h, 10)", d => { RaycastHit h; return One(Physics.SphereCast(o, kRadius, d, out h, 10), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("SphereCast(c, r, d, out h, inf, -1)",
                    d => { RaycastHit h; return One(Physics.SphereCast(o, kRadius, d, out h, kInfinity, -1), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, kInfinity, -1), h); }, "Ignored|miss|Above|Distant"),
                new Case("SphereCast(ray, r)", d => Yes(Physics.SphereCast(new Ray(o, d), kRadius)),
                    d => Yes(Physics.CapsuleCast(o, o, kRadius, d, kInfinity, -5)), "hit|miss|miss|hit"),
                new Case("SphereCast(ray, r, 10)", d => Yes(Physics.SphereCast(new Ray(o, d), kRadius, 10)),
                    d => Yes(Physics.CapsuleCast(o, o, kRadius, d, 10, -5)), "hit|miss|miss|miss"),
                new Case("SphereCast(ray, r, inf, -1)", d => Yes(Physics.SphereCast(new Ray(o, d), kRadius, kInfinity, -1)),
                    d => Yes(Physics.CapsuleCast(o, o, kRadius, d, kInfinity, -1)), "hit|miss|hit|hit"),
                new Case("SphereCast(ray, r, out h)", d => { RaycastHit h; return One(Physics.SphereCast(new Ray(o, d), kRadius, out h), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, kInfinity, -5), h); }, "Middle|miss|miss|Distant"),
                new Case("SphereCast(ray, r, out h, 10)", d => { RaycastHit h; return One(Physics.SphereCast(new Ray(o, d), kRadius, out h, 10), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, 10, -5), h); }, "Middle|miss|miss|miss"),
                new Case("SphereCast(ray, r, out h, inf, -1)",
                    d => { RaycastHit h; return One(Physics.SphereCast(new Ray(o, d), kRadius, out h, kInfinity, -1), h); },
                    d => { RaycastHit h; return One(Physics.CapsuleCast(o, o, kRadius, d, out h, kInfinity, -1), h); }, "Ignored|miss|Above|Distant"),
                new Case("CapsuleCastAll(a, b, r, d)", d => All(Physics.CapsuleCastAll(o, o, kRadius, d)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, kInfinity, -5)), "Middle|none|none|Distant"),
                new Case("CapsuleCastAll(a, b, r, d, 10)", d => All(Physics.CapsuleCastAll(o, o, kRadius, d, 10)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, 10, -5)), "Middle|none|none|none"),
                new Case("SphereCastAll(c, r, d)", d => All(Physics.SphereCastAll(o, kRadius, d)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, kInfinity, -5)), "Middle|none|none|Distant"),
                new Case("SphereCastAll(c, r, d, 10)", d => All(Physics.SphereCastAll(o, kRadius, d, 10)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, 10, -5)), "Middle|none|none|none"),
                new Case("SphereCastAll(c, r, d, inf, -1)", d => All(Physics.SphereCastAll(o, kRadius, d, kInfinity, -1)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, kInfinity, -1)), "Ignored,Middle|none|Above|Distant"),
                new Case("SphereCastAll(ray, r)", d => All(Physics.SphereCastAll(new Ray(o, d), kRadius)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, kInfinity, -5)), "Middle|none|none|Distant"),
                new Case("SphereCastAll(ray, r, 10)", d => All(Physics.SphereCastAll(new Ray(o, d), kRadius, 10)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, 10, -5)), "Middle|none|none|none"),
                new Case("SphereCastAll(ray, r, inf, -1)", d => All(Physics.SphereCastAll(new Ray(o, d), kRadius, kInfinity, -1)),
                    d => All(Physics.CapsuleCastAll(o, o, kRadius, d, kInfinity, -1)), "Ignored,Middle|none|Above|Distant"),
                // Overlaps around the layer-2 boxes: only OverlapSphere looks at every layer.
                new Case("OverlapSphere(c, r)", d => All(Physics.OverlapSphere(o + d * 3, 1)), d => All(Physics.OverlapSphere(o + d * 3, 1, -1)),
                    "Ignored|none|Above|none"),
                new Case("CheckSphere(c, r)", d => Yes(Physics.CheckSphere(o + d * 3, 1)), d => Yes(Physics.CheckSphere(o + d * 3, 1, -5)),
                    "miss|miss|miss|miss"),
                new Case("CheckSphere(c, r) at the middle box", d => Yes(Physics.CheckSphere(o + d * 6, 1)),
                    d => Yes(Physics.CheckSphere(o + d * 6, 1, -5)), "hit|miss|miss|miss"),
                new Case("CheckCapsule(a, b, r)", d => Yes(Physics.CheckCapsule(o + d * 2.5f, o + d * 3.5f, 0.5f)),
                    d => Yes(Physics.CheckCapsule(o + d * 2.5f, o + d * 3.5f, 0.5f, -5)), "miss|miss|miss|miss"),
                new Case("CheckCapsule(a, b, r) to the middle box", d => Yes(Physics.CheckCapsule(o + d * 2.5f, o + d * 6, 0.25f)),
                    d => Yes(Physics.CheckCapsule(o + d * 2.5f, o + d * 6, 0.25f, -5)), "hit|miss|miss|miss"),
            };
            using (PhysicsScene scene = new PhysicsScene())
            {
                BuildScene(scene);
                foreach (Case c in cases)
                {
                    List<string> found = new List<string>();
                    foreach (Vector3 d in kDirections)
                    {
                        string full = c.full(d);
                        Check.Equal(full, c.shorter(d), c.label + " along " + d);
                        found.Add(Names(full));
                    }
                    Check.Equal(c.found, string.Join("|", found.ToArray()), c.label);
                }
            }
        }

        // Distances are measured from the query's start; a segment reaches no farther than its end.
        public static void TestSegmentsAndSweepsMeasureFromTheStart()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BuildScene(scene);
                Vector3 o = kOrigin;
                RaycastHit hit;
                // The middle box's face is 5.5 ahead, the sphere's surface meets it 5.25 ahead.
                Check.False(Physics.SegmentCast(o, o + new Vector3(5.4f, 0, 0)), "short of the face");
                Check.True(Physics.SegmentCast(o, o + new Vector3(5.6f, 0, 0), out hit), "through the face");
                Check.Near(5.5, hit.distance, 1e-3, "segment distance");
                Check.Near(o.x + 5.5, hit.point.x, 1e-3, "segment point");
                Check.True(Physics.SphereCast(o, kRadius, Vector3.right * 7, out hit), "an unnormalised direction");
                Check.Near(5.25, hit.distance, 1e-2, "sweep distance");
                Check.Equal(new Vector3(1, 0, 0), hit.barycentricCoordinate, "a sweep's hit has no triangle weights");
                Check.True(Physics.Raycast(o, Vector3.left * 0.001f, out hit), "a short direction is normalised");
                Check.Near(1999995, hit.distance, 1, "the far box");
                // A segment of no length finds nothing, even inside a box.
                Vector3 inside = o + new Vector3(6, 0, 0);
                Check.False(Physics.SegmentCast(inside, inside), "no length");
                hit.distance = 3;
                Check.False(Physics.SegmentCast(inside, inside, out hit, -1), "no length, with a hit record");
                Check.True(object.ReferenceEquals(null, hit.collider), "the record's collider cleared");
                Check.Equal(3.0f, hit.distance, "the rest kept");
            }
        }

        // Mask 0 selects no layer: every query finds nothing, even from inside a box.
        public static void TestMaskZeroFindsNothing()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BuildScene(scene);
                Vector3 o = kOrigin, d = Vector3.right, inside = o + new Vector3(6, 0, 0);
                Ray ray = new Ray(o, d);
                RaycastHit hit;
                Func<bool>[] queries =
                {
                    () => Physics.Raycast(o, d, kInfinity, 0),
                    () => Physics.Raycast(o, d, out hit, kInfinity, 0),
                    () => Physics.Raycast(ray, kInfinity, 0),
                    () => Physics.Raycast(ray, out hit, kInfinity, 0),
                    () => Physics.RaycastAll(ray, kInfinity, 0).Length > 0,
                    () => Physics.SegmentCast(o, inside, 0),
                    () => Physics.SegmentCast(o, inside, out hit, 0),
                    () => Physics.CapsuleCast(o, o, kRadius, d, kInfinity, 0),
                    () => Physics.SphereCast(ray, kRadius, out hit, kInfinity, 0),
                    () => Physics.SphereCastAll(ray, kRadius, kInfinity, 0).Length > 0,
                    () => Physics.OverlapSphere(inside, 1, 0).Length > 0,
                    () => Physics.CheckSphere(inside, 1, 0),
                    () => Physics.CheckCapsule(inside, inside + d, 1, 0),
                };
                Check.True(Physics.CheckSphere(inside, 1), "the box is there");
                for (int i = 0; i < queries.Length; ++i)
                    Check.False(queries[i](), "query " + i);
            }
        }

        // The managed switches pass true; the settings alias reads and writes the same value.
        public static void TestSwitchesAndAliases()
        {
            float bounce = Physics.bounceThreshold;
            try
            {
                Physics.IgnoreLayerCollision(6, 7);
                Check.True(Physics.GetIgnoreLayerCollision(7, 6), "switched off");
                Physics.bounceThresholdAlias = 3.5f;
                Check.Equal(3.5f, Physics.bounceThreshold, "the alias writes the threshold");
                Physics.bounceThreshold = 1.25f;
                Check.Equal(1.25f, Physics.bounceThresholdAlias, "and reads it");
                Check.True(new Physics() != null, "a plain class");
                using (PhysicsScene scene = new PhysicsScene())
                {
                    // Two bodies dropped onto one box: the one whose collision is ignored falls through.
                    BoxCollider floor = scene.Box("Switch Floor", new Vector3(0, 749.5f, 0), new Vector3(10, 1, 10));
                    Rigidbody kept = scene.Add<Rigidbody>("Switch Kept", new Vector3(-2, 750.6f, 0), typeof(BoxCollider));
                    Rigidbody ignored = scene.Add<Rigidbody>("Switch Ignored", new Vector3(2, 750.6f, 0), typeof(BoxCollider));
                    Physics.IgnoreCollision(ignored.collider, floor);
                    PhysicsProbe.Step(50);
                    Check.Near(750.5, kept.position.y, 0.05, "the kept body rests on the floor");
                    Check.True(ignored.position.y < 749, "the other fell through: " + ignored.position.y);
                }
            }
            finally
            {
                Physics.IgnoreLayerCollision(6, 7, false);
                Physics.bounceThreshold = bounce;
            }
        }
    }
}
