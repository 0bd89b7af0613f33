using System;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Calls the object-model tests' host provides.
    public static class ObjectTestHooks
    {
        // One pass of the delayed calls that follow Update.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RunDelayedCalls();
    }

    // A script component the tests add by type.
    public class ObjectTestProbe : MonoBehaviour
    {
        public static int received;
        void OnProbe() { received++; }
    }

    public class ObjectTestOtherProbe : MonoBehaviour
    {
    }

    public abstract class ObjectTestAbstractProbe : MonoBehaviour
    {
    }

    public interface IObjectTestMarker
    {
    }

    public class ObjectTestMarked : MonoBehaviour, IObjectTestMarker
    {
    }

    public class ObjectTests
    {
        static void CheckNullReference(Action action, string what)
        {
            NullReferenceException e = Check.Throws<NullReferenceException>(action, what);
            Check.Equal("", e.Message, what + " message");
        }

        public static void TestDestroyedObjectComparesAsNull()
        {
            GameObject live = new GameObject("Alive");
            GameObject gone = new GameObject("Gone");
            int id = gone.GetInstanceID();
            Check.True(id != 0, "bound by the constructor");
            Check.True(live != null && gone != null, "live compare as existing");
            Check.True(gone, "live converts to true");
            Check.False(gone.Equals(null), "live Equals null");
            Check.False(gone.Equals("text"), "live Equals a string");

            KestoEngine.Object.DestroyImmediate(gone);
            Check.True(gone == null, "== null");
            Check.False(gone != null, "!= null");
            Check.False(gone, "converts to false");
            Check.True(gone.Equals(null), "Equals null");
            Check.True(gone.Equals("text"), "a non-engine argument counts as null");
            Check.True(gone.Equals(new GameObject[0]), "an array counts as null");
            Check.Equal(id, gone.GetInstanceID(), "the id stays");
            Check.Equal(id, gone.GetHashCode(), "the hash stays");
            Check.False(gone == live, "gone against live");
            Check.Equal("null", gone.ToString(), "ToString of a destroyed object");
            CheckNullReference(() => { string n = gone.name; }, "name of a destroyed object");
            CheckNullReference(() => gone.hideFlags = HideFlags.NotSaved, "hideFlags of a destroyed object");
            CheckNullReference(() => gone.GetComponent(typeof(Transform)), "a call on a destroyed game object");
            KestoEngine.Object.DestroyImmediate(live);
        }

        public static void TestUnboundObjectBehavesAsDestroyed()
        {
            KestoEngine.Object unbound = new KestoEngine.Object();
            Check.Equal(0, unbound.GetInstanceID(), "id");
            Check.True(unbound == null, "unbound == null");
            Check.True(unbound == new KestoEngine.Object(), "two unbound are equal");
            CheckNullReference(() => { string n = unbound.name; }, "name of an unbound object");
        }

        public static void TestWrapperIsReusedAndComparesByIdentity()
        {
            GameObject go = new GameObject("Same");
            Transform first = go.transform;
            Check.True(object.ReferenceEquals(first, go.transform), "one managed object per native object");
            Check.True(object.ReferenceEquals(go, first.gameObject), "the constructed object is the bound one");
            Check.True(first.Equals(go.GetComponent(typeof(Transform))), "Equals of one native object");
            Check.False(first.Equals(go), "different objects");
            KestoEngine.Object.DestroyImmediate(go);
            Check.True(first == null, "components go with their game object");
        }

        public static void TestNameAndToString()
        {
            GameObject go = new GameObject("Player");
            Check.Equal("Player (KestoEngine.GameObject)", go.ToString(), "game object");
            Check.Equal("Player (KestoEngine.Transform)", go.transform.ToString(), "transform");
            go.transform.name = "Renamed";
            Check.Equal("Renamed", go.name, "a component sets its game object's name");
            go.name = null;
            Check.Equal("Renamed", go.name, "a game object keeps its name for null");
            go.name = "Ünïcødé ✓";
            Check.Equal("Ünïcødé ✓", go.name, "non-ASCII names round trip");
            string longName = new string('n', 300);
            go.name = longName;
            Check.Equal(longName, go.name, "long names round trip");
            ObjectTestProbe probe = go.AddComponent<ObjectTestProbe>();
            go.name = "Scripted";
            Check.Equal("Scripted (KestoEngineTests.ObjectTestProbe)", probe.ToString(), "a script behaviour names its class");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestHideFlagsKeepObjectsOutOfSearches()
        {
            GameObject shown = new GameObject("Shown");
            GameObject hidden = new GameObject("Hidden");
            hidden.hideFlags = HideFlags.NotSaved;
            Check.Equal(HideFlags.NotSaved, hidden.hideFlags, "read back");
            Check.Equal(HideFlags.None, shown.hideFlags, "default");

            Check.True(Contains(KestoEngine.Object.FindObjectsOfType(typeof(GameObject)), shown), "shown in the scene search");
            Check.False(Contains(KestoEngine.Object.FindObjectsOfType(typeof(GameObject)), hidden), "hidden from the scene search");
            Check.False(Contains(KestoEngine.Object.FindSceneObjectsOfType(typeof(GameObject)), hidden), "hidden from FindSceneObjectsOfType");
            Check.False(Contains(KestoEngine.Object.FindObjectsOfTypeIncludingAssets(typeof(GameObject)), hidden), "hidden from the asset search");
            Check.True(Contains(KestoEngine.Object.FindObjectsOfTypeAll(typeof(GameObject)), hidden), "FindObjectsOfTypeAll finds it");
            Check.True(KestoEngine.Object.FindObjectsOfType(typeof(GameObject)) is GameObject[], "typed result array");

            shown.SetActive(false);
            Check.False(Contains(KestoEngine.Object.FindObjectsOfType(typeof(GameObject)), shown), "inactive left out of the scene search");
            Check.True(Contains(KestoEngine.Object.FindObjectsOfTypeIncludingAssets(typeof(GameObject)), shown), "inactive in the asset search");
            KestoEngine.Object.DestroyImmediate(shown);
            KestoEngine.Object.DestroyImmediate(hidden);
        }

        static bool Contains(KestoEngine.Object[] objects, KestoEngine.Object wanted)
        {
            foreach (KestoEngine.Object o in objects)
                if (o == wanted)
                    return true;
            return false;
        }

        public static void TestFindObjectOfType()
        {
            Check.True(KestoEngine.Object.FindObjectOfType(typeof(AssetBundle)) == null, "no instances gives null");
            GameObject go = new GameObject("Findable");
            Check.True(KestoEngine.Object.FindObjectOfType(typeof(GameObject)) != null, "finds one");
            LogProbe.Clear();
            Check.Throws<NullReferenceException>(() => KestoEngine.Object.FindObjectOfType(typeof(string)), "a type that is no engine type");
            Check.Equal(1, LogProbe.Count("FindAllObjectsOfType: The type has to be derived from KestoEngine.Object. Type is String."), "logged");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestInstantiate()
        {
            ArgumentException a = Check.Throws<ArgumentException>(() => KestoEngine.Object.Instantiate(null), "clone of null");
            ArgumentException b = Check.Throws<ArgumentException>(
                () => KestoEngine.Object.Instantiate(null, Vector3.zero, Quaternion.identity), "instantiate of null");
            Check.True(a.Message != b.Message, "each overload has its own message");

            GameObject root = new GameObject("Root");
            GameObject child = new GameObject("Child");
            child.transform.parent = root.transform;
            child.transform.localPosition = new Vector3(0, 2, 0);

            GameObject copy = (GameObject)KestoEngine.Object.Instantiate(root);
            Check.Equal("Root(Clone)", copy.name, "clone name");
            Check.Equal(1, copy.transform.childCount, "the child comes along");
            Check.True(copy.transform.GetChild(0) != child.transform, "a new child");

            GameObject placed = (GameObject)KestoEngine.Object.Instantiate(child, new Vector3(5, 0, 0), Quaternion.Euler(0, 90, 0));
            Check.Near(5.0, placed.transform.position.x, 1e-5, "position");
            Check.Near(90.0, placed.transform.eulerAngles.y, 1e-3, "rotation");
            Check.True(placed.transform.parent == null, "an instantiated child is a root");

            Transform clonedTransform = (Transform)KestoEngine.Object.Instantiate(child.transform);
            Check.True(clonedTransform.gameObject != child, "cloning a component copies its game object");
            KestoEngine.Object.DestroyImmediate(root);
            KestoEngine.Object.DestroyImmediate(copy);
            KestoEngine.Object.DestroyImmediate(placed);
            KestoEngine.Object.DestroyImmediate(clonedTransform.gameObject);
        }

        public static void TestDestroyWaitsForTheDelayedCalls()
        {
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            GameObject later = new GameObject("Later");
            KestoEngine.Object.Destroy(a);
            KestoEngine.Object.DestroyObject(b);
            KestoEngine.Object.Destroy(later, 1000.0f);
            Check.True(a != null && b != null, "still there until the delayed calls run");
            ObjectTestHooks.RunDelayedCalls();
            Check.True(a == null, "Destroy");
            Check.True(b == null, "DestroyObject");
            Check.True(later != null, "a later destroy waits");
            KestoEngine.Object.Destroy(null);
            KestoEngine.Object.Destroy(a);
            KestoEngine.Object.DestroyImmediate(null);
            KestoEngine.Object.DestroyImmediate(a, true);
            KestoEngine.Object.DontDestroyOnLoad(null);
            KestoEngine.Object.DontDestroyOnLoad(a);
            KestoEngine.Object.DestroyImmediate(later, true);
            Check.True(later == null, "DestroyImmediate with destroyAssets");
        }
    }

    public class ComponentTests
    {
        public static void TestComponentLookups()
        {
            GameObject go = new GameObject("Holder");
            Transform t = go.transform;
            Check.True(t.transform == t, "a transform's transform");
            Check.True(t.gameObject == go, "gameObject");
            Check.True(t.GetComponent(typeof(Transform)) == t, "by type");
            Check.True(t.GetComponent<Transform>() == t, "generic");
            Check.True(t.GetComponent("Transform") == t, "by class name");
            Check.True(t.GetComponent("Component") == t, "a base class name matches derived components");
            Check.True(t.GetComponent("KestoEngine.Transform") == null, "no prefix stripping for lookups");
            Check.True(t.GetComponent<ObjectTestProbe>() == null, "a script class not attached");

            ObjectTestProbe probe = go.AddComponent<ObjectTestProbe>();
            ObjectTestMarked marked = go.AddComponent<ObjectTestMarked>();
            Check.True(probe != null && marked != null, "script components added by type");
            Check.True(t.GetComponent<ObjectTestProbe>() == probe, "generic script lookup");
            Check.True(t.GetComponent<MonoBehaviour>() == probe, "a base script class finds the first script");
            Check.True(t.GetComponent("ObjectTestMarked") == marked, "a script by class name");
            Check.True(object.ReferenceEquals(t.GetComponent<IObjectTestMarker>(), marked), "by interface");
            Check.Equal(3, t.GetComponents(typeof(Component)).Length, "all components");
            Transform[] typed = t.GetComponents<Transform>();
            Check.Equal(1, typed.Length, "typed array");
            IObjectTestMarker[] markers = t.GetComponents<IObjectTestMarker>();
            Check.Equal(1, markers.Length, "an array of an interface");
            Check.True(t.GetComponents(typeof(Transform)) is Component[], "untyped array");

            go.SetActive(false);
            Check.Equal(3, go.GetComponents(typeof(Component)).Length, "GetComponents includes inactive");
            Check.Equal(0, t.GetComponentsInChildren(typeof(Component)).Length, "GetComponentsInChildren leaves inactive out");
            Check.Equal(3, t.GetComponentsInChildren(typeof(Component), true).Length, "unless asked");
            KestoEngine.Object.DestroyImmediate(go);
        }

        // A component's game object is its one wrapper, made on the first read when the game
        // object had none; a destroyed component raises.
        public static void TestGameObjectOfLiveAndDestroyedComponents()
        {
            GameObject go = new GameObject("Owner");
            Transform t = go.transform;
            Check.True(object.ReferenceEquals(go, t.gameObject), "the constructed wrapper");
            Check.True(object.ReferenceEquals(t.gameObject, t.gameObject), "the same each read");
            ObjectTestProbe probe = go.AddComponent<ObjectTestProbe>();
            Check.True(object.ReferenceEquals(go, probe.gameObject), "a script's");
            KestoEngine.Object.DestroyImmediate(probe);
            Check.Throws<NullReferenceException>(() => { GameObject g = probe.gameObject; }, "a destroyed component");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => { GameObject g = t.gameObject; }, "gone with its game object");
        }

        public static void TestActiveTagAndMessages()
        {
            GameObject go = new GameObject("Tagged");
            Transform t = go.transform;
            Check.Equal("Untagged", t.tag, "default tag");
            t.tag = "Player";
            Check.Equal("Player", go.tag, "through the component");
            Check.True(t.CompareTag("Player"), "CompareTag");
            Check.False(t.CompareTag("Respawn"), "another tag");
            KestoException e = Check.Throws<KestoException>(() => t.tag = "NoSuchTag", "undefined tag");
            Check.Equal("Tag: NoSuchTag is not defined!", e.Message, "message");

            t.active = false;
            Check.False(go.activeSelf, "set_active false");
            Check.False(t.active, "get_active");
            t.active = true;
            Check.True(go.activeInHierarchy, "set_active true");

            ObjectTestProbe.received = 0;
            t.SendMessage("NoSuchMethod");
            t.SendMessageUpwards("NoSuchMethod", 3);
            t.BroadcastMessage("NoSuchMethod", SendMessageOptions.RequireReceiver);
            ObjectTestProbe probe = go.AddComponent<ObjectTestProbe>();
            t.SendMessage("OnProbe");
            t.BroadcastMessage("OnProbe");
            probe.SendMessageUpwards("OnProbe", null, SendMessageOptions.DontRequireReceiver);
            Check.Equal(3, ObjectTestProbe.received, "each message reached the script");

            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<KestoException>(() => t.CompareTag("NoSuchTag"), "the tag is checked before the receiver");
            NullReferenceException n = Check.Throws<NullReferenceException>(() => t.CompareTag("Player"), "destroyed receiver");
            Check.Equal("", n.Message, "empty message");
            Check.Throws<NullReferenceException>(() => { GameObject g = t.gameObject; }, "gameObject of a destroyed component");
            Check.Throws<NullReferenceException>(() => t.SendMessage("OnProbe"), "message to a destroyed component");
        }
    }
}
