using System.Globalization;
using KestoEngine;

// On the sample scene's capsule: sends its navigation agent along the floor to (3, 0, 0) and logs
// where it stands each frame; samples the mesh beside the floor and counts its path's corners once
// the path is there.
public class SampleNavigation : MonoBehaviour
{
    bool cornersLogged;

    void Start()
    {
        NavMeshAgent agent = GetComponent<NavMeshAgent>();
        bool accepted = agent != null && agent.SetDestination(new Vector3(3, 0, 0));
        Debug.Log("navigation destination accepted=" + accepted);
        // Three units beside the floor's far edge: nothing within one unit.
        NavMeshHit hit;
        bool found = NavMesh.SamplePosition(new Vector3(0, 0, 4), out hit, 1, -1);
        Debug.Log("navigation SamplePosition beside the floor found=" + found + " hit=" + hit.hit
            + " distance=" + hit.distance.ToString(CultureInfo.InvariantCulture));
        found = NavMesh.SamplePosition(new Vector3(0, 0.5f, 0.5f), out hit, 1, -1);
        Debug.Log("navigation SamplePosition over the floor found=" + found + " position="
            + hit.position.x.ToString("0.000", CultureInfo.InvariantCulture) + "," + hit.position.y.ToString("0.000", CultureInfo.InvariantCulture)
            + "," + hit.position.z.ToString("0.000", CultureInfo.InvariantCulture));
    }

    void Update()
    {
        Vector3 p = transform.position;
        Debug.Log("agent position=" + p.x.ToString("0.000", CultureInfo.InvariantCulture) + ","
            + p.y.ToString("0.000", CultureInfo.InvariantCulture) + "," + p.z.ToString("0.000", CultureInfo.InvariantCulture));
        NavMeshAgent agent = GetComponent<NavMeshAgent>();
        if (!cornersLogged && agent != null && agent.hasPath && !agent.pathPending)
        {
            cornersLogged = true;
            Debug.Log("navigation path.corners.Length=" + agent.path.corners.Length);
        }
    }
}
