using KestoEngine;

namespace KestoEngineTests
{
    // The parts a content makes at run time: planes and a creature's clips.
    public static class GeneratedPartsTests
    {
        static Vector3 Normal(Mesh mesh)
        {
            return mesh.normals[0];
        }

        public static void TestPlanesLieOrStandWithTheirMaterial()
        {
            using (var world = new RoadWorld())
            {
                var texture = new Texture2D(2, 2);
                Shader shader = Shader.Find("Kesto UI/Vertex Color");
                GameObject holder = world.Make("Templates");
                holder.SetActive(false);
                GeneratedPlane lying = RoadWorld.Child(holder, "Lying").AddComponent<GeneratedPlane>();
                GeneratedPlane standing = RoadWorld.Child(holder, "Standing").AddComponent<GeneratedPlane>();
                foreach (GeneratedPlane plane in new[] { lying, standing })
                {
                    plane.shader = shader;
                    plane.color = new Color(1f, 0.5f, 0f, 1f);
                    plane.texture = texture;
                }
                standing.standing = true;
                holder.SetActive(true);

                // (plane, its size in x, y and z, its normal)
                var cases = new[] {
                    new { plane = lying, size = new Vector3(10f, 0f, 10f), normal = Vector3.up },
                    new { plane = standing, size = new Vector3(10f, 10f, 0f), normal = Vector3.back },
                };
                foreach (var c in cases)
                {
                    Mesh mesh = c.plane.GetComponent<MeshFilter>().sharedMesh;
                    string what = c.plane.name;
                    Check.True(mesh != null, what + " has its mesh");
                    Check.Equal(c.size, mesh.bounds.size, what + " size");
                    Check.Equal(c.normal, Normal(mesh), what + " faces");
                    Check.Equal(4, mesh.colors.Length, what + " vertex colours");
                    Check.Equal(Color.white, mesh.colors[2], what + " white: the shader's tint is the material's");
                    Material material = c.plane.renderer.sharedMaterial;
                    Check.True(material.shader == shader && material.mainTexture == texture, what + " shader and texture");
                    Check.Equal(new Color(1f, 0.5f, 0f, 1f), material.color, what + " colour");
                }
                Check.True(lying.GetComponent<MeshFilter>().sharedMesh != standing.GetComponent<MeshFilter>().sharedMesh, "two shapes");
            }
        }

        public static void TestTheClipsMoveEveryAxisOfTheHeadAndTheBody()
        {
            using (var world = new RoadWorld())
            {
                GameObject model = world.Make("Model");
                model.SetActive(false);
                GameObject body = RoadWorld.Child(model, GeneratedClips.BodyName);
                body.transform.localScale = GeneratedClips.BodyScale;
                body.transform.localPosition = new Vector3(0f, 0.1f, 0f);
                GameObject head = RoadWorld.Child(model, GeneratedClips.HeadName);
                head.transform.localPosition = new Vector3(0f, 0.75f, 0f);
                model.AddComponent<GeneratedClips>();
                model.SetActive(true);

                Animation animation = model.GetComponent<Animation>();
                Check.Equal(CreatureViewerScreen.PickerClips.Length, animation.GetClipCount(), "the picker's clips");
                foreach (string clip in CreatureViewerScreen.PickerClips)
                {
                    Check.True(animation[clip] != null, clip);
                    Check.Equal(clip == ModelReaction.IdleClip ? WrapMode.Loop : WrapMode.Once, animation[clip].clip.wrapMode, clip + " wrap");
                }
                Check.True(animation.clip == animation[ModelReaction.IdleClip].clip, "idle is the default clip");

                // In every clip the head rides on the body's top, so no seam opens between them
                // (the body's foot at 0.1, its top at rest at the head's 0.75).
                foreach (string clip in CreatureViewerScreen.PickerClips)
                {
                    AnimationState state = animation[clip];
                    animation.Play(clip);
                    foreach (float t in new[] { 0.25f, 0.5f, 0.75f })
                    {
                        state.time = state.length * t;
                        animation.Sample();
                        double top = 0.1 + (0.75 - 0.1) * body.transform.localScale.y;
                        Check.Near(top, head.transform.localPosition.y, 1e-4, clip + " at " + t + ": the head on the body's top");
                    }
                }
                // In the middle of the roar the head is up and the body taller; the axes without a
                // change keep their values (a left-out axis would be driven to 0).
                AnimationState roar = animation[ModelReaction.RoarClip];
                Check.True(animation.Play(ModelReaction.RoarClip), "played");
                roar.time = roar.length / 2f;
                animation.Sample();
                Check.Near(0.1 + 0.65 * 1.2, head.transform.localPosition.y, 1e-4, "head up");
                Check.Near(0.0, head.transform.localPosition.x, 1e-6, "head x");
                Check.Near(1.2, body.transform.localScale.y, 1e-4, "body taller");
                Check.Near(1.0, body.transform.localScale.x, 1e-4, "body width kept");
                Check.Near(0.8, body.transform.localScale.z, 1e-4, "body depth kept");
                roar.time = roar.length;
                animation.Sample();
                Check.Near(0.75, head.transform.localPosition.y, 1e-4, "the head at rest at the end");
            }
        }
    }
}
