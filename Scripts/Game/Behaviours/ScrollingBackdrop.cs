using KestoEngine;

// An endless sideways scroll of one tile: its first child and a copy laid right next to it move
// one unit left a frame; a tile that has gone its width past the origin is put back right
// behind the other.
public class ScrollingBackdrop : MonoBehaviour
{
    public GameObject tileA;
    public GameObject tileB;
    public Vector3 rowPosition;
    public Vector3 tileSize;
    public float wrapAt;
    public float tileWidth;

    void Start()
    {
        tileA = transform.GetChild(0).gameObject;
        tileSize = tileA.transform.localScale;
        tileB = (GameObject)Object.Instantiate(tileA);
        LayoutUtil.AttachChild(gameObject, tileB);
        Vector3 a = tileA.transform.localPosition;
        rowPosition = new Vector3(a.x + tileSize.x, a.y, a.z);
        tileB.transform.localPosition = rowPosition;
        wrapAt = -tileSize.x;
        tileWidth = tileSize.x;
    }

    void Update()
    {
        LayoutUtil.MoveX(tileA, -1f, true);
        LayoutUtil.MoveX(tileB, -1f, true);
        if (tileA.transform.localPosition.x <= wrapAt)
            Wrap(tileB, tileA);
        if (tileB.transform.localPosition.x <= wrapAt)
            Wrap(tileA, tileB);
    }

    void Wrap(GameObject other, GameObject tile)
    {
        tile.transform.localPosition = new Vector3(other.transform.localPosition.x + tileSize.x, rowPosition.y, rowPosition.z);
    }
}
