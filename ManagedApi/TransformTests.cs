using System;
using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public class TransformTests
    {
        static void Near(Vector3 expected, Vector3 actual, string message)
        {
            Check.True((expected - actual).magnitude < 1e-4f, message + ": expected " + expected + ", got " + actual);
        }

        static void SameRotation(Quaternion expected, Quaternion actual, string message)
        {
            Check.True(Mathf.Abs(Quaternion.Dot(expected, actual)) > 0.99999f, message + ": expected " + expected + ", got " + actual);
        }

        static Transform Make(string name)
        {
            return new GameObject(name).transform;
        }

        public static void TestValuesAndMatrices()
        {
            Transform parent = Make("P");
            Transform child = Make("C");
            child.parent = parent;
            parent.position = new Vector3(1, 2, 3);
            parent.rotation = Quaternion.Euler(0, 90, 0);
            parent.localScale = new Vector3(2, 2, 2);
            child.localPosition = new Vector3(0, 0, 1);
            Near(new Vector3(3, 2, 3), child.position, "world position through the parent");
            Near(new Vector3(0, 0, 1), child.localPosition, "local position");
            Near(new Vector3(2, 2, 2), child.lossyScale, "lossy scale");
            Near(new Vector3(0, 90, 0), child.eulerAngles, "euler angles");
            child.localEulerAngles = new Vector3(0, -90, 0);
            SameRotation(Quaternion.identity, child.rotation, "local euler angles");
            Near(new Vector3(0, 270, 0), child.localEulerAngles, "local euler angles read back");
            child.position = new Vector3(1, 2, 5);
            Near(new Vector3(-1, 0, 0), child.localPosition, "setting the world position");

            Near(new Vector3(3, 2, 3), parent.TransformPoint(0, 0, 1), "TransformPoint");
            Near(new Vector3(0, 0, 1), parent.InverseTransformPoint(new Vector3(3, 2, 3)), "InverseTransformPoint");
            Near(new Vector3(1, 0, 0), parent.TransformDirection(0, 0, 1), "TransformDirection ignores scale");
            Near(new Vector3(0, 0, 1), parent.InverseTransformDirection(1, 0, 0), "InverseTransformDirection");
            Near(parent.TransformPoint(new Vector3(1, 1, 1)), parent.localToWorldMatrix.MultiplyPoint(new Vector3(1, 1, 1)), "localToWorldMatrix");
            Near(new Vector3(1, 1, 1), parent.worldToLocalMatrix.MultiplyPoint(parent.TransformPoint(new Vector3(1, 1, 1))), "worldToLocalMatrix");

            parent.localRotation = new Quaternion(0, 0, 0, 0);
            SameRotation(Quaternion.identity, parent.localRotation, "a zero rotation becomes the identity");
            parent.localRotation = new Quaternion(0, 2, 0, 0);
            Check.Near(1.0, parent.localRotation.y, 1e-6, "stored normalised");
            KestoEngine.Object.DestroyImmediate(parent.gameObject);
        }

        public static void TestDirections()
        {
            Transform t = Make("Dir");
            t.forward = new Vector3(0, 0, 1);
            SameRotation(Quaternion.identity, t.rotation, "forward (0, 0, 1)");
            t.right = new Vector3(0, 0, -3);
            Near(new Vector3(0, 0, -1), t.right, "right read back normalised");
            t.up = new Vector3(1, 0, 0);
            Near(new Vector3(1, 0, 0), t.up, "up");
            t.eulerAngles = new Vector3(0, 90, 0);
            Near(new Vector3(1, 0, 0), t.forward, "forward after a turn");
            KestoEngine.Object.DestroyImmediate(t.gameObject);
        }

        public static void TestTranslate()
        {
            Transform t = Make("Mover");
            Transform other = Make("Frame");
            t.rotation = Quaternion.Euler(0, 90, 0);
            t.Translate(new Vector3(0, 0, 1));
            Near(new Vector3(1, 0, 0), t.position, "own axes by default");
            t.Translate(0, 0, 1, Space.World);
            Near(new Vector3(1, 0, 1), t.position, "world axes");
            other.rotation = Quaternion.Euler(0, -90, 0);
            t.Translate(new Vector3(0, 0, 1), other);
            Near(new Vector3(0, 0, 1), t.position, "another transform's axes");
            KestoEngine.Object.DestroyImmediate(other.gameObject);
            t.Translate(0, 1, 0, other);
            Near(new Vector3(0, 1, 1), t.position, "a destroyed frame means world axes");
            KestoEngine.Object.DestroyImmediate(t.gameObject);
        }

        public static void TestRotate()
        {
            Transform parent = Make("Turned");
            Transform child = Make("Child");
            child.parent = parent;
            parent.rotation = Quaternion.Euler(90, 0, 0);
            Quaternion before = child.rotation;
            child.Rotate(new Vector3(0, 90, 0), Space.World);
            SameRotation(Quaternion.Euler(0, 90, 0) * before, child.rotation, "world rotation about the world y axis");

            Transform a = Make("A");
            Transform b = Make("B");
            a.rotation = Quaternion.Euler(30, 0, 0);
            b.rotation = a.rotation;
            a.Rotate(0, 90, 0);
            SameRotation(Quaternion.Euler(30, 0, 0) * Quaternion.Euler(0, 90, 0), a.rotation, "self rotation by default");
            b.Rotate(Vector3.up, 90);
            SameRotation(a.rotation, b.rotation, "about an own axis in degrees");

            Transform c = Make("Cr");
            Transform d = Make("Dr");
            c.RotateAround(Vector3.up, 1.5707964f);
            d.Rotate(Vector3.up, 90, Space.World);
            SameRotation(c.rotation, d.rotation, "two-argument RotateAround takes radians");
            SameRotation(Quaternion.Euler(0, 90, 0), c.rotation, "quarter turn");
            c.rotation = Quaternion.identity;
            c.RotateAroundLocal(new Vector3(1, 0, 0), 1.5707964f);
            SameRotation(Quaternion.Euler(90, 0, 0), c.rotation, "RotateAroundLocal");
            c.RotateAroundLocal(Vector3.zero, 1.0f);
            SameRotation(Quaternion.Euler(90, 0, 0), c.rotation, "a zero axis does nothing");

            Transform e = Make("Orbit");
            e.RotateAround(e.position, Vector3.up, 90);
            Near(Vector3.zero, e.position, "about its own position it only turns");
            e.position = new Vector3(1, 0, 0);
            e.rotation = Quaternion.identity;
            e.RotateAround(Vector3.zero, Vector3.up, 90);
            Near(new Vector3(0, 0, -1), e.position, "moves on a circle");
            SameRotation(Quaternion.Euler(0, 90, 0), e.rotation, "and turns");
            foreach (Transform t in new Transform[] { parent, a, b, c, d, e })
                KestoEngine.Object.DestroyImmediate(t.gameObject);
        }

        public static void TestLookAt()
        {
            Transform t = Make("Looker");
            Transform target = Make("Target");
            target.position = new Vector3(1, 0, 0);
            t.LookAt(target);
            Near(new Vector3(1, 0, 0), t.forward, "towards the target");
            Quaternion kept = t.rotation;
            t.LookAt(t.position);
            SameRotation(kept, t.rotation, "at its own position nothing changes");
            t.LookAt(new Vector3(0, 10, 0));
            Near(new Vector3(0, 1, 0), t.forward, "straight up turns z up");
            t.LookAt(new Vector3(0, 0, -5), Vector3.up);
            Near(new Vector3(0, 0, -1), t.forward, "with an up vector");
            kept = t.rotation;
            KestoEngine.Object.DestroyImmediate(target.gameObject);
            t.LookAt(target);
            SameRotation(kept, t.rotation, "a destroyed target does nothing");
            KestoEngine.Object.DestroyImmediate(t.gameObject);
        }

        public static void TestHierarchy()
        {
            Transform root = Make("HRoot");
            Transform[] kids = { Make("K0"), Make("K1"), Make("K2") };
            root.position = new Vector3(0, 5, 0);
            foreach (Transform k in kids)
            {
                k.parent = root;
                k.localPosition = new Vector3(1, 0, 0);
            }
            Check.Equal(3, root.childCount, "childCount");
            Check.Equal(3, root.GetChildCount(), "GetChildCount");
            Check.True(root.GetChild(2) == kids[2], "the last child");
            KestoException e = Check.Throws<KestoException>(() => root.GetChild(3), "index = count");
            Check.Equal("Transform child out of bounds", e.Message, "message");
            Check.Throws<KestoException>(() => root.GetChild(-1), "negative index");
            Check.True(kids[1].root == root && root.root == root, "root");
            Check.True(root.Find("K1") == kids[1] && root.FindChild("K2") == kids[2], "Find");
            Check.True(root.Find("Nope") == null, "Find nothing");

            List<Transform> visited = new List<Transform>();
            foreach (Transform k in root)
                visited.Add(k);
            Check.Equal(3, visited.Count, "foreach visits all");
            for (int i = 0; i < 3; i++)
                Check.True(visited[i] == kids[i], "in child order");
            int none = 0;
            foreach (Transform k in kids[0])
                none++;
            Check.Equal(0, none, "no children, no visits");
            System.Collections.IEnumerator walk = root.GetEnumerator();
            Check.Throws<KestoException>(() => { object o = walk.Current; }, "Current before MoveNext");

            Check.True(kids[2].IsChildOf(root) && root.IsChildOf(root), "IsChildOf");
            Check.False(root.IsChildOf(kids[0]), "not a child");
            Check.Throws<NullReferenceException>(() => root.IsChildOf(null), "IsChildOf null");

            root.hasChanged = false;
            kids[0].hasChanged = false;
            Transform grand = Make("G");
            grand.parent = kids[0];
            grand.hasChanged = false;
            kids[0].parent = kids[1];
            Check.True(kids[0].hasChanged && grand.hasChanged, "re-parenting marks the descendants");
            Check.False(root.hasChanged, "not the old parent");

            kids[0].parent = root;
            kids[0].parent = kids[0];
            Check.True(kids[0].parent == root, "a transform cannot be its own parent");
            kids[0].parent = grand;
            Check.True(kids[0].parent == root, "nor its descendant's child");

            Transform gone = Make("Gone");
            kids[1].parent = gone;
            KestoEngine.Object.DestroyImmediate(gone.gameObject);
            kids[2].parent = gone;
            Check.True(kids[2].parent == null, "a destroyed parent makes a root");
            Near(new Vector3(1, 5, 0), kids[2].position, "keeping the world position");
            kids[2].parent = root;
            kids[2].parent = null;
            Check.True(kids[2].parent == null, "null parent");
            Near(new Vector3(1, 5, 0), kids[2].position, "keeping the world position");

            root.DetachChildren();
            Check.Equal(0, root.childCount, "no children left");
            Check.True(kids[0].parent == null, "a root now");
            Near(new Vector3(1, 5, 0), kids[0].position, "world position kept");
            foreach (Transform t in new Transform[] { root, kids[0], kids[2] })
                KestoEngine.Object.DestroyImmediate(t.gameObject);
            Check.Throws<NullReferenceException>(() => { Vector3 p = root.position; }, "destroyed receiver");
        }
    }
}
