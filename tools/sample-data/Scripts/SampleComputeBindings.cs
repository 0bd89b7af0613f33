using System.Globalization;
using System.Text;
using KestoEngine;

// The compute calls on the sample compute shader: its kernel found by name, "_Scale" set and two
// dispatches (a device without compute support logs an error for each), then eight floats sent
// through a compute buffer of 4 elements of 8 bytes and read back (the device keeps no
// contents), the buffer bound to the kernel and released. One "compute" line for each step.
public class SampleComputeBindings : MonoBehaviour
{
    static string Join(float[] values)
    {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < values.Length; ++i)
            text.Append(i > 0 ? "," : "").Append(values[i].ToString("0.##", CultureInfo.InvariantCulture));
        return text.ToString();
    }

    void Start()
    {
        ComputeShader shader = null;
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(ComputeShader)))
            if (found.name == "Sample Compute")
                shader = (ComputeShader)found;
        if (shader == null)
        {
            Debug.Log("compute no sample shader");
            return;
        }
        int kernel = shader.FindKernel("CSMain");
        Debug.Log("compute kernel CSMain=" + kernel + " Missing=" + shader.FindKernel("Missing"));
        shader.SetFloat("_Scale", 2.0f);
        shader.Dispatch(kernel, 1, 1, 1);
        shader.Dispatch(kernel, 1, 1, 1);
        Debug.Log("compute dispatched twice");

        ComputeBuffer buffer = new ComputeBuffer(4, 8);
        float[] sent = { 1, 2, 3, 4, 5, 6, 7, 8 };
        buffer.SetData(sent);
        float[] read = new float[8];
        buffer.GetData(read);
        Debug.Log("compute buffer count=" + buffer.count + " stride=" + buffer.stride + " sent=" + Join(sent) + " read=" + Join(read));
        shader.SetBuffer(kernel, "_Result", buffer);
        buffer.Release();
        bool refused = false;
        try
        {
            int unused = buffer.count;
        }
        catch (System.NullReferenceException)
        {
            refused = true;
        }
        Debug.Log("compute buffer released count refused=" + refused);
    }
}
