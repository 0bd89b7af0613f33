using System;
using System.Reflection;
using KestoEngine;

namespace KestoEngineTests
{
    // The managed module particle system over its real internal calls, on systems made from
    // script that emit nothing by themselves.
    public class ParticleSystemTests
    {
        static ParticleSystem NewSystem(string name, out GameObject go)
        {
            go = new GameObject(name, typeof(ParticleSystem));
            ParticleSystem system = go.GetComponent<ParticleSystem>();
            system.emissionRate = 0;
            return system;
        }

        static ParticleSystem.Particle NewParticle(float x, float lifetime, float startLifetime, float size = 1)
        {
            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.position = new Vector3(x, 0, 0);
            p.lifetime = lifetime;
            p.startLifetime = startLifetime;
            p.size = size;
            p.color = new Color32(10, 20, 30, 40);
            return p;
        }

        static ParticleSystem.Particle[] NewParticles(int count)
        {
            ParticleSystem.Particle[] particles = new ParticleSystem.Particle[count];
            for (int i = 0; i < count; ++i)
                particles[i] = NewParticle(i, 3, 4);
            return particles;
        }

        public static void TestSetParticlesTakesTheSizeOrTheWholeArray()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Set Particles", out go);
            var cases = new[] { new { size = -1, set = 10 }, new { size = 3, set = 3 }, new { size = 25, set = 10 }, new { size = 0, set = 0 } };
            foreach (var c in cases)
            {
                system.SetParticles(NewParticles(10), c.size);
                Check.Equal(c.set, system.particleCount, "size " + c.size);
            }
            system.SetParticles(null, -1);
            Check.Equal(0, system.particleCount, "a null array sets none");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestLifetimesAreLimitedAndDeadParticlesLeft()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Lifetimes", out go);
            ParticleSystem.Particle[] particles = { NewParticle(0, -1, 2), NewParticle(1, 5, 2), NewParticle(2, 1, 2) };
            system.SetParticles(particles, particles.Length);
            Check.Equal(2, system.particleCount, "the particle with a lifetime of -1 is left out");
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[2];
            Check.Equal(2, system.GetParticles(back));
            float longest = Math.Max(back[0].lifetime, back[1].lifetime);
            Check.Equal(2f, longest, "a lifetime of 5 over a start lifetime of 2 is stored as 2");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestGetParticlesCopiesWhatFitsAndLeavesTheRest()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Get Particles", out go);
            system.SetParticles(NewParticles(7), -1);
            ParticleSystem.Particle[] out100 = new ParticleSystem.Particle[100];
            for (int i = 0; i < 100; ++i)
                out100[i] = NewParticle(-5, 9, 9, 0.5f);
            Check.Equal(7, system.GetParticles(out100));
            for (int i = 0; i < 7; ++i)
            {
                Check.Equal((float)i, out100[i].position.x, "particle " + i);
                Check.Equal((byte)30, out100[i].color.b, "the colour word crosses");
            }
            for (int i = 7; i < 100; ++i)
                Check.Equal(-5f, out100[i].position.x, "element " + i + " as it was");
            ParticleSystem.Particle[] out3 = new ParticleSystem.Particle[3];
            Check.Equal(3, system.GetParticles(out3), "no more than the array holds");
            Check.Equal(0, system.GetParticles(new ParticleSystem.Particle[0]));
            Check.Equal(0, system.GetParticles(null));
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestEmitAddsParticlesWithTheStartSettings()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Emit", out go);
            system.startLifetime = 4;
            system.Emit(0);
            system.Emit(-3);
            Check.Equal(0, system.particleCount, "no particle for a count of 0 or less");
            system.Emit(10);
            Check.Equal(10, system.particleCount);
            ParticleSystem.Particle[] emitted = new ParticleSystem.Particle[10];
            Check.Equal(10, system.GetParticles(emitted));
            Check.Equal(new Vector3(0, 1, 0), emitted[9].axisOfRotation, "the axis the system made for its particles");
            Check.Equal(4f, emitted[9].startLifetime, "the start lifetime set before");
            system.Emit(new Vector3(1, 2, 3), Vector3.zero, 0.5f, 0, new Color32(1, 2, 3, 4));
            Check.Equal(10, system.particleCount, "a particle without lifetime adds nothing");
            system.Emit(new Vector3(1, 2, 3), Vector3.zero, 0.5f, 1, new Color32(1, 2, 3, 4));
            Check.Equal(11, system.particleCount);
            system.Clear();
            Check.Equal(0, system.particleCount);
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestSettingsReadBackAndStartColourIsKeptAsBytes()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Settings", out go);
            system.startColor = new Color(1.5f, 0.5f, -1, 1);
            Check.Equal(new Color(1, 128 / 255f, 0, 1), system.startColor);
            system.simulationSpace = ParticleSystemSimulationSpace.World;
            Check.Equal(ParticleSystemSimulationSpace.World, system.simulationSpace);
            system.simulationSpace = ParticleSystemSimulationSpace.Local;
            Check.Equal(ParticleSystemSimulationSpace.Local, system.simulationSpace);
            system.simulationSpace = (ParticleSystemSimulationSpace)7;
            Check.Equal(ParticleSystemSimulationSpace.World, system.simulationSpace, "any other value stores World");
            var floats = new[] {
                new { name = "emissionRate", set = (Action<float>)(v => system.emissionRate = v), get = (Func<float>)(() => system.emissionRate) },
                new { name = "startSpeed", set = (Action<float>)(v => system.startSpeed = v), get = (Func<float>)(() => system.startSpeed) },
                new { name = "startSize", set = (Action<float>)(v => system.startSize = v), get = (Func<float>)(() => system.startSize) },
                new { name = "startRotation", set = (Action<float>)(v => system.startRotation = v), get = (Func<float>)(() => system.startRotation) },
                new { name = "gravityModifier", set = (Action<float>)(v => system.gravityModifier = v), get = (Func<float>)(() => system.gravityModifier) },
                new { name = "startDelay", set = (Action<float>)(v => system.startDelay = v), get = (Func<float>)(() => system.startDelay) },
                new { name = "playbackSpeed", set = (Action<float>)(v => system.playbackSpeed = v), get = (Func<float>)(() => system.playbackSpeed) },
            };
            foreach (var f in floats)
            {
                f.set(2.5f);
                Check.Equal(2.5f, f.get(), f.name);
            }
            system.randomSeed = 4000000000u;
            Check.Equal(4000000000u, system.randomSeed);
            system.loop = false;
            Check.False(system.loop);
            system.enableEmission = false;
            Check.False(system.enableEmission);
            Check.True(system.duration > 0);
            system.Pause();
            Check.True(system.isPaused);
            Check.False(system.isPlaying);
            Check.False(system.isStopped);
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestParticleAnglesAndRandomValueConvert()
        {
            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.rotation = 90;
            FieldInfo radians = typeof(ParticleSystem.Particle).GetField("m_Rotation", BindingFlags.NonPublic | BindingFlags.Instance);
            object boxed = p;
            Check.Near(1.5707964, (float)radians.GetValue(boxed), 1e-6, "stored in radians");
            Check.Near(90, p.rotation, 1e-4, "read in degrees");
            p.angularVelocity = -180;
            Check.Near(-180, p.angularVelocity, 1e-4, "angular velocity in degrees");
            p.randomValue = 1.0f;
            Check.Equal(1065353216u, p.randomSeed, "the float's bits");
            p.randomSeed = 0x40000000u;
            Check.Equal(2.0f, p.randomValue, "the seed's bits as a float");
        }

