using KestoEngine;

// The crafted data folder's script: loads the resource whose transforms name each other as
// father, on demand in its first frame, and logs what it got.
public class SampleCraftedLoads : MonoBehaviour
{
    void Start()
    {
        Object loaded = Resources.Load("crafted/loop");
        GameObject go = loaded as GameObject;
        Transform parent = go != null ? go.transform.parent : null;
        Debug.Log("crafted resource loop loaded=" + (go != null) + " parent=" + (parent != null ? parent.name : "none")
            + " children=" + (go != null ? go.transform.childCount : -1));
    }
}
