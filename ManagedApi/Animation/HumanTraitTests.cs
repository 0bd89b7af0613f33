using KestoEngine;

namespace KestoEngineTests
{
    public class HumanTraitTests
    {
        public static void TestTheTablesAnswerAsTheHumanoidVocabulary()
        {
            Check.Equal(92, HumanTrait.MuscleCount);
            Check.Equal(54, HumanTrait.BoneCount);
            Check.Equal(15, HumanTrait.RequiredBoneCount);
            string[] muscles = HumanTrait.MuscleName;
            string[] bones = HumanTrait.BoneName;
            Check.Equal(92, muscles.Length);
            Check.Equal(54, bones.Length);
            Check.Equal("Spine Front-Back", muscles[0]);
            Check.Equal("Left Thumb 1 Stretched", muscles[52]);
            Check.Equal("Right Little 3 Stretched", muscles[91]);
            Check.Equal("Hips", bones[0]);
            Check.Equal("Left Thumb Proximal", bones[24]);
            Check.Equal("Right Little Distal", bones[53]);
            Check.False(object.ReferenceEquals(muscles, HumanTrait.MuscleName), "a new array each time");
            muscles[0] = "changed";
            Check.Equal("Spine Front-Back", HumanTrait.MuscleName[0], "a copy");

            Check.Equal(-1, HumanTrait.MuscleFromBone(0, 0), "hips have no muscle");
            Check.Equal(53, HumanTrait.MuscleFromBone(24, 1));
            Check.Equal(-1, HumanTrait.MuscleFromBone(24, 0));
            Check.Equal(91, HumanTrait.MuscleFromBone(53, 2));
            Check.Equal(-1, HumanTrait.MuscleFromBone(54, 0));
            Check.Equal(53, HumanTrait.BoneFromMuscle(91));
            Check.Equal(-1, HumanTrait.BoneFromMuscle(92));
            Check.Equal(-1, HumanTrait.BoneFromMuscle(-1));
            Check.False(HumanTrait.RequiredBone(8), "chest");
            Check.True(HumanTrait.RequiredBone(10), "head");
            Check.False(HumanTrait.RequiredBone(24), "a finger");
            Check.Equal(-7.5f, HumanTrait.GetMuscleDefaultMin(61));
            Check.Equal(50.0f, HumanTrait.GetMuscleDefaultMax(18));
            Check.Equal(0.0f, HumanTrait.GetMuscleDefaultMin(92));
        }
    }
}
