#pragma once

#include "Platform/Shell/View.h"

// The spinning indicator over the splash screen or the game; one at a time.
class ActivityIndicator : public Platform::View
{
public:
    ActivityIndicator(int style, Platform::View* parent);
    static ActivityIndicator* Instance();

    // Centres on the remembered view's bounds (0, 0 without one).
    void LayoutSubviews() override;
    int GetStyle() const { return m_Style; }
    bool IsAnimating() const { return m_Animating; }
    float GetCenterX() const { return m_CenterX; }
    float GetCenterY() const { return m_CenterY; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }

private:
    int m_Style;
    Platform::View* m_Parent;
    bool m_Animating = false;
    float m_CenterX = 0.0f, m_CenterY = 0.0f;
};

// Nothing when one is shown or the style is negative.
void ShowActivityIndicator(Platform::View* view, int style);
// With the player setting's style.
void ShowActivityIndicatorFromSettings(Platform::View* view);
void HideActivityIndicator();
