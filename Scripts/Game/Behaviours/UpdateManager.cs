using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// Runs registered callbacks in the Update pass, the LateUpdate pass and a real-time pass that
// ignores the time scale, and destroys objects after a real-time delay. It makes itself on first
// use, survives scene loads and ends itself when it has nothing left to do.
public class UpdateManager : MonoBehaviour
{
    public const string ObjectName = "_UpdateManager";

    public class UpdateEntry
    {
        public UpdateCallback callback;
        public MonoBehaviour owner;
        public int order;
        public bool hasOwner;
    }

    public class PendingDestroy
    {
        public Object target;
        public float time;
    }

    public List<UpdateEntry> updateList = new List<UpdateEntry>();
    public List<UpdateEntry> lateUpdateList = new List<UpdateEntry>();
    public List<UpdateEntry> realTimeList = new List<UpdateEntry>();
    public List<PendingDestroy> pendingDestroys = new List<PendingDestroy>();
    public float lastRealTime;

    public static UpdateManager instance;

    public static void AddToUpdate(MonoBehaviour owner, int order, UpdateCallback callback)
    {
        EnsureInstance();
        if (instance != null)
            instance.Register(owner, order, callback, instance.updateList);
    }

    public static void AddToLateUpdate(MonoBehaviour owner, int order, UpdateCallback callback)
    {
        EnsureInstance();
        if (instance != null)
            instance.Register(owner, order, callback, instance.lateUpdateList);
    }

    public static void AddToRealTime(MonoBehaviour owner, int order, UpdateCallback callback)
    {
        EnsureInstance();
        if (instance != null)
            instance.Register(owner, order, callback, instance.realTimeList);
    }

    public static void DestroyLater(Object target, float delay)
    {
        if (target == null)
            return;
        if (!Application.isPlaying)
        {
            Object.DestroyImmediate(target);
        }
        else if (delay > 0f)
        {
            EnsureInstance();
            if (instance == null)
                return;
            var pending = new PendingDestroy();
            pending.target = target;
            pending.time = Time.realtimeSinceStartup + delay;
            instance.pendingDestroys.Add(pending);
        }
        else
        {
            Object.Destroy(target);
        }
    }

    static void EnsureInstance()
    {
        if (instance != null)
            return;
        instance = Object.FindObjectOfType(typeof(UpdateManager)) as UpdateManager;
        if (instance == null && Application.isPlaying)
        {
            var go = new GameObject(ObjectName);
            Object.DontDestroyOnLoad(go);
            instance = go.AddComponent<UpdateManager>();
        }
    }

    void Register(MonoBehaviour owner, int order, UpdateCallback callback, List<UpdateEntry> list)
    {
        for (int i = 0; i < list.Count; ++i)
            if (list[i].callback == callback)
                return;
        var entry = new UpdateEntry();
        entry.order = order;
        entry.callback = callback;
        entry.owner = owner;
        entry.hasOwner = owner != null;
        list.Add(entry);
        if (order != 0)
            list.Sort(CompareByOrder);
    }

    // Higher orders stand earlier; the lists run backwards, so lower orders run first.
    static int CompareByOrder(UpdateEntry a, UpdateEntry b)
    {
        if (a.order < b.order)
            return 1;
        if (a.order > b.order)
            return -1;
        return 0;
    }

    static void RunList(List<UpdateEntry> list, float delta)
    {
        for (int i = list.Count - 1; i >= 0; --i)
        {
            if (i >= list.Count)
                continue;
            UpdateEntry e = list[i];
            if (e.hasOwner)
            {
                if (e.owner == null)
                {
                    list.RemoveAt(i);
                    continue;
                }
                if (!e.owner.enabled || !e.owner.gameObject.activeInHierarchy)
                    continue;
            }
            e.callback(delta);
        }
    }

    void Start()
    {
        if (Application.isPlaying)
        {
            lastRealTime = Time.realtimeSinceStartup;
            StartCoroutine(RealTimeLoop());
        }
    }

    void Update()
    {
        if (instance != this)
        {
            UITools.SafeDestroy(gameObject);
            return;
        }
        RunList(updateList, Time.deltaTime);
    }

    void LateUpdate()
    {
        RunList(lateUpdateList, Time.deltaTime);
        if (!Application.isPlaying)
            RunRealTimePass();
    }

    void OnApplicationQuit()
    {
        Object.DestroyImmediate(gameObject);
    }

    bool RunRealTimePass()
    {
        float now = Time.realtimeSinceStartup;
        float delta = now - lastRealTime;
        if (delta < 0.001f)
            return true;
        lastRealTime = now;
        RunList(realTimeList, delta);
        bool playing = Application.isPlaying;
        for (int i = pendingDestroys.Count - 1; i >= 0; --i)
        {
            PendingDestroy p = pendingDestroys[i];
            if (!playing || p.time < lastRealTime)
            {
                if (p.target != null)
                {
                    UITools.SafeDestroy(p.target);
                    p.target = null;
                }
                pendingDestroys.RemoveAt(i);
            }
        }
        if (updateList.Count == 0 && lateUpdateList.Count == 0 && realTimeList.Count == 0 && pendingDestroys.Count == 0)
        {
            UITools.SafeDestroy(gameObject);
            return false;
        }
        return true;
    }

    IEnumerator RealTimeLoop()
    {
        while (true)
        {
            if (!Application.isPlaying)
                yield break;
            if (!RunRealTimePass())
                yield break;
            yield return null;
        }
    }
}
