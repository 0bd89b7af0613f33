#pragma once

#include "Platform/Shell/View.h"

class KestoView;

// The controller that hosts the game view: rotation callbacks tell the game view and post
// "kKestoViewWillRotate" / "kKestoViewDidRotate" with the controller as object.
class KestoViewControllerBase : public Platform::ViewController
{
public:
    virtual const char* GetClassName() const { return "KestoViewControllerBase"; }
    void AssignKestoView(KestoView* view) { _kestoView = view; }
    KestoView* GetKestoView() const { return _kestoView; }

    void WillRotateToInterfaceOrientation(int interfaceOrientation, double duration);
    void DidRotateFromInterfaceOrientation(int fromInterfaceOrientation);

    // The methods added at run time, through the class's method table; answers as a controller
    // without them when they were not added (NO, the portrait mask, NO).
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;
    unsigned SupportedInterfaceOrientations() const;
    bool ShouldAutorotate() const;
    bool RespondsTo(const char* selector) const;

protected:
    KestoView* _kestoView = nullptr;
};

class KestoDefaultViewController : public KestoViewControllerBase
{
public:
    const char* GetClassName() const override { return "KestoDefaultViewController"; }
};

// The full-screen movie's controller.
class KestoVideoViewController : public KestoViewControllerBase
{
public:
    const char* GetClassName() const override { return "KestoVideoViewController"; }
    // Adds the three rotation methods once.
    static void Initialize();
    // Records the converted orientation as the pending movie orientation.
    void DidRotateFromMovieOrientation();
    // Resumes the player when the application is not paused (else becoming active resumes it).
    void ViewDidDisappear();
};

// Adds the rotation methods to a class (shouldAutorotateToInterfaceOrientation: only below 6.0);
// a second call for the class adds nothing. Answers how many were added.
int AddViewControllerRotationMethods(const char* className);
// The answers of the added methods, from the screen manager's requested orientation.
bool AutorotateShouldAutorotateToInterfaceOrientation(int interfaceOrientation);
unsigned AutorotateSupportedInterfaceOrientations();
bool AutorotateShouldAutorotate();

extern const char* const kKestoViewWillRotate;
extern const char* const kKestoViewDidRotate;
