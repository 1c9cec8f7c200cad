#pragma once
// What a person would see in a screenshot, checked by the window tests: the picture is not
// blank, and the key controls of a window are shown inside it at their sizes.

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <set>

namespace termivo_test
{

/// The distinct colours of `image`, counted up to `limit`.
inline int distinctColours(const wxImage& image, int limit = 256)
{
    if (!image.IsOk())
        return 0;
    std::set<unsigned long> seen;
    const unsigned char* p = image.GetData();
    const long n = long(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < n && int(seen.size()) < limit; ++i, p += 3)
        seen.insert((unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2]);
    return int(seen.size());
}

/// A picture of text and controls: more than a few colours (a blank or single-colour grab has
/// one or two; anti-aliased text alone brings dozens).
inline testing::AssertionResult showsSomething(const wxImage& image)
{
    if (!image.IsOk())
        return testing::AssertionFailure() << "no picture";
    const int colours = distinctColours(image, 64);
    if (colours <= 8)
        return testing::AssertionFailure() << "only " << colours << " colours";
    return testing::AssertionSuccess();
}

/// `control` is shown, has at least its minimum size (and is not empty) and lies wholly inside
/// its top-level window `window` (a frame's tool bar stands outside the client area).
inline testing::AssertionResult liesInside(wxWindow* window, wxWindow* control)
{
    if (!control)
        return testing::AssertionFailure() << "no control";
    const wxString name = control->GetName();
    if (!control->IsShownOnScreen())
        return testing::AssertionFailure() << name << " is not shown";
    const wxRect rect = control->GetScreenRect();
    const wxSize minimum = control->GetEffectiveMinSize();
    if (rect.width <= 0 || rect.height <= 0 || rect.width < minimum.x || rect.height < minimum.y)
        return testing::AssertionFailure()
               << name << " is " << rect.width << " x " << rect.height << ", below its minimum "
               << minimum.x << " x " << minimum.y;
    const wxRect whole = window->GetScreenRect();
    if (!whole.Contains(rect))
        return testing::AssertionFailure()
               << name << " at (" << rect.x << ", " << rect.y << ") " << rect.width << " x "
               << rect.height << " leaves the window at (" << whole.x << ", " << whole.y << ") "
               << whole.width << " x " << whole.height;
    return testing::AssertionSuccess();
}

} // namespace termivo_test
