using KestoEngine;

// On the floor under the sample legacy rain: logs the first rain particle that hits it.
public class SampleLegacyFloor : MonoBehaviour
{
    bool m_Logged;

    void OnParticleCollision(GameObject other)
    {
        if (m_Logged)
            return;
        m_Logged = true;
        Debug.Log("OnParticleCollision " + gameObject.name + " " + other.name);
    }
}
