using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class GameObjectTests
    {
        public static void TestConstructors()
        {
            GameObject unnamed = new GameObject();
            Check.Equal("New Game Object", unnamed.name, "default name");
            Check.True(unnamed.transform != null, "a Transform comes with it");
            Check.True(unnamed.activeSelf && unnamed.activeInHierarchy, "active");
            Check.True(object.ReferenceEquals(unnamed, unnamed.gameObject), "gameObject is itself");

            LogProbe.Clear();
            GameObject built = new GameObject("Built", typeof(ObjectTestProbe), typeof(Transform), typeof(ObjectTestOtherProbe));
            Check.True(built.GetComponent<ObjectTestProbe>() != null, "first type added");
            Check.True(built.GetComponent<ObjectTestOtherProbe>() != null, "a failed type does not stop the rest");
            Check.Equal(3, built.GetComponents<Component>().Length, "Transform and two scripts");
            int before = KestoEngine.Object.FindObjectsOfType(typeof(GameObject)).Length;
            int id = built.GetInstanceID();
            typeof(GameObject).GetMethod("Internal_CreateGameObject", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                .Invoke(null, new object[] { built, "Again" });
            Check.Equal(id, built.GetInstanceID(), "a bound object is not bound again");
            Check.Equal(before, KestoEngine.Object.FindObjectsOfType(typeof(GameObject)).Length, "and nothing is created");
            KestoEngine.Object.DestroyImmediate(unnamed);
            KestoEngine.Object.DestroyImmediate(built);
        }

        public static void TestAddComponent()
        {
            GameObject go = new GameObject("Adder");
            LogProbe.Clear();
            Check.True(go.AddComponent("NoSuchClass") == null, "unknown class");
            Check.Equal(1, LogProbe.Count("Can't add component because class 'NoSuchClass' doesn't exist!"), "unknown class logged");
            Check.True(go.AddComponent("GameObject") == null, "not a component");
            Check.Equal(1, LogProbe.Count("Can't add component because 'GameObject' is not derived from Component."), "not a component logged");
            Check.True(go.AddComponent(typeof(GameObject)) == null, "by type: not a component");
            Check.Equal(2, LogProbe.Count("Can't add component because 'GameObject' is not derived from Component."), "logged again");
            Check.True(go.AddComponent(typeof(string)) == null, "by type: no engine or script class");
            Check.True(go.AddComponent((Type)null) == null, "null type");
            Check.True(go.AddComponent(typeof(ObjectTestAbstractProbe)) == null, "an abstract script class");
            Check.True(go.AddComponent(typeof(MonoBehaviour)) == null, "the script base class itself");
            Check.Equal(1, go.GetComponents(typeof(Component)).Length, "nothing was added");

            Component byName = go.AddComponent("ObjectTestProbe");
            Component prefixed = go.AddComponent("KestoEngine.ObjectTestProbe");
            Check.True(byName is ObjectTestProbe && prefixed is ObjectTestProbe, "script by name, with and without the prefix");
            Check.True(go.AddComponent<ObjectTestMarked>() != null, "generic");
            Check.Equal(4, go.GetComponents(typeof(Component)).Length, "all were added");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => go.AddComponent("ObjectTestProbe"), "destroyed receiver");
        }

        public static void TestFindByNameAndPath()
        {
            GameObject root = new GameObject("FindRoot");
            GameObject child = new GameObject("FindChild");
            GameObject grandChild = new GameObject("FindLeaf");
            child.transform.parent = root.transform;
            grandChild.transform.parent = child.transform;
            GameObject otherLeaf = new GameObject("FindLeaf2");
            otherLeaf.transform.parent = root.transform;

            string[] paths = { "/FindRoot/FindChild", "FindChild", "/FindChild", "FindRoot/FindChild/", "FindRo", "FindRoot/FindChild/FindLeaf",
                "/FindRoot", "", "/", "FindRoot/Nothing", "FindRoot/FindChild/../FindLeaf2" };
            GameObject[] expected = { child, child, null, child, null, grandChild, root, null, null, null, otherLeaf };
            for (int i = 0; i < paths.Length; i++)
                Check.True(GameObject.Find(paths[i]) == expected[i], "path '" + paths[i] + "'");
            Check.True(GameObject.Find(null) == null, "null path");

            child.SetActive(false);
            Check.True(GameObject.Find("FindChild") == null, "inactive game object");
            Check.True(GameObject.Find("FindRoot/FindChild/FindLeaf") == null, "below an inactive one");
            KestoEngine.Object.DestroyImmediate(root);
            KestoEngine.Object.DestroyImmediate(otherLeaf);
        }

        public static void TestTags()
        {
            GameObject a = new GameObject("TagA");
            GameObject b = new GameObject("TagB");
            GameObject plain = new GameObject("Plain");
            a.tag = "Finish";
            b.tag = "Finish";
            Check.True(GameObject.FindGameObjectWithTag("Finish") == a, "the first one tagged");
            Check.True(GameObject.FindWithTag("Finish") == a, "FindWithTag is the same");
            GameObject[] first = GameObject.FindGameObjectsWithTag("Finish");
            GameObject[] second = GameObject.FindGameObjectsWithTag("Finish");
            Check.False(object.ReferenceEquals(first, second), "two independent arrays");
            Check.Equal(2, second.Length, "both");
            Check.True(first[0] == a && first[1] == b && second[0] == a && second[1] == b, "in tagging order");
            Check.Equal(0, GameObject.FindGameObjectsWithTag("Untagged").Length, "untagged objects are not listed");
            Check.True(GameObject.FindGameObjectWithTag("Untagged") == null, "nor found");
            Check.Throws<KestoException>(() => GameObject.FindGameObjectsWithTag("Nope"), "undefined tag");
            Check.Throws<KestoException>(() => GameObject.FindGameObjectWithTag(null), "null is no tag");
            Check.True(a.CompareTag("Finish") && !plain.CompareTag("Finish"), "CompareTag");
            b.SetActive(false);
            Check.Equal(1, GameObject.FindGameObjectsWithTag("Finish").Length, "only active ones");
            KestoEngine.Object.DestroyImmediate(a);
            KestoEngine.Object.DestroyImmediate(b);
            KestoEngine.Object.DestroyImmediate(plain);
        }

        public static void TestLayerStaticAndRetiredCalls()
        {
            GameObject go = new GameObject("Layered");
            go.layer = 5;
            LogProbe.Clear();
            go.layer = 32;
            go.layer = -1;
            Check.Equal(5, go.layer, "out-of-range layers are ignored");
            Check.Equal(2, LogProbe.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), "and logged");
            go.isStatic = true;
            Check.False(go.isStatic, "isStatic stays false");
            Check.False(go.isStaticBatchable, "isStaticBatchable");
            go.StopAnimation();
            Check.Equal(1, LogProbe.Count("gameObject.StopAnimation(); is not supported anymore."), "StopAnimation logs");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => go.layer = 1, "destroyed receiver");
        }

        public static void TestActivation()
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Kid");
            child.transform.parent = parent.transform;
            parent.SetActive(false);
            Check.False(parent.activeSelf, "activeSelf");
            Check.True(child.activeSelf, "the child's own flag stays");
            Check.False(child.activeInHierarchy, "but it is inactive in the hierarchy");
            Check.False(child.active, "active reads the hierarchy");
            parent.active = true;
            Check.True(child.activeInHierarchy, "active again");
            parent.SetActiveRecursively(false);
            Check.False(child.activeSelf, "SetActiveRecursively sets the children's flags");
            parent.SetActiveRecursively(true);
            Check.True(child.activeSelf && child.activeInHierarchy, "and back");
            KestoEngine.Object.DestroyImmediate(parent);
        }

        public static void TestGetComponentInChildren()
        {
            GameObject root = new GameObject("SearchRoot");
            GameObject first = new GameObject("First");
            GameObject deep = new GameObject("Deep");
            GameObject second = new GameObject("Second");
            first.transform.parent = root.transform;
            deep.transform.parent = first.transform;
            second.transform.parent = root.transform;
            ObjectTestProbe inDeep = deep.AddComponent<ObjectTestProbe>();
            ObjectTestProbe inSecond = second.AddComponent<ObjectTestProbe>();

            Check.True(root.GetComponentInChildren<ObjectTestProbe>() == inDeep, "the first child's subtree comes first");
            Check.True(root.GetComponentInChildren(typeof(Transform)) == root.transform, "the object itself first");
            Check.True(root.transform.GetComponentInChildren<ObjectTestProbe>() == inDeep, "from a component");
            first.SetActive(false);
            Check.True(root.GetComponentInChildren<ObjectTestProbe>() == inSecond, "inactive subtrees give nothing");
            Check.True(first.GetComponentInChildren<ObjectTestProbe>() == null, "an inactive object's children are inactive too");
            Check.Equal(1, root.GetComponentsInChildren<ObjectTestProbe>().Length, "GetComponentsInChildren skips inactive");
            Check.Equal(2, root.GetComponentsInChildren<ObjectTestProbe>(true).Length, "unless asked");
            Check.Equal(4, root.GetComponentsInChildren(typeof(Transform), true).Length, "every transform");
            Check.True(root.GetComponentsInChildren<Transform>() is Transform[], "typed");
            KestoEngine.Object.DestroyImmediate(root);
        }

        public static void TestCreatePrimitive()
        {
            Check.True(GameObject.CreatePrimitive((PrimitiveType)6) == null, "unknown type");
            Check.True(GameObject.CreatePrimitive((PrimitiveType)(-1)) == null, "negative type");
        }
            // SendMessage with a name alone: every script's method in component order, a thrown
        // exception logged without stopping the rest, methods that take the general call before
        // and after one made straight from the call, and a receiver that destroys the object.
        public static void TestSendMessageByName()
        {
            GameObject go = new GameObject("Receivers");
            go.AddComponent<MessageFirstProbe>();
            go.AddComponent<MessageThrowingProbe>();
            go.AddComponent<MessageArgumentProbe>();
            go.AddComponent<MessageFirstProbe>();
            LogProbe.Clear();
            MessageFirstProbe.seen = "";
            go.SendMessage("OnProbeMessage");
            Check.Equal("ATA", MessageFirstProbe.seen, "each receiver once, in order, past the exception");
            Check.Equal(1, LogProbe.Count("thrown by the receiver"), "the exception is logged");
            Check.Equal(1, LogProbe.Count("Calling function OnProbeMessage with no parameters but the function requires 1."), "a method with a parameter is not called");
            MessageFirstProbe.seen = "";
            go.transform.SendMessage("OnProbeMessage", SendMessageOptions.DontRequireReceiver);
            Check.Equal("ATA", MessageFirstProbe.seen, "the same from a component");
            go.SendMessage("NoSuchMethod");
            go.SendMessage("");
            go.SendMessage("OnProbeMess\u00e4ge");
            Check.Equal("ATA", MessageFirstProbe.seen, "names without a receiver call nothing");

            GameObject first = new GameObject("ArgumentFirst");
            first.AddComponent<MessageArgumentProbe>();
            first.AddComponent<MessageFirstProbe>();
            LogProbe.Clear();
            MessageFirstProbe.seen = "";
            first.SendMessage("OnProbeMessage");
            Check.Equal("A", MessageFirstProbe.seen, "the receiver after a method with a parameter");
            Check.Equal(1, LogProbe.Count("Calling function OnProbeMessage with no parameters but the function requires 1."), "logged once");

            GameObject doomed = new GameObject("Doomed");
            doomed.AddComponent<MessageDestroyingProbe>();
            doomed.AddComponent<MessageFirstProbe>();
            MessageFirstProbe.seen = "";
            doomed.SendMessage("OnProbeMessage");
            Check.Equal("D", MessageFirstProbe.seen, "nothing is called once the object is gone");
            Check.Throws<NullReferenceException>(() => doomed.SendMessage("OnProbeMessage"), "message to a destroyed object");

            go.SetActive(false);
            MessageFirstProbe.seen = "";
            go.SendMessage("OnProbeMessage");
            Check.Equal("", MessageFirstProbe.seen, "an inactive object receives nothing");
            KestoEngine.Object.DestroyImmediate(go);
            KestoEngine.Object.DestroyImmediate(first);
        }
    }

    public class MessageFirstProbe : MonoBehaviour
    {
        public static string seen = "";
        void OnProbeMessage() { seen += "A"; }
    }

    public class MessageThrowingProbe : MonoBehaviour
    {
        void OnProbeMessage()
        {
            MessageFirstProbe.seen += "T";
            throw new InvalidOperationException("thrown by the receiver");
        }
    }

    public class MessageArgumentProbe : MonoBehaviour
    {
        void OnProbeMessage(int value) { MessageFirstProbe.seen += "I"; }
    }

    public class MessageDestroyingProbe : MonoBehaviour
    {
        void OnProbeMessage()
        {
            MessageFirstProbe.seen += "D";
            KestoEngine.Object.DestroyImmediate(gameObject);
        }
    }
}
