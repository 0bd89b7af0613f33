/*
 * Keeps a tree of views through raw pointers that run both ways: a parent lists its children and a
 * child names its parent. Attaching, detaching and destruction update both sides together, while
 * size and scale changes are also copied to the layer.
 */
#include "Platform/Shell/View.h"
#include <algorithm>

namespace Platform
{
View::View(const ViewRect& frame, std::unique_ptr<ViewLayer> layer)
    : m_Layer(layer ? std::move(layer) : std::make_unique<ViewLayer>())
{
    SetBounds(ViewRect { 0.0f, 0.0f, frame.width, frame.height });
}

View::~View()
{
    RemoveFromSuperview();
    for (View* child : m_Subviews)
        child->m_Superview = nullptr;
}

void View::SetBounds(const ViewRect& bounds)
{
    m_Bounds = bounds;
    m_Layer->boundsWidth = bounds.width;
    m_Layer->boundsHeight = bounds.height;
}

void View::SetContentScaleFactor(float scale)
{
    m_ContentScale = scale;
    m_Layer->contentsScale = scale;
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // Detaching first keeps a view in one list at most; adding a present child again moves it to
    // the end.
    view->RemoveFromSuperview();
    m_Subviews.push_back(view);
    view->m_Superview = this;
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& list = m_Superview->m_Subviews;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end())
        return;
    m_Subviews.erase(it);
    m_Subviews.push_back(view);
}
}
