using System.Globalization;
using KestoEngine;

// Crates fall onto a floor and come to rest; then a script puts each back up, by one of the ways a
// script moves a body (its transform with both velocities zeroed, its rigidbody's position,
// MovePosition), and each falls again. A sleeping rider on a falling carrier follows it asleep.
// Logs "resting: ..." lines and quits.
public class Resting : MonoBehaviour
{
    static readonly string[] ways = { "transform", "position", "MovePosition" };
    public Rigidbody[] crates;
    public Rigidbody carrier;
    public Rigidbody rider;
    int frame;
    int putBack = -1;

    void Start()
    {
        rider.Sleep();
    }

    static string F(float v)
    {
        return v.ToString("0.000", CultureInfo.InvariantCulture);
    }

    void Update()
    {
        ++frame;
        if (putBack < 0)
        {
            bool resting = frame > 10;
            foreach (Rigidbody crate in crates)
                resting &= crate.IsSleeping();
            if (!resting && frame < 600)
                return;
            Debug.Log("resting: crates asleep=" + resting + " at y=" + F(crates[0].position.y));
            for (int i = 0; i < crates.Length; ++i)
            {
                Vector3 up = new Vector3(crates[i].position.x, 3f, 0f);
                if (i == 0)
                {
                    crates[i].transform.position = up;
                    crates[i].velocity = Vector3.zero;
                    crates[i].angularVelocity = Vector3.zero;
                }
                else if (i == 1)
                    crates[i].position = up;
                else
                    crates[i].MovePosition(up);
            }
            string awake = "";
            foreach (Rigidbody crate in crates)
                awake += (awake.Length > 0 ? "," : "") + crate.IsSleeping();
            Debug.Log("resting: put back sleeping=" + awake);
            putBack = frame;
            return;
        }
        if (frame < putBack + 15)
            return;
        string fell = "";
        for (int i = 0; i < crates.Length; ++i)
            fell += (i > 0 ? " " : "") + ways[i] + "=" + (crates[i].position.y < 2.9f && crates[i].position.y > 0.4f);
        Debug.Log("resting: fell " + fell);
        float offset = rider.position.y - carrier.position.y;
        Debug.Log("resting: rider asleep=" + rider.IsSleeping() + " offset=" + F(offset) + " carrier fell=" + (carrier.position.y < 19f));
        Application.Quit();
    }
}
