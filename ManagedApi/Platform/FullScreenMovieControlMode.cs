namespace KestoEngine
{
    public enum FullScreenMovieControlMode
    {
        Full = 0,
        Minimal = 1,
        // No controls; a touch on the screen cancels the movie.
        CancelOnInput = 2,
        Hidden = 3
    }
}
