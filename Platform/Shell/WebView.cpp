/*
 * Holds one process-wide flag for the status bar, which starts out hidden.
 */
#include "Platform/Shell/WebView.h"

namespace Platform
{
    namespace
    {
        bool s_StatusBarHidden = true;
    }

    bool IsStatusBarHidden() { return s_StatusBarHidden; }
    void SetStatusBarHidden(bool hidden) { s_StatusBarHidden = hidden; }
}
