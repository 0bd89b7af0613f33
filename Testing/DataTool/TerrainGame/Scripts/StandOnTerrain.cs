using KestoEngine;
// Keeps its object standing on the terrain below it, its pivot half its height above the ground.
public class StandOnTerrain : MonoBehaviour
{
    public Terrain terrain;
    bool told;
    void Update()
    {
        Vector3 p = transform.position;
        // The height is the terrain's own: its object's height is added.
        float ground = terrain.transform.position.y + terrain.InterpolatedHeightAt(p);
        p.y = ground + transform.localScale.y * 0.5f;
        transform.position = p;
        if (!told)
        {
            told = true;
            Debug.Log("terrain game: " + name + " stands on the ground at y " + ground.ToString("0.00"));
        }
    }
}
