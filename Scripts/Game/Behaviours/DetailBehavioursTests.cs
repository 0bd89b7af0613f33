using System.Collections.Generic;
using KestoEngine;

namespace KestoEngineTests
{
    public static class DetailBehavioursTests
    {
        // A clip of the given length that moves the object's x.
        static AnimationClip Clip(string name, float length)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, length, 1f));
            return clip;
        }

        static Animation Animated(UIKitTestScene scene, string name, params string[] clips)
        {
            Animation animation = scene.Make(name).AddComponent<Animation>();
            foreach (string clip in clips)
                animation.AddClip(Clip(clip, 0.5f), clip);
            return animation;
        }

        public static void TestIdleAndAlternatingBreaks()
        {
            using (var s = new UpdateManagerScope())
            {
                Animation animation = Animated(s.scene, "Creature", IdleBreakAnimator.IdleName + "Yawn", IdleBreakAnimator.IdleName,
                    IdleBreakAnimator.IdleName + "Stretch", "walk");
                var idle = animation.gameObject.AddComponent<IdleBreakAnimator>();
                UIKitFrames.Step(0.02);
                Check.True(idle.idleClip != null && idle.idleClip.name == IdleBreakAnimator.IdleName, "the idle clip");
                Check.Equal(0, animation[IdleBreakAnimator.IdleName].layer);
                Check.Equal(2, idle.breakClips.Count, "the clips named after the idle");
                Check.Equal(1, animation[IdleBreakAnimator.IdleName + "Yawn"].layer);
                Check.Equal(1, animation[IdleBreakAnimator.IdleName + "Stretch"].layer);
                Check.Equal(0, animation["walk"].layer, "other clips are left alone");
                Check.True(animation.IsPlaying(IdleBreakAnimator.IdleName), "the idle plays");

                // Two breaks alternate, the second first, each after its length and 2 to 8 s.
                // The first break came in the first frame after time 0.
                Check.True(idle.nextBreakTime > Time.time, "a break is due later");
                var order = new List<int> { idle.lastBreakIndex };
                float due = idle.nextBreakTime;
                for (int i = 0; i < 2000 && order.Count < 4; ++i)
                {
                    UIKitFrames.Step(0.05);
                    if (idle.nextBreakTime != due)
                    {
                        float wait = idle.nextBreakTime - Time.time;
                        Check.True(wait >= 2.5f - 1e-3f && wait <= 8.5f + 1e-3f, "waits " + wait);
                        order.Add(idle.lastBreakIndex);
                        Check.True(animation.IsPlaying(idle.breakClips[idle.lastBreakIndex].name), "the break plays");
                        due = idle.nextBreakTime;
                    }
                }
                Check.Equal("1 0 1 0", string.Join(" ", order.ConvertAll(i => i.ToString()).ToArray()));
            }
        }

        public static void TestIdleAnimatorLeavesObjectsWithoutBreaksOrAnimation()
        {
            using (var s = new UpdateManagerScope())
            {
                LogProbe.Clear();
                GameObject bare = s.scene.Make("Bare");
                var none = bare.AddComponent<IdleBreakAnimator>();
                Animation idleOnly = Animated(s.scene, "IdleOnly", IdleBreakAnimator.IdleName);
                var noBreaks = idleOnly.gameObject.AddComponent<IdleBreakAnimator>();
                Animation one = Animated(s.scene, "One", IdleBreakAnimator.IdleName, IdleBreakAnimator.IdleName + "Wave");
                var single = one.gameObject.AddComponent<IdleBreakAnimator>();
                UIKitFrames.Step(0.02);
                UIKitFrames.Step(0.02);
                Check.True(none == null, "no Animation: removed");
                Check.Equal(1, LogProbe.Count(UITools.HierarchyPath(bare) + IdleBreakAnimator.NoAnimationText), "with a warning");
                Check.True(noBreaks == null, "no break clips: removed");
                Check.True(idleOnly.IsPlaying(IdleBreakAnimator.IdleName), "after starting the idle");
                Check.True(single != null, "one break keeps it");
                float wait = single.nextBreakTime - Time.time;
                Check.True(wait >= 5.5f - 0.05f && wait <= 15.5f, "one break: its length and 5 to 15 s, " + wait);
            }
        }

        public static void TestShaderDetailFollowsTheQualityLevel()
        {
            int level = QualitySettings.GetQualityLevel();
            int lod = Shader.globalMaximumLOD;
            try
            {
                using (var s = new UpdateManagerScope())
                {
                    QualitySettings.SetQualityLevel(5);
                    Shader.globalMaximumLOD = 123;
                    var detail = s.scene.Make("Detail").AddComponent<ShaderLodByQuality>();
                    UIKitFrames.Step(0.02);
                    Check.Equal(123, Shader.globalMaximumLOD, "level 5 is the starting 600: nothing set");
                    for (int q = 0; q <= 5; ++q)
                    {
                        QualitySettings.SetQualityLevel(q);
                        UIKitFrames.Step(0.02);
                        Check.Equal((q + 1) * 100, Shader.globalMaximumLOD, "level " + q);
                        Check.Equal((q + 1) * 100, detail.currentLod);
                    }
                    Shader.globalMaximumLOD = 77;
                    UIKitFrames.Step(0.02);
                    Check.Equal(77, Shader.globalMaximumLOD, "set on change only");
                }
            }
            finally
            {
                QualitySettings.SetQualityLevel(level);
                Shader.globalMaximumLOD = lod;
            }
        }
    }
}
