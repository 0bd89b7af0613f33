using KestoEngine;

// On a particle system of its own out of view that emits nothing by itself: at its start it
// counts the particles before and after emitting ten, and reads back a start colour whose
// channels leave 0..1 and fall between two bytes.
public class SampleParticleBindings : MonoBehaviour
{
    void Start()
    {
        ParticleSystem system = particleSystem;
        int before = system.particleCount;
        system.Emit(10);
        Debug.Log("particles emitted 10 before=" + before + " after=" + system.particleCount);
        system.startColor = new Color(1.5f, 0.5f, -1, 1);
        Color c = system.startColor;
        Debug.Log("particles startColor=" + c.r.ToString("0.0000") + "," + c.g.ToString("0.0000") + "," + c.b.ToString("0.0000") + "," + c.a.ToString("0.0000"));
    }
}
