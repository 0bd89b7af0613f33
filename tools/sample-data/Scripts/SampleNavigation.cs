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
        CheckTheWholeFloor();
        LogPath("straight", new Vector3(-3.5f, 0, 0.5f), new Vector3(3.5f, 0, 0.5f));
        LogPath("agent", new Vector3(-3, 0, 0), new Vector3(3, 0, 0));
    }

    // A grid of points over the whole floor (x -4..4, z -1..1, a margin of 0.1 inside its edges):
    // each one is found half a metre above it, has a complete path to the point mirrored through
    // the floor's centre, and sees that point along the mesh (open floor: nothing blocks the ray).
    void CheckTheWholeFloor()
    {
        int points = 0, sampled = 0, paths = 0, clear = 0;
        NavMeshPath path = new NavMeshPath();
        for (int i = 0; i <= 16; ++i)
            for (int j = 0; j <= 4; ++j)
            {
                Vector3 p = new Vector3(-3.9f + 7.8f * i / 16, 0, -0.9f + 1.8f * j / 4);
                Vector3 mirrored = new Vector3(-p.x, 0, -p.z);
                ++points;
                NavMeshHit hit;
                if (NavMesh.SamplePosition(p + new Vector3(0, 0.5f, 0), out hit, 1, -1) && Mathf.Abs(hit.position.x - p.x) < 0.001f
                    && Mathf.Abs(hit.position.z - p.z) < 0.001f)
                    ++sampled;
                if (NavMesh.CalculatePath(p, mirrored, -1, path) && path.status == NavMeshPathStatus.PathComplete)
                    ++paths;
                // Not blocked, and the cast ran: it reports the target and the distance to it (a
                // cast that found no start leaves the record as it was).
                hit = new NavMeshHit();
                if (!NavMesh.Raycast(p, mirrored, out hit, -1) && (hit.position - mirrored).magnitude < 0.001f
                    && Mathf.Abs(hit.distance - (mirrored - p).magnitude) < 0.001f)
                    ++clear;
            }
        Debug.Log("navigation floor grid points=" + points + " SamplePosition=" + sampled + " CalculatePath=" + paths + " Raycast=" + clear);
    }

    void LogPath(string name, Vector3 from, Vector3 to)
    {
        NavMeshPath path = new NavMeshPath();
        bool found = NavMesh.CalculatePath(from, to, -1, path);
        string corners = "";
        foreach (Vector3 c in path.corners)
            corners += " " + c.x.ToString("0.000", CultureInfo.InvariantCulture) + "," + c.z.ToString("0.000", CultureInfo.InvariantCulture);
        Debug.Log("navigation path " + name + " found=" + found + " status=" + path.status + " corners=" + path.corners.Length + corners);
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
