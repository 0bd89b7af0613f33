using System;
using System.Collections.Generic;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    public class PhysicsRecordTests
    {
        // Properties that are second names of one field.
        static readonly string[][] kAliases = { new[] { "bounciness", "bouncyness" } };

        static string AliasOf(string name)
        {
            foreach (string[] pair in kAliases)
            {
                if (pair[0] == name)
                    return pair[1];
                if (pair[1] == name)
                    return pair[0];
            }
            return null;
        }

        // A value of the type that differs from the one of the next seed.
        static object Value(Type type, int seed, Collider collider)
        {
            if (type == typeof(float))
                return seed + 0.5f;
            if (type == typeof(Vector3))
                return new Vector3(seed, seed + 0.25f, seed + 0.5f);
            if (type == typeof(bool))
                return seed % 2 == 1;
            if (type == typeof(JointDriveMode))
                return (JointDriveMode)(seed % 4);
            if (type == typeof(Collider))
                return seed % 2 == 1 ? collider : null;
            throw new ArgumentException(type.Name);
        }

        static List<PropertyInfo> Writable(Type record)
        {
            List<PropertyInfo> properties = new List<PropertyInfo>();
            foreach (PropertyInfo p in record.GetProperties(BindingFlags.Public | BindingFlags.Instance))
                if (p.CanRead && p.CanWrite)
                    properties.Add(p);
            return properties;
        }

        // Every setter of the records writes its own field only, and a new record reads all zero.
        public static void TestEachAccessorWritesOnlyItsField()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Collider collider = scene.Box("Record Collider", new Vector3(0, 900, 0), Vector3.one);
                // record, the accessors it must have
                object[][] records =
                {
                    new object[] { typeof(JointMotor), "targetVelocity,force,freeSpin" },
                    new object[] { typeof(JointLimits), "min,minBounce,max,maxBounce" },
                    new object[] { typeof(SoftJointLimit), "limit,spring,damper,bounciness,bouncyness" },
                    new object[] { typeof(JointDrive), "mode,positionSpring,positionDamper,maximumForce" },
                    new object[] { typeof(WheelFrictionCurve), "extremumSlip,extremumValue,asymptoteSlip,asymptoteValue,stiffnessFactor" },
                    new object[] { typeof(WheelHit), "collider,point,normal,forwardDir,sidewaysDir,force,forwardSlip,sidewaysSlip" },
                };
                foreach (object[] r in records)
                {
                    Type type = (Type)r[0];
                    List<PropertyInfo> properties = Writable(type);
                    List<string> names = new List<string>();
                    foreach (PropertyInfo p in properties)
                        names.Add(p.Name);
                    Check.Equal((string)r[1], string.Join(",", names.ToArray()), type.Name + ": the accessors in their order");
                    object fresh = Activator.CreateInstance(type);
                    foreach (PropertyInfo p in properties)
                    {
                        object zero = p.PropertyType.IsValueType ? Activator.CreateInstance(p.PropertyType) : null;
                        Check.True(object.Equals(zero, p.GetValue(fresh, null)), type.Name + "." + p.Name + " of a new record");
                    }
                    for (int changed = 0; changed < properties.Count; ++changed)
                    {
                        object boxed = Activator.CreateInstance(type);
                        for (int i = 0; i < properties.Count; ++i)
                            properties[i].SetValue(boxed, Value(properties[i].PropertyType, 2 * i, collider), null);
                        Dictionary<string, object> before = new Dictionary<string, object>();
                        foreach (PropertyInfo p in properties)
                            before[p.Name] = p.GetValue(boxed, null);
                        PropertyInfo target = properties[changed];
                        object value = Value(target.PropertyType, 2 * changed + 1, collider);
                        target.SetValue(boxed, value, null);
                        string alias = AliasOf(target.Name);
                        foreach (PropertyInfo p in properties)
                        {
                            object expected = p == target || p.Name == alias ? value : before[p.Name];
                            Check.True(object.Equals(expected, p.GetValue(boxed, null)), type.Name + "." + target.Name + " set, " + p.Name + " read");
                        }
                    }
                }
            }
        }

        // Free spin is a 32-bit word: the setter stores 1 or 0, the getter reads the lowest byte.
        public static void TestFreeSpinIsAWordOfOneOrZero()
        {
            // word, freeSpin
            object[][] words = { new object[] { 0, false }, new object[] { 1, true }, new object[] { 0xff, true },
                new object[] { 0x100, false }, new object[] { -1, true } };
            foreach (object[] w in words)
                Check.Equal((bool)w[1], RecordFields.Make<JointMotor>("m_FreeSpin", (int)w[0]).freeSpin, "word " + w[0]);
            JointMotor motor = RecordFields.Make<JointMotor>("m_FreeSpin", 0x100);
            motor.freeSpin = true;
            Check.Equal(1, (int)RecordFields.Read(motor, "m_FreeSpin"), "true stores 1");
            motor.freeSpin = false;
            Check.Equal(0, (int)RecordFields.Read(motor, "m_FreeSpin"), "false stores 0");
        }

        static Collision NewCollision(Rigidbody body, Collider collider, Vector3 velocity, ContactPoint[] contacts)
        {
            Collision collision = new Collision();
            Type type = typeof(Collision);
            BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
            type.GetField("m_Rigidbody", flags).SetValue(collision, body);
            type.GetField("m_Collider", flags).SetValue(collision, collider);
            type.GetField("m_RelativeVelocity", flags).SetValue(collision, velocity);
            type.GetField("m_Contacts", flags).SetValue(collision, contacts);
            return collision;
        }

        // A collision answers from the other party's body while it lives, else from its collider.
        public static void TestCollisionAnswersFromTheBodyOrTheCollider()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                BoxCollider floor = scene.Box("Collision Floor", new Vector3(0, 910, 0), Vector3.one);
                Rigidbody body = scene.Add<Rigidbody>("Collision Body", new Vector3(0, 912, 0));
                BoxCollider part = scene.Box("Collision Part", new Vector3(0, 913, 0), Vector3.one);
                part.transform.parent = body.transform;
                ContactPoint[] contacts =
                {
                    RecordFields.Make<ContactPoint>("m_Point", new Vector3(1, 0, 0), "m_ThisCollider", floor),
                    RecordFields.Make<ContactPoint>("m_Point", new Vector3(2, 0, 0), "m_OtherCollider", part),
                };
                Collision bodyless = NewCollision(null, floor, new Vector3(0, -3, 0), contacts);
                Check.True(object.ReferenceEquals(floor.transform, bodyless.transform), "transform of the collider");
                Check.True(object.ReferenceEquals(floor.gameObject, bodyless.gameObject), "gameObject of the collider");
                Check.True(object.ReferenceEquals(floor, bodyless.other), "other: the collider");
                Check.Equal(new Vector3(0, -3, 0), bodyless.velocity, "velocity is relativeVelocity");
                Check.Equal(bodyless.relativeVelocity, bodyless.velocity, "the same field");
                Check.Equal(Vector3.zero, bodyless.zeroVector, "zeroVector");
                Check.True(object.ReferenceEquals(contacts, bodyless.contacts), "the array itself");
                List<float> order = new List<float>();
                foreach (ContactPoint contact in bodyless)
                    order.Add(contact.point.x);
                Check.Equal("1,2", string.Join(",", order.ConvertAll(x => x.ToString()).ToArray()), "enumerated in array order");
                Check.True(contacts[0].thisCollider == floor && contacts[1].otherCollider == part, "the contacts' colliders");

                Collision withBody = NewCollision(body, part, Vector3.zero, contacts);
                Check.True(object.ReferenceEquals(body.transform, withBody.transform), "transform of the body");
                Check.True(object.ReferenceEquals(body.gameObject, withBody.gameObject), "gameObject of the body");
                Check.True(object.ReferenceEquals(body, withBody.other), "other: the body");
                KestoEngine.Object.DestroyImmediate(body);
                Check.True(object.ReferenceEquals(part.transform, withBody.transform), "a gone body counts as none");
                Check.True(object.ReferenceEquals(part, withBody.other), "other: the collider then");

                Collision empty = NewCollision(null, null, Vector3.zero, null);
                Check.True(empty.other == null, "nothing to answer from");
                Check.Throws<NullReferenceException>(() => { Transform t = empty.transform; }, "transform");
                Check.Throws<NullReferenceException>(() => { GameObject g = empty.gameObject; }, "gameObject");
                Check.Throws<NullReferenceException>(() => empty.GetEnumerator(), "no contacts");
            }
        }

        // The contacts' enumerator walks the array as the array's own enumerator does: every
        // element in order, the array's current values, the same protocol at both ends.
        public static void TestCollisionEnumeratesItsContactsLikeTheArray()
        {
            ContactPoint[] contacts = new ContactPoint[5];
            for (int i = 0; i < contacts.Length; i++)
                contacts[i] = RecordFields.Make<ContactPoint>("m_Point", new Vector3(i, 0, 0), "m_Normal", new Vector3(0, i, 0));
            Collision collision = NewCollision(null, null, Vector3.zero, contacts);
            int seen = 0;
            foreach (ContactPoint contact in collision)
            {
                Check.Equal(contacts[seen].point, contact.point, "point " + seen);
                Check.Equal(contacts[seen].normal, contact.normal, "normal " + seen);
                seen++;
            }
            Check.Equal(5, seen, "every contact");

            System.Collections.IEnumerator mine = collision.GetEnumerator();
            System.Collections.IEnumerator array = contacts.GetEnumerator();
            Check.Throws<InvalidOperationException>(() => { object o = mine.Current; }, "before the first MoveNext");
            for (int i = 0; i < contacts.Length; i++)
            {
                Check.True(mine.MoveNext() && array.MoveNext(), "step " + i);
                Check.Equal(array.Current, mine.Current, "element " + i);
                Check.False(object.ReferenceEquals(mine.Current, mine.Current), "a new box each read");
            }
            Check.False(mine.MoveNext(), "the end");
            Check.False(mine.MoveNext(), "stays at the end");
            Check.Throws<InvalidOperationException>(() => { object o = mine.Current; }, "after the end");
            contacts[0] = RecordFields.Make<ContactPoint>("m_Point", new Vector3(9, 0, 0));
            mine.Reset();
            Check.True(mine.MoveNext(), "again after Reset");
            Check.Equal(new Vector3(9, 0, 0), ((ContactPoint)mine.Current).point, "reads the array as it is now");
            Check.True(mine is ICloneable, "cloneable like the array's");
            System.Collections.IEnumerator copy = (System.Collections.IEnumerator)((ICloneable)mine).Clone();
            Check.True(copy.MoveNext() && ((ContactPoint)copy.Current).point.x == 1f, "the copy goes on from where it was");
            Check.Equal(new Vector3(9, 0, 0), ((ContactPoint)mine.Current).point, "the original stays");

            System.Collections.IEnumerator none = NewCollision(null, null, Vector3.zero, new ContactPoint[0]).GetEnumerator();
            Check.False(none.MoveNext(), "no contacts");
            Check.Throws<InvalidOperationException>(() => { object o = none.Current; }, "nothing current");
        }

        // A controller's hit finds the body through the collider it names.
        public static void TestControllerHitFindsTheCollidersBody()
        {
            using (PhysicsScene scene = new PhysicsScene())
            {
                Rigidbody body = scene.Add<Rigidbody>("Hit Crate", new Vector3(0, 920, 0), typeof(BoxCollider));
                BoxCollider wall = scene.Box("Hit Wall", new Vector3(5, 920, 0), Vector3.one);
                BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
                FieldInfo slot = typeof(ControllerColliderHit).GetField("m_Collider", flags);
                ControllerColliderHit hit = new ControllerColliderHit();
                slot.SetValue(hit, body.collider);
                Check.True(object.ReferenceEquals(body, hit.rigidbody), "the crate's body");
                Check.True(object.ReferenceEquals(body.gameObject, hit.gameObject), "its game object");
                slot.SetValue(hit, wall);
                Check.True(hit.rigidbody == null, "a static wall has none");
                Check.True(object.ReferenceEquals(wall.transform, hit.transform), "the wall's transform");
                Check.False(hit.userFlag, "the flag starts false");
                hit.userFlag = true;
                Check.True(hit.userFlag, "and keeps what scripts write");
                slot.SetValue(hit, null);
                Check.Throws<NullReferenceException>(() => { Rigidbody b = hit.rigidbody; }, "no collider");
            }
        }
    }
}
