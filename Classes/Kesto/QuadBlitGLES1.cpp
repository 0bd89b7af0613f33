/*
 * Draws the viewport-filling quad with ES 1.1 fixed-function calls, under identity matrices that
 * are pushed before and popped after. The enables and the texture environment stay as the blit
 * sets them, so a caller that caches GL state has to invalidate it afterwards.
 */
#include "Classes/Kesto/QuadBlit.h"
#include "Classes/Kesto/GlesHelpers.h"
#include <GLES/gl.h>

void BlitTextureGLES1(unsigned textureName)
{
    static const GLfloat kPositions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    static const GLfloat kUVs[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    GLES_CHK(glDisable(GL_BLEND));
    GLES_CHK(glDisable(GL_CULL_FACE));
    GLES_CHK(glDisable(GL_SCISSOR_TEST));
    GLES_CHK(glDisable(GL_LIGHTING));
    GLES_CHK(glMatrixMode(GL_PROJECTION));
    GLES_CHK(glPushMatrix());
    // With identity matrices the corners at -1 and 1 are clip coordinates and fill the viewport.
    GLES_CHK(glLoadIdentity());
    GLES_CHK(glMatrixMode(GL_MODELVIEW));
    GLES_CHK(glPushMatrix());
    GLES_CHK(glLoadIdentity());
    GLES_CHK(glMatrixMode(GL_TEXTURE));
    GLES_CHK(glPushMatrix());
    GLES_CHK(glLoadIdentity());
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    // The client-side unit is separate from the active one: it chooses which unit
    // glTexCoordPointer feeds.
    GLES_CHK(glClientActiveTexture(GL_TEXTURE0));
    GLES_CHK(glEnable(GL_TEXTURE_2D));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, textureName));
    // GL_REPLACE takes the texture's colour as it is, so the current vertex colour can't tint it.
    GLES_CHK(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE));
    GLES_CHK(glEnableClientState(GL_VERTEX_ARRAY));
    GLES_CHK(glVertexPointer(2, GL_FLOAT, 0, kPositions));
    GLES_CHK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
    GLES_CHK(glTexCoordPointer(2, GL_FLOAT, 0, kUVs));
    GLES_CHK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    GLES_CHK(glDisableClientState(GL_VERTEX_ARRAY));
    GLES_CHK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    GLES_CHK(glDisable(GL_TEXTURE_2D));
    GLES_CHK(glMatrixMode(GL_TEXTURE));
    GLES_CHK(glPopMatrix());
    GLES_CHK(glMatrixMode(GL_PROJECTION));
    GLES_CHK(glPopMatrix());
    // Popped last, which leaves the matrix mode at GL_MODELVIEW.
    GLES_CHK(glMatrixMode(GL_MODELVIEW));
    GLES_CHK(glPopMatrix());
}
