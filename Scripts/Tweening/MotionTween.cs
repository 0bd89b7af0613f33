using System;
using System.Collections;
using System.Collections.Generic;
using KestoEngine;

// One running tween: a component on the object it animates, holding its argument table, its
// start, end and current values, its ease curve and the apply step of its kind. The static
// registry lists the argument tables of every live tween, newest first.
public partial class MotionTween : MonoBehaviour
{
    public enum LoopType
    {
        Once = 0,
        Restart = 1,
        BackAndForth = 2,
    }

    public string tweenId;
    public string kind;
    public string mode;
    public string label;
    public Hashtable arguments;
    public Func<float, float, float, float> easeFunction;
    public Action applyStep;
    public AudioSource soundSource;
    public Vector3[] vector3Values;
    public Vector2[] vector2Values;
    public Color[,] colorValues;
    public float[] floatValues;
    public Rect[] rectValues;
    public PathSpline pathSpline;
    public EaseType easing;
    public float duration;
    public float startDelay;
    public LoopType repeatMode;
    public bool running;
    public bool paused;
    public float elapsed;
    public float progress;
    public float delayBeganAt;
    public bool useLocal;
    public bool isRepeat;
    public bool backward;
    public bool pausedInDelay;
    public bool physicsDriven;
    public Space coordFrame;
    public Vector3 beforeStep;
    public Vector3 afterStep;
    public MaterialColorSlot colorSlot;
    public float lastRealClock;
    public bool unscaledTime;

    public static List<Hashtable> runningTweens = new List<Hashtable>();

    // Set once the tween has withdrawn, failed or been stopped: it never steps again.
    bool disposed;
    // Set once a delay wait has begun: a freeze before then has waited nothing.
    internal bool delayBegan;

    public static void Launch(GameObject target, Hashtable args)
    {
        if (target == null || args == null)
        {
            Debug.LogError("MotionTween.Launch needs a live target and an argument table");
            return;
        }
        if (!args.Contains("tweenid"))
            args["tweenid"] = NewTweenId();
        if (!args.Contains("host"))
            args["host"] = target;
        runningTweens.Insert(0, args);
        // Without a component the table would stay registered for a tween that never runs.
        if (target.AddComponent("MotionTween") == null)
            runningTweens.Remove(args);
    }

    void Awake()
    {
        if (!ClaimArguments())
            return;
        try
        {
            ReadArguments();
        }
        catch (InvalidCastException e)
        {
            Fail("its arguments hold a value of the wrong type (" + e.Message + ")");
            return;
        }
        catch (Exception e)
        {
            Fail("reading its arguments raised " + e.GetType().Name + " (" + e.Message + ")");
            return;
        }
        lastRealClock = Time.realtimeSinceStartup;
    }

    // Finds the table Launch registered for this component; one added by other means has none
    // of its own and removes itself.
    bool ClaimArguments()
    {
        Hashtable table = NewestTableOf(gameObject);
        if (table == null)
        {
            Debug.LogError("MotionTween on '" + name + "' was not started by MotionTween.Launch and removes itself");
            disposed = true;
            Destroy(this);
            return false;
        }
        string id = table["tweenid"] as string;
        foreach (MotionTween other in GetComponents<MotionTween>())
        {
            if (other != this && other != null && !other.disposed && other.tweenId != null && other.tweenId == id)
            {
                Debug.LogError("MotionTween on '" + name + "' found the table of the running tween " + id + " and removes itself");
                disposed = true;
                Destroy(this);
                return false;
            }
        }
        return true;
    }

    static Hashtable NewestTableOf(GameObject host)
    {
        foreach (Hashtable table in runningTweens)
            if (table != null && (table["host"] as GameObject) == host)
                return table;
        return null;
    }

    IEnumerator Start()
    {
        // Thawed before it first started, the tween already waits for its delay again.
        if (disposed || pausedInDelay)
            yield break;
        if (startDelay > 0f)
            yield return StartCoroutine("WaitDelay");
        BeginTween();
    }

    IEnumerator WaitDelay()
    {
        delayBeganAt = Time.time;
        delayBegan = true;
        yield return new WaitForSeconds(startDelay);
        if (pausedInDelay)
        {
            pausedInDelay = false;
            BeginTween();
        }
    }

    IEnumerator WaitRestart()
    {
        if (startDelay > 0f)
        {
            delayBeganAt = Time.time;
            delayBegan = true;
            yield return new WaitForSeconds(startDelay);
        }
        isRepeat = true;
        BeginTween();
    }

    public void BeginTween()
    {
        if (disposed)
            return;
        SendCallback("beginmessage");
        if (disposed)
            return;
        if (!isRepeat)
        {
            ResolveConflicts();
            if (disposed)
                return;
            try
            {
                PrepareTargets();
            }
            catch (InvalidCastException e)
            {
                Fail("its " + kind + " " + mode + " arguments hold a value of the wrong type (" + e.Message + ")");
                return;
            }
            catch (Exception e)
            {
                Fail("preparing it raised " + e.GetType().Name + " (" + e.Message + ")");
                return;
            }
            if (disposed)
                return;
            if (applyStep == null)
            {
                Fail("kind '" + kind + "' with mode '" + mode + "' names no tween");
                return;
            }
        }
        if (kind == "oneshot" && soundSource != null)
            soundSource.PlayOneShot(soundSource.clip);
        running = true;
    }

