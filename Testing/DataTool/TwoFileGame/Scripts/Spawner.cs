using KestoEngine;

// Makes a copy of the content's prefab, found as a resource.
public class Spawner : MonoBehaviour
{
    public string prefabPath;

    void Start()
    {
        GameObject prefab = (GameObject)Resources.Load(prefabPath);
        Debug.Log("spawner: prefab " + (prefab != null ? prefab.name : "null"));
        if (prefab != null)
            Instantiate(prefab);
    }
}
