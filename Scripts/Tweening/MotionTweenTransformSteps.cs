using KestoEngine;

// Per-frame apply steps of the move, scale and rotate tweens. Absolute tweens set the property
// to the eased value; relative ones apply only the change since the previous frame, so other
// motion of the object during the tween is kept. With a rigidbody the transform ends each step
// where it began and the body is asked to move.
public partial class MotionTween
{
    void EaseCurrent()
    {
        Vector3 start = vector3Values[0];
        Vector3 end = vector3Values[1];
        vector3Values[2] = new Vector3(easeFunction(start.x, end.x, progress), easeFunction(start.y, end.y, progress),
            easeFunction(start.z, end.z, progress));
    }

    void HandOverPosition()
    {
        if (!physicsDriven)
            return;
        transform.position = beforeStep;
        Rigidbody body = rigidbody;
        if (body != null)
            body.MovePosition(afterStep);
    }

    void HandOverRotation()
    {
        if (!physicsDriven)
            return;
        transform.eulerAngles = beforeStep;
        Rigidbody body = rigidbody;
        if (body != null)
            body.MoveRotation(Quaternion.Euler(afterStep));
    }

    void WritePosition(Vector3 value)
    {
        if (useLocal)
            transform.localPosition = value;
        else
            transform.position = value;
    }

    void WriteRotation(Vector3 angles)
    {
        if (useLocal)
            transform.localRotation = Quaternion.Euler(angles);
        else
            transform.rotation = Quaternion.Euler(angles);
    }

    public void AdvanceTravelToward()
    {
        beforeStep = transform.position;
        EaseCurrent();
        WritePosition(vector3Values[2]);
        if (progress == 1f)
            WritePosition(vector3Values[1]);
        afterStep = transform.position;
        HandOverPosition();
    }

    public void AdvancePath()
    {
        beforeStep = transform.position;
        float t = easeFunction(0f, 1f, progress);
        WritePosition(pathSpline.PointAt(Mathf.Clamp(t, 0f, 1f)));
        if (arguments.Contains("facealong") && (bool)arguments["facealong"])
        {
            float lead = arguments.Contains("leadfraction") ? (float)arguments["leadfraction"] : TweenDefaults.leadFraction;
            float t2 = easeFunction(0f, 1f, Mathf.Min(1f, progress + lead));
            arguments["facetarget"] = pathSpline.PointAt(Mathf.Clamp(t2, 0f, 1f));
        }
        afterStep = transform.position;
        HandOverPosition();
    }

    public void AdvanceTravelOffset()
    {
        beforeStep = transform.position;
        Vector3 savedRotation = Vector3.zero;
        bool facing = arguments.Contains("facetarget");
        if (facing)
        {
            savedRotation = transform.eulerAngles;
            transform.eulerAngles = vector3Values[4];
        }
        EaseCurrent();
        transform.Translate(vector3Values[2] - vector3Values[3], coordFrame);
        vector3Values[3] = vector3Values[2];
        if (facing)
            transform.eulerAngles = savedRotation;
        afterStep = transform.position;
        HandOverPosition();
    }

    public void AdvanceSize()
    {
        EaseCurrent();
        transform.localScale = vector3Values[2];
        if (progress == 1f)
            transform.localScale = vector3Values[1];
    }

    public void AdvanceTurnToward()
    {
        beforeStep = transform.eulerAngles;
        EaseCurrent();
        WriteRotation(vector3Values[2]);
        if (progress == 1f)
            WriteRotation(vector3Values[1]);
        afterStep = transform.eulerAngles;
        HandOverRotation();
    }

    public void AdvanceTurnOffset()
    {
        beforeStep = transform.eulerAngles;
        EaseCurrent();
        transform.Rotate(vector3Values[2] - vector3Values[3], coordFrame);
        vector3Values[3] = vector3Values[2];
        afterStep = transform.eulerAngles;
        HandOverRotation();
    }
}
