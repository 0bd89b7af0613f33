using System;
using System.Collections.Generic;

namespace KestoEngine
{
    // Attribute walks over a script class and its bases, stopping before MonoBehaviour.
    public class AttributeHelperEngine
    {
        public AttributeHelperEngine()
        {
        }

        public static Type[] GetRequiredComponents(Type scriptClass)
        {
            List<Type> required = null;
            for (Type klass = scriptClass; klass != null && klass != typeof(MonoBehaviour); klass = klass.BaseType)
            {
                object[] attributes = klass.GetCustomAttributes(typeof(ComponentRequirementAttribute), false);
                for (int i = 0; i < attributes.Length; i++)
                {
                    ComponentRequirementAttribute attribute = (ComponentRequirementAttribute)attributes[i];
                    // Only a script class directly below MonoBehaviour with one attribute keeps
                    // all three slots.
                    if (required == null && attributes.Length == 1 && klass == scriptClass && klass.BaseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.firstType, attribute.secondType, attribute.thirdType };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.firstType != null)
                        required.Add(attribute.firstType);
                    if (attribute.secondType != null)
                        required.Add(attribute.secondType);
                    if (attribute.thirdType != null)
                        required.Add(attribute.thirdType);
                }
            }
            return required == null ? null : required.ToArray();
        }

        public static bool CheckIsEditorScript(Type scriptClass)
        {
            for (Type klass = scriptClass; klass != null && klass != typeof(MonoBehaviour); klass = klass.BaseType)
            {
                if (klass.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length != 0)
                    return true;
            }
            return false;
        }
    }
}
