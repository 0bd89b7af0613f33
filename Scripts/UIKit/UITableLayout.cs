using KestoEngine;

// Lays the children of its object out in a table of cells that fit their contents.
public class UITableLayout : MonoBehaviour
{
    // When set, the next update lays the children out again and clears it.
    public bool pendingLayout = false;
}
