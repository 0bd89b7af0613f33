using KestoEngine;

// Adds 20,000 script components (200 on each of 100 objects) in the first update that sees the
// app-bindings script's asynchronous level load in flight: the allocations run the collector
// while the loading thread waits for the main thread.
public class SampleManyComponents : MonoBehaviour
{
    const int Objects = 100;
    const int PerObject = 200;

    void Update()
    {
        if (!Application.isLoadingLevel)
            return;
        int added = 0;
        for (int o = 0; o < Objects; ++o)
        {
            var holder = new GameObject("Sample Many Components " + o);
            for (int i = 0; i < PerObject; ++i)
                holder.AddComponent(typeof(SampleEmptyComponent));
            added += holder.GetComponents(typeof(SampleEmptyComponent)).Length;
            Destroy(holder);
        }
        Debug.Log("many components added during the level load: " + added);
        enabled = false;
    }
}

// A script component without messages.
public class SampleEmptyComponent : MonoBehaviour
{
}
