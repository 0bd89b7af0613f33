using KestoEngine;
// Says where its object is on the screen, in pixels from the top left, once the first frame is drawn.
public class ScreenMark : MonoBehaviour
{
    bool told;
    void Update()
    {
        if (told)
            return;
        told = true;
        Vector3 p = Camera.main.WorldToScreenPoint(transform.position);
        Debug.Log("grass game: " + name + " at " + (int)p.x + "," + (int)(Screen.height - p.y));
    }
}
