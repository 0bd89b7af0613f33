using System;

namespace KestoEngine
{
    // Names components that must be on a game object before a component of the marked class.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public class ComponentRequirementAttribute : Attribute
    {
        public Type firstType;
        public Type secondType;
        public Type thirdType;

        public ComponentRequirementAttribute(Type first)
        {
            firstType = first;
        }

        public ComponentRequirementAttribute(Type first, Type second)
        {
            firstType = first;
            secondType = second;
        }

        public ComponentRequirementAttribute(Type first, Type second, Type third)
        {
            firstType = first;
            secondType = second;
            thirdType = third;
        }
    }
}