        public static void TestTheFiveArgumentEmitSeedsItsParticleWithFive()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Emit Seed", out go);
            system.Emit(new Vector3(1, 2, 3), new Vector3(0, 1, 0), 0.5f, 2, new Color32(1, 2, 3, 4));
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[1];
            Check.Equal(1, system.GetParticles(back));
            Check.Equal(5u, back[0].randomSeed, "seed");
            Check.Equal(2f, back[0].startLifetime, "start lifetime");
            Check.Equal(0f, back[0].rotation, "rotation");
            Check.Equal(new Vector3(1, 2, 3), back[0].position, "position");
            KestoEngine.Object.DestroyImmediate(go);
        }

        // A has children B (a system) and C (none); B has D, C has E (both systems).
        static ParticleSystem[] NewTree(out GameObject root)
        {
            GameObject a, b, d, e;
            ParticleSystem sa = NewSystem("A", out a), sb = NewSystem("B", out b), sd = NewSystem("D", out d), se = NewSystem("E", out e);
            GameObject c = new GameObject("C");
            b.transform.parent = a.transform;
            c.transform.parent = a.transform;
            d.transform.parent = b.transform;
            e.transform.parent = c.transform;
            foreach (ParticleSystem system in new[] { sa, sb, sd, se })
            {
                system.Stop(false);
                system.Clear(false);
            }
            root = a;
            return new[] { sa, sb, sd, se };
        }

        static string Playing(ParticleSystem[] systems)
        {
            string result = "";
            foreach (ParticleSystem system in systems)
                result += system.isPlaying ? system.name : "-";
            return result;
        }

