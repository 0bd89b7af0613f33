using System.Globalization;
using System.Text;
using KestoEngine;

// Logs the input names of the sample procedural material (the procedural quad's), then gives the
// checker's colour input a new colour and has the checker generated again at once, before the
// first frame draws it. One "procedural" line for each step.
public class SampleProceduralBindings : MonoBehaviour
{
    static string F(float value)
    {
        return value.ToString("0.00", CultureInfo.InvariantCulture);
    }

    void Start()
    {
        ProceduralMaterial material = null;
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(ProceduralMaterial)))
            if (found.name == "Sample Procedural Material")
                material = (ProceduralMaterial)found;
        if (material == null)
        {
            Debug.Log("procedural no material");
            return;
        }
        StringBuilder names = new StringBuilder("procedural inputs");
        foreach (ProceduralPropertyDescription description in material.GetProceduralPropertyDescriptions())
            names.Append(' ').Append(description.name);
        Debug.Log(names.ToString());

        material.SetProceduralColor("checker_color", new Color(0.6f, 0.2f, 1.0f, 1.0f));
        material.RebuildTexturesImmediately();
        Color color = material.GetProceduralColor("checker_color");
        Debug.Log("procedural checker_color=" + F(color.r) + "," + F(color.g) + "," + F(color.b) + "," + F(color.a)
            + " processing=" + material.isProcessing);
    }
}