    void Update()
    {
        if (!physicsDriven)
            Advance();
    }

    void FixedUpdate()
    {
        if (physicsDriven)
            Advance();
    }

    void Advance()
    {
        if (!running || disposed)
            return;
        // A progress that is not a number fails both tests and finishes the pass. A step that
        // raises ends the tween rather than failing every frame.
        try
        {
            if (backward ? progress > 0f : progress < 1f)
                StepTween();
            else
                FinishTween();
        }
        catch (Exception e)
        {
            Fail("its " + kind + " " + mode + " step raised " + e.GetType().Name + " (" + e.Message + ")");
        }
    }

    public void StepTween()
    {
        applyStep();
        SendCallback("stepmessage");
        AdvanceTime();
    }

    public void AdvanceTime()
    {
        float now = Time.realtimeSinceStartup;
        elapsed += unscaledTime ? now - lastRealClock : Time.deltaTime;
        float quotient = elapsed / duration;
        progress = backward ? 1f - quotient : quotient;
        lastRealClock = now;
    }

    public void FinishTween()
    {
        running = false;
        progress = progress > 0.5f ? 1f : 0f;
        applyStep();
        if (kind == "numeric")
            SendCallback("stepmessage");
        if (repeatMode == LoopType.Once)
            DisposeTween();
        else
            RepeatTween();
        SendCallback("donemessage");
    }

    public void RepeatTween()
    {
        switch (repeatMode)
        {
        case LoopType.Restart:
            progress = 0f;
            elapsed = 0f;
            applyStep();
            StartCoroutine("WaitRestart");
            break;
        case LoopType.BackAndForth:
            backward = !backward;
            elapsed = 0f;
            StartCoroutine("WaitRestart");
            break;
        }
    }

    public void SendCallback(string key)
    {
        if (arguments == null || !arguments.Contains(key) || arguments.Contains("childcopy"))
            return;
        string message = arguments[key] as string;
        object hostValue = arguments[key + "host"];
        GameObject receiver = hostValue as GameObject;
        if (message == null || (hostValue != null && receiver == null))
        {
            Debug.LogError("MotionTween on '" + name + "': the callback " + key + " needs a message name and a game object to receive it");
            DisposeTween();
            return;
        }
        if (hostValue == null)
            receiver = gameObject;
        if (receiver != null)
            receiver.SendMessage(message, arguments[key + "arg"], SendMessageOptions.DontRequireReceiver);
    }

    public void DisposeTween()
    {
        disposed = true;
        running = false;
        for (int i = 0; i < runningTweens.Count; ++i)
        {
            Hashtable table = runningTweens[i];
            // A tween whose id could not be read is found by its table.
            bool own = tweenId != null ? table != null && (table["tweenid"] as string) == tweenId : table == arguments && table != null;
            if (own)
            {
                runningTweens.RemoveAt(i);
                break;
            }
        }
        Destroy(this);
    }

    // Logs why the tween cannot run, once, and ends it.
    void Fail(string reason)
    {
        Debug.LogError("MotionTween on '" + name + "' does not run: " + reason);
        DisposeTween();
    }

    public void ResolveConflicts()
    {
        foreach (MotionTween item in GetComponents<MotionTween>())
        {
            if (item.kind == "numeric")
                return;
            if (!item.running || item.kind != kind)
                continue;
            if (item.mode != mode)
                return;
            if (item.arguments == null || arguments == null || item.arguments.Count != arguments.Count)
            {
                item.DisposeTween();
                return;
            }
            foreach (DictionaryEntry entry in arguments)
            {
                string key = entry.Key as string;
                if (!item.arguments.Contains(entry.Key) || (!object.Equals(item.arguments[entry.Key], entry.Value) && key != "tweenid"))
                {
                    item.DisposeTween();
                    return;
                }
            }
            DisposeTween();
        }
    }

    public void RestartDelayWait()
    {
        StartCoroutine("WaitDelay");
    }

    void LateUpdate()
    {
        if (arguments != null && arguments.Contains("facetarget") && running && !disposed &&
            (kind == "travel" || kind == "kick" || kind == "jitter"))
        {
            try
            {
                CleanArgsInPlace(arguments);
                DampFace(gameObject, arguments);
            }
            catch (Exception e)
            {
                Fail("its look step raised " + e.GetType().Name + " (" + e.Message + ")");
            }
        }
    }

    void OnEnable()
    {
        if (!paused)
            return;
        paused = false;
        if (startDelay > 0f)
        {
            pausedInDelay = true;
            RestartDelayWait();
        }
    }

    void OnDisable()
    {
    }
}
