using System.Globalization;
using KestoEngine;

// On the sample scene's capsule: sends its navigation agent along the floor to (3, 0, 0) and logs
// where it stands each frame.
public class SampleNavigation : MonoBehaviour
{
    void Start()
    {
        NavMeshAgent agent = GetComponent<NavMeshAgent>();
        bool accepted = agent != null && agent.SetDestination(new Vector3(3, 0, 0));
        Debug.Log("navigation destination accepted=" + accepted);
    }

    void Update()
    {
        Vector3 p = transform.position;
        Debug.Log("agent position=" + p.x.ToString("0.000", CultureInfo.InvariantCulture) + ","
            + p.y.ToString("0.000", CultureInfo.InvariantCulture) + "," + p.z.ToString("0.000", CultureInfo.InvariantCulture));
    }
}
