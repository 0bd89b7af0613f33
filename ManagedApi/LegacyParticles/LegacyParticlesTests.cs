using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class LegacyParticlesTests
    {
        static GameObject NewEffect(out ParticleEmitter emitter)
        {
            var go = new GameObject("Legacy Effect");
            go.AddComponent("EllipsoidParticleEmitter");
            go.AddComponent("ParticleAnimator");
            go.AddComponent("ParticleRenderer");
            emitter = go.particleEmitter;
            Check.True(emitter != null, "the emitter's accessor");
            emitter.emit = false;
            emitter.ClearParticles();
            return go;
        }

        static Particle[] Particles(int count, float energy)
        {
            var particles = new Particle[count];
            for (int i = 0; i < count; ++i)
            {
                particles[i].position = new Vector3(i, 0, 0);
                particles[i].energy = energy;
                particles[i].size = 1;
            }
            return particles;
        }

        public static void TestEmitterFieldsClampWhereTheyShould()
        {
            ParticleEmitter emitter;
            var go = NewEffect(out emitter);
            emitter.minSize = -1;
            Check.Equal(0.0f, emitter.minSize, "minSize");
            emitter.maxEnergy = -2;
            Check.Equal(0.0f, emitter.maxEnergy, "maxEnergy");
            emitter.maxEmission = 7;
            Check.Equal(7.0f, emitter.maxEmission, "maxEmission");
            emitter.rndAngularVelocity = -5;
            Check.Equal(0.0f, emitter.rndAngularVelocity, "rndAngularVelocity");
            emitter.emitterVelocityScale = -1;
            Check.Equal(-1.0f, emitter.emitterVelocityScale, "emitterVelocityScale is stored unchanged");
            emitter.angularVelocity = -3;
            Check.Equal(-3.0f, emitter.angularVelocity, "angularVelocity");
            emitter.worldVelocity = new Vector3(1, -2, 3);
            emitter.localVelocity = new Vector3(-4, 5, 6);
            emitter.rndVelocity = new Vector3(0, 0, -1);
            Check.Equal(new Vector3(1, -2, 3), emitter.worldVelocity, "worldVelocity");
            Check.Equal(new Vector3(-4, 5, 6), emitter.localVelocity, "localVelocity");
            Check.Equal(new Vector3(0, 0, -1), emitter.rndVelocity, "rndVelocity");
            emitter.useWorldSpace = false;
            emitter.rndRotation = true;
            Check.False(emitter.useWorldSpace, "useWorldSpace");
            Check.True(emitter.rndRotation, "rndRotation");
            emitter.enabled = false;
            Check.False(emitter.enabled, "enabled");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { float s = emitter.minSize; }).Message, "gone emitter");
            Check.Equal("", Check.Throws<NullReferenceException>(() => emitter.Emit(1)).Message, "gone emitter emits");
        }

        public static void TestParticlesRoundTripAndDropTheDead()
        {
            ParticleEmitter emitter;
            var go = NewEffect(out emitter);
            var particles = Particles(4, 2.0f);
            particles[0].rotation = 90;
            particles[0].angularVelocity = -45;
            particles[0].color = new Color(0.5f, 0.5f, 0.5f, 1.0f);
            particles[0].startEnergy = 1.0f;
            particles[1].energy = 0.0f;
            particles[3].energy = -1.0f;
            emitter.particles = particles;
            Check.Equal(2, emitter.particleCount, "energy 0 or less is dropped");
            Particle[] back = emitter.particles;
            Check.Equal(2, back.Length, "one element per particle");
            Check.Near(90.0, back[0].rotation, 1e-4, "rotation in degrees");
            Check.Near(-45.0, back[0].angularVelocity, 1e-4, "angular velocity in degrees");
            Check.Near(128.0 / 255.0, back[0].color.r, 1e-6, "colour through bytes");
            Check.Equal(1.0f, back[0].color.a, "alpha");
            Check.Equal(2.0f, back[0].startEnergy, "start energy is at least the energy");
            Check.Equal(new Vector3(2, 0, 0), back[1].position, "the dead one's place is taken by the next");
            LogProbe.Clear();
            emitter.particles = Particles(20000, 1.0f);
            Check.Equal(1, LogProbe.Count("You are assigning more than 16250 particles"), "too many");
            Check.Equal(16250, emitter.particleCount, "the first 16250");
            Check.Throws<NullReferenceException>(() => emitter.particles = null, "no array");
            Check.Equal(16250, emitter.particleCount, "a null array changes nothing");
            emitter.ClearParticles();
            Check.Equal(0, emitter.particleCount, "cleared");
            Check.Equal(0, emitter.particles.Length, "an empty array");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestEmitStopsAtTheLimit()
        {
            ParticleEmitter emitter;
            var go = NewEffect(out emitter);
            emitter.minEnergy = 1;
            emitter.maxEnergy = 1;
            emitter.Emit(new Vector3(1, 2, 3), new Vector3(0, -1, 0), 0.5f, 3.0f, Color.red, 180.0f, 90.0f);
            Check.Equal(1, emitter.particleCount, "one placed particle");
            Particle p = emitter.particles[0];
            Check.Equal(new Vector3(1, 2, 3), p.position, "position");
            Check.Equal(new Vector3(0, -1, 0), p.velocity, "velocity");
            Check.Equal(3.0f, p.energy, "energy");
            Check.Equal(3.0f, p.startEnergy, "start energy");
            Check.Near(180.0, p.rotation, 1e-3, "rotation");
            Check.Near(90.0, p.angularVelocity, 1e-3, "angular velocity");
            Check.Equal(Color.red, p.color, "colour");
            emitter.Emit(0);
            Check.Equal(1, emitter.particleCount, "none for 0");
            emitter.particles = Particles(16200, 1.0f);
            emitter.Emit(100);
            Check.Equal(16250, emitter.particleCount, "up to the limit");
            emitter.Emit(Vector3.zero, Vector3.zero, 1.0f, 1.0f, Color.white);
            Check.Equal(16250, emitter.particleCount, "a full emitter takes no more");
            emitter.ClearParticles();
            emitter.Emit(3);
            Check.Equal(3, emitter.particleCount, "three from the shape");
            emitter.Simulate(2.0f);
            Check.Equal(0, emitter.particleCount, "a step past their energy removes them");
            KestoEngine.Object.DestroyImmediate(go);
        }

        public static void TestAnimatorColourAnimationIsFiveColours()
        {
            ParticleEmitter emitter;
            var go = NewEffect(out emitter);
            var animator = go.GetComponent<ParticleAnimator>();
            Check.True(animator != null, "animator");
            var colors = new Color[] { new Color(2, -1, 0.5f, 1), Color.red, Color.green, Color.blue, Color.white };
            animator.colorAnimation = colors;
            Color[] back = animator.colorAnimation;
            Check.Equal(5, back.Length, "five keys");
            Check.Equal(1.0f, back[0].r, "above 1 is 255");
            Check.Equal(0.0f, back[0].g, "below 0 is 0");
            Check.Near(128.0 / 255.0, back[0].b, 1e-6, "half");
            Check.Equal(Color.blue, back[3], "in order");
            var e = Check.Throws<KestoException>(() => animator.colorAnimation = new Color[4], "four colours");
            Check.Equal(" Array needs to contain exactly 5 Colors for colorAnimation.", e.Message, "the message begins with a blank");
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => animator.colorAnimation = null).Message, "no array");
            Check.Equal(Color.red, animator.colorAnimation[1], "unchanged by refused arrays");
            animator.doesAnimateColor = true;
            Check.True(animator.doesAnimateColor, "doesAnimateColor");
            animator.force = new Vector3(0, -9, 0);
            animator.rndForce = new Vector3(1, 1, 1);
            animator.worldRotationAxis = new Vector3(0, 1, 0);
            animator.localRotationAxis = new Vector3(1, 0, 0);
            Check.Equal(new Vector3(0, -9, 0), animator.force, "force");
            Check.Equal(new Vector3(1, 1, 1), animator.rndForce, "rndForce");
            Check.Equal(new Vector3(0, 1, 0), animator.worldRotationAxis, "worldRotationAxis");
            Check.Equal(new Vector3(1, 0, 0), animator.localRotationAxis, "localRotationAxis");
            animator.sizeGrow = -0.5f;
            animator.damping = 2.0f;
            Check.Equal(-0.5f, animator.sizeGrow, "sizeGrow");
            Check.Equal(2.0f, animator.damping, "damping is stored unchanged");
            animator.autodestruct = true;
            Check.True(animator.autodestruct, "autodestruct");
            animator.autodestruct = false;
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => { var c = animator.colorAnimation; }).Message, "gone animator");
        }

        public static void TestRendererTilesAndFields()
        {
            ParticleEmitter emitter;
            var go = NewEffect(out emitter);
            var renderer = go.GetComponent<ParticleRenderer>();
            Check.True(renderer != null, "renderer");
            renderer.uvAnimationXTile = 1;
            renderer.uvAnimationYTile = 1;
            Check.Equal(0, renderer.uvTiles.Length, "one tile has no rectangles");
            renderer.uvAnimationXTile = 0;
            Check.Equal(1, renderer.uvAnimationXTile, "0 is 1");
            renderer.uvAnimationXTile = 2;
            renderer.uvAnimationYTile = 2;
            Rect[] tiles = renderer.uvTiles;
            Check.Equal(4, tiles.Length, "2 x 2");
            Check.Equal(new Rect(0, 0.5f, 0.5f, 0.5f), tiles[0], "the first at the top left");
            Check.Equal(new Rect(0.5f, 0, 0.5f, 0.5f), tiles[3], "the last at the bottom right");
            renderer.uvTiles = new Rect[] { new Rect(0, 0, 1, 1), new Rect(0.25f, 0.25f, 0.5f, 0.5f) };
            Check.Equal(2, renderer.uvTiles.Length, "set rectangles");
            Check.Equal(new Rect(0.25f, 0.25f, 0.5f, 0.5f), renderer.uvTiles[1], "copied");
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => renderer.uvTiles = null).Message, "no array");
            renderer.uvTiles = new Rect[0];
            Check.Equal(0, renderer.uvTiles.Length, "none");
            renderer.uvAnimationCycles = -1;
            Check.Equal(0.0f, renderer.uvAnimationCycles, "cycles are at least 0");
            renderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            Check.Equal(ParticleRenderMode.SortedBillboard, renderer.particleRenderMode, "render mode");
            renderer.lengthScale = 3;
            renderer.velocityScale = -2;
            renderer.cameraVelocityScale = 0.5f;
            renderer.maxParticleSize = 0.25f;
            Check.Equal(3.0f, renderer.lengthScale, "lengthScale");
            Check.Equal(-2.0f, renderer.velocityScale, "velocityScale");
            Check.Equal(0.5f, renderer.cameraVelocityScale, "cameraVelocityScale");
            Check.Equal(0.25f, renderer.maxParticleSize, "maxParticleSize");
            KestoEngine.Object.DestroyImmediate(go);
            Check.Equal("", Check.Throws<NullReferenceException>(() => renderer.uvAnimationXTile = 2).Message, "gone renderer");
        }
    }
}
