using KestoEngine;

// On the sample legacy rain: logs the emitter's particle count every frame, and on its tenth
// frame emits four particles from the emitter's shape and one placed at the emitter, falling
// like the rain, then logs the count before and after.
public class SampleLegacyParticleBindings : MonoBehaviour
{
    const int kEmitFrame = 10;
    ParticleEmitter emitter;
    int frame;

    void Start()
    {
        emitter = particleEmitter;
    }

    void Update()
    {
        ++frame;
        Debug.Log("legacy particles frame=" + frame + " particleCount=" + emitter.particleCount);
        if (frame != kEmitFrame)
            return;
        int before = emitter.particleCount;
        emitter.Emit(4);
        emitter.Emit(transform.position, emitter.worldVelocity, emitter.minSize, emitter.maxEnergy, Color.white);
        Debug.Log("legacy particles emitted 5 before=" + before + " after=" + emitter.particleCount);
    }
}
