using KestoEngine;

// Marks an object that takes dragged objects as its children.
public class DropContainer : MonoBehaviour
{
}
