using KestoEngine;

// Says what the projector projects.
public class ProjectorReport : MonoBehaviour
{
    void Start()
    {
        Projector projector = GetComponent<Projector>();
        Material material = projector.material;
        Texture pattern = material.GetTexture("_ShadowTex");
        Debug.Log("projector game: projector fov " + projector.fieldOfView
            + " aspect " + projector.aspectRatio + " shader " + material.shader.name + " supported " + material.shader.isSupported
            + " pattern " + pattern.name + " " + pattern.width + "x" + pattern.height);
    }
}
