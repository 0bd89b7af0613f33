using System;
using KestoEngine;

namespace KestoEngineTests
{
    class RequiredA {}
    class RequiredB {}

    class NoRequirements : MonoBehaviour {}

    [ComponentRequirement(typeof(RequiredA))]
    class DirectWithOne : MonoBehaviour {}

    [ComponentRequirement(typeof(RequiredA))]
    [ComponentRequirement(typeof(RequiredB))]
    class DirectWithTwo : MonoBehaviour {}

    [ComponentRequirement(typeof(RequiredB))]
    class Middle : MonoBehaviour {}

    [ComponentRequirement(typeof(RequiredA))]
    class Derived : Middle {}

    [ComponentRequirement(null)]
    class Empty : Middle {}

    class BelowMiddle : Middle {}

    [EditorScript]
    class EditorBase : MonoBehaviour {}

    class EditorDerived : EditorBase {}

    public class AttributeHelperEngineTests
    {
        static string Names(Type[] types)
        {
            if (types == null)
                return "null";
            string text = "";
            foreach (Type type in types)
                text += (type == null ? "null" : type.Name) + ",";
            return text;
        }

        public static void TestRequiredComponentsFollowTheChain()
        {
            Check.Equal("null", Names(AttributeHelperEngine.GetRequiredComponents(typeof(NoRequirements))));
            Check.Equal("null", Names(AttributeHelperEngine.GetRequiredComponents(null)));
            Check.Equal("null", Names(AttributeHelperEngine.GetRequiredComponents(typeof(MonoBehaviour))));
            // A direct child with one attribute keeps all three slots, nulls included.
            Check.Equal("RequiredA,null,null,", Names(AttributeHelperEngine.GetRequiredComponents(typeof(DirectWithOne))));
            Check.Equal(2, AttributeHelperEngine.GetRequiredComponents(typeof(DirectWithTwo)).Length);
            // Deeper classes give only the types named, most derived first.
            Check.Equal("RequiredA,RequiredB,", Names(AttributeHelperEngine.GetRequiredComponents(typeof(Derived))));
            Check.Equal("RequiredB,", Names(AttributeHelperEngine.GetRequiredComponents(typeof(Empty))));
            Check.Equal("RequiredB,", Names(AttributeHelperEngine.GetRequiredComponents(typeof(BelowMiddle))));
        }

        public static void TestEditorScriptsAreFoundBelowMonoBehaviourOnly()
        {
            Check.True(AttributeHelperEngine.CheckIsEditorScript(typeof(EditorBase)));
            Check.True(AttributeHelperEngine.CheckIsEditorScript(typeof(EditorDerived)));
            Check.False(AttributeHelperEngine.CheckIsEditorScript(typeof(NoRequirements)));
            Check.False(AttributeHelperEngine.CheckIsEditorScript(null));
        }
    }
}
