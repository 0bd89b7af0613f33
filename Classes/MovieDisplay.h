#pragma once

// The shell's own drawing of the full-screen movie. The engine is paused while a movie plays, so
// no camera draws: once a display-link frame, the movie's current frame is drawn over its
// background colour, placed by its scaling mode, with the controls of its style on top; the
// frame is presented (and captured by a pending screenshot) as a frame of the player would be.
// Answers whether a movie was drawn.
bool DrawFullScreenMovieFrame();
// Releases the movie's texture (once the device goes, or a test ends).
void ReleaseFullScreenMovieTexture();
// Whether a wait of the main thread for a movie's data is to end now: a quit was asked, or the
// window was closed meanwhile (taken at once, without the window's other events).
bool MovieWaitShouldEnd();
