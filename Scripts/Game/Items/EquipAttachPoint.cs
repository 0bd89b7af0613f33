using KestoEngine;

// Where the visual of an item of one slot is shown on its wearer.
public class EquipAttachPoint : MonoBehaviour
{
    public GameObject currentPrefab;
    public GameObject currentChild;
    public EquipSlot slot;

    // Shows a clone of prefab here (nothing for null) and returns it; the same prefab keeps its clone.
    public GameObject Attach(GameObject prefab)
    {
        if (prefab == currentPrefab)
            return currentChild;
        currentPrefab = prefab;
        if (currentChild != null)
            Destroy(currentChild);
        if (prefab != null)
        {
            Transform t = transform;
            currentChild = Instantiate(prefab, t.position, t.rotation) as GameObject;
            Transform ct = currentChild.transform;
            ct.parent = t;
            ct.localPosition = Vector3.zero;
            ct.localRotation = Quaternion.identity;
            ct.localScale = Vector3.one;
        }
        return currentChild;
    }
}
