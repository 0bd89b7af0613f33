using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class HumanDescriptionTests
    {
        static int StoredFlag(HumanLimit limit)
        {
            return (int)typeof(HumanLimit).GetField("m_UseDefaultValues", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).GetValue(limit);
        }

        public static void TestLimitAccessors()
        {
            HumanLimit limit = new HumanLimit();
            Check.False(limit.useDefaultLimits, "zero-filled");
            limit.useDefaultLimits = true;
            Check.True(limit.useDefaultLimits, "set true");
            Check.Equal(1, StoredFlag(limit), "true is stored as 1");
            limit.useDefaultLimits = false;
            Check.Equal(0, StoredFlag(limit), "false is stored as 0");

            object boxed = limit;
            typeof(HumanLimit).GetField("m_UseDefaultValues", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).SetValue(boxed, 5);
            Check.True(((HumanLimit)boxed).useDefaultLimits, "any nonzero value reads true");

            limit.min = new Vector3(-10, -20, -30);
            limit.max = new Vector3(10, 20, 30);
            limit.thirdVector = new Vector3(1, 2, 3);
            limit.length = 0.5f;
            Check.True(limit.min.Equals(new Vector3(-10, -20, -30)) && limit.max.Equals(new Vector3(10, 20, 30)), "min and max");
            Check.True(limit.thirdVector.Equals(new Vector3(1, 2, 3)), "third vector");
            Check.Equal(0.5f, limit.length);

            HumanDescription description = new HumanDescription();
            HumanBone[] bones = { new HumanBone() };
            description.human = bones;
            description.feetSpacing = 0.25f;
            description.armTwist = 0.5f;
            Check.True(object.ReferenceEquals(bones, description.human), "arrays stored as given");
            Check.Equal(0.25f, description.feetSpacing);
            Check.Equal(0.5f, description.armTwist);
        }
    }
}