        public static void TestOperationsWithChildrenWalkTheSystemsBelow()
        {
            GameObject root;
            ParticleSystem[] tree = NewTree(out root);
            ParticleSystem a = tree[0];
            MethodInfo collect = typeof(ParticleSystem).GetMethod("CollectParticleSystems", BindingFlags.NonPublic | BindingFlags.Static);
            ParticleSystem[] walked = (ParticleSystem[])collect.Invoke(null, new object[] { a });
            string order = "";
            foreach (ParticleSystem system in walked)
                order += system.name;
            Check.Equal("ABD", order, "depth first, a child without a system skipped with what is below it");
            Check.True(collect.Invoke(null, new object[] { null }) == null, "no root, no array");

            a.Play(false);
            Check.Equal("A---", Playing(tree), "without children");
            a.Stop(false);
            a.Play();
            Check.Equal("ABD-", Playing(tree), "with children E stays as it was");
            a.Pause();
            Check.Equal("----", Playing(tree), "paused with children");
            Check.True(tree[1].isPaused && tree[2].isPaused && !tree[3].isPaused, "E is not paused");
            a.Stop();
            a.Clear();
            Check.True(tree[1].isStopped && tree[2].isStopped, "stopped with children");

            // Only the grandchild D has a live particle: alive through the chain of systems.
            Check.False(a.IsAlive(), "nothing alive");
            tree[3].SetParticles(NewParticles(1), -1);
            Check.False(a.IsAlive(), "E is not reached");
            tree[2].SetParticles(NewParticles(1), -1);
            Check.True(a.IsAlive(), "the grandchild D is alive");
            Check.False(a.IsAlive(false), "A alone is not");
            a.Clear();
            Check.Equal(0, tree[2].particleCount, "cleared with children");
            Check.Equal(1, tree[3].particleCount, "E keeps its particle");

            // Simulate's defaults: with children, from the start.
            foreach (ParticleSystem system in tree)
                system.emissionRate = 10;
            a.Simulate(1);
            Check.True(a.particleCount > 0 && tree[1].particleCount > 0 && tree[2].particleCount > 0, "simulated with children");
            Check.Equal(1, tree[3].particleCount, "E not simulated");
            Check.True(a.isPaused && tree[2].isPaused, "paused after simulating");
            int once = tree[1].particleCount;
            a.Simulate(1, false);
            Check.Equal(once, tree[1].particleCount, "without children B stays");
            // Without restart the particles B holds stay (a restart would clear them and emit 10).
            tree[1].SetParticles(NewParticles(25), -1);
            a.Simulate(1, true, false);
            Check.True(tree[1].particleCount >= 25, "without restart B goes on from where it was");
            KestoEngine.Object.DestroyImmediate(root);
        }

        static Collider InstanceIDToCollider(int instanceID)
        {
            MethodInfo method = typeof(ParticleSystem).GetMethod("InstanceIDToCollider", BindingFlags.NonPublic | BindingFlags.Static);
            return (Collider)method.Invoke(null, new object[] { instanceID });
        }

        public static void TestOnlyCollidersComeBackFromAnInstanceID()
        {
            Check.True(InstanceIDToCollider(0) == null, "0 gives null");
            GameObject go = new GameObject("Collider Target", typeof(BoxCollider));
            BoxCollider box = go.GetComponent<BoxCollider>();
            Check.True(InstanceIDToCollider(box.GetInstanceID()) == box, "a collider");
            Check.True(InstanceIDToCollider(go.transform.GetInstanceID()) == null, "a transform is no collider");
            Check.True(InstanceIDToCollider(go.GetInstanceID()) == null, "a game object is no collider");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestCallsOnAMissingSystemRaiseANullReferenceWithoutAMessage()
        {
            GameObject go;
            ParticleSystem system = NewSystem("Gone", out go);
            ParticleSystemRenderer renderer = go.GetComponent<ParticleSystemRenderer>();
            KestoEngine.Object.DestroyImmediate(go);
            Check.Throws<NullReferenceException>(() => system.Play(), "the children walk of a gone system");
            Check.Throws<NullReferenceException>(() => system.IsAlive(), "the children walk of a gone system");
            var calls = new Action[] {
                () => system.Play(false),
                () => system.IsAlive(false),
                () => system.Simulate(1, false),
                () => system.Emit(3),
                () => { var n = system.particleCount; },
                () => system.SetParticles(new ParticleSystem.Particle[1], -1),
                () => system.GetParticles(new ParticleSystem.Particle[1]),
                () => { var c = system.startColor; },
                () => { var n = system.safeCollisionEventSize; },
                () => system.GetCollisionEvents(null, new ParticleSystem.CollisionEvent[1]),
            };
            foreach (Action call in calls)
                Check.Equal("", Check.Throws<NullReferenceException>(call, "gone system").Message, "empty message");
            if (!ReferenceEquals(renderer, null))
                Check.Equal("", Check.Throws<NullReferenceException>(() => renderer.lengthScale = 2, "gone renderer").Message);
        }
    }
}

namespace KestoEngineTests
{
    // Steps of the native job-wait test.
    public static class ParticleSystemScenario
    {
        public static int Count(ParticleSystem system)
        {
            return system.particleCount;
        }

        public static int SafeEvents(ParticleSystem system)
        {
            return system.safeCollisionEventSize;
        }

        // A one-triangle mesh made by script for the renderer's mesh mode; answers it.
        public static Mesh SetTriangleMesh(ParticleSystemRenderer renderer)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] { Vector3.zero, Vector3.right, Vector3.up };
            mesh.triangles = new int[] { 0, 1, 2 };
            renderer.mesh = mesh;
            return renderer.mesh == mesh ? mesh : null;
        }
    }
}
