/*
 * Keeps at most one spinner alive through s_Indicator: showing creates it, scales it, adds it to
 * the view, centres it and starts it, and hiding reverses this and deletes it. While one is up a
 * further show request is ignored, so a new style or view takes a hide first.
 */
#include "Classes/ActivityIndicator.h"
#include "Classes/SplashScreen.h"
#include "Runtime/iPhone/EngineEntry.h"

namespace
{
    ActivityIndicator* s_Indicator = nullptr;
}

ActivityIndicator::ActivityIndicator(int style, Platform::View* parent)
    : Platform::View(Platform::ViewRect { 0, 0, 37, 37 })
    , m_Style(style)
    , m_Parent(parent)
{
}

ActivityIndicator* ActivityIndicator::Instance() { return s_Indicator; }

void ActivityIndicator::LayoutSubviews()
{
    // Half the parent's size: a 320 by 480 view gives 160 here and 240 below.
    m_CenterX = m_Parent != nullptr ? m_Parent->GetBounds().width / 2.0f : 0.0f;
    m_CenterY = m_Parent != nullptr ? m_Parent->GetBounds().height / 2.0f : 0.0f;
}

void ShowActivityIndicator(Platform::View* view, int style)
{
    if (s_Indicator != nullptr || style < 0)
        return;
    s_Indicator = new ActivityIndicator(style, view);
    SetScaleToMainScreen(s_Indicator);
    if (view != nullptr)
        view->AddSubview(s_Indicator);
    s_Indicator->LayoutSubviews();
    s_Indicator->StartAnimating();
}

void ShowActivityIndicatorFromSettings(Platform::View* view)
{
    ShowActivityIndicator(view, GetActivityIndicatorStyle());
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    // Detached before the delete, so the parent is not left with a dangling child.
    s_Indicator->RemoveFromSuperview();
    delete s_Indicator;
    s_Indicator = nullptr;
}
