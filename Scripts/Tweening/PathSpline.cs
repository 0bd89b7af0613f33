using KestoEngine;

// A uniform Catmull-Rom curve through the waypoints of a path move, over control points that
// MotionTween.MakeSplinePoints padded with one point at each end.
public class PathSpline
{
    public Vector3[] points;

    public PathSpline(Vector3[] controlPoints)
    {
        points = controlPoints != null ? (Vector3[])controlPoints.Clone() : new Vector3[0];
    }

    public Vector3 PointAt(float t)
    {
        return MotionTween.SplinePoint(points, t);
    }
}
