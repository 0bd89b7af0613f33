using KestoEngine;

// A surface in the scene that turns a dropped object into its prefab at the point hit.
public class DropSurface : MonoBehaviour
{
    public bool rotatePlaced;

    void OnUiDrop(GameObject dropped)
    {
        DraggableItem item = dropped != null ? dropped.GetComponent<DraggableItem>() : null;
        if (item == null)
            return;
        GameObject child = UITools.CreateChild(gameObject, item.spawnPrefab);
        RaycastHit hit = UICamera.lastRaycastHit;
        child.transform.position = hit.point;
        if (rotatePlaced)
            child.transform.rotation = Quaternion.LookRotation(hit.normal) * Quaternion.Euler(90f, 0f, 0f);
        Destroy(dropped);
    }
}
