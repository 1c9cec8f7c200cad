#pragma once
// What the view tags need of the views manager: saving and re-applying the current view,
// the plain background of pictures, the dynamic step, and the saved views.

#include <string>
#include <vector>

namespace Termivo
{

class ReportViews
{
public:
    virtual ~ReportViews() = default;

    /// Captures the current view on a stack.
    virtual void pushView() = 0;
    /// Re-applies the last pushed view and drops it; nothing when the stack is empty.
    virtual void popView(bool immediate, bool keepLayout) = 0;
    /// Saves the rendering settings, then white background without grid and axis.
    virtual void setPlainBackground() = 0;
    /// Puts back the settings saved by setPlainBackground.
    virtual void restoreRenderingSettings() = 0;
    /// Selects that step of dynamic results when it exists (negative counts as 0).
    virtual void setDynamicStep(int step) = 0;
    /// Applies the saved view at `index`; nothing when out of range.
    virtual void applyViewAt(int index, bool immediate, bool keepLayout) = 0;
    /// The names of the project's saved views, in order.
    virtual std::vector<std::wstring> getViewNames() const = 0;
};

} // namespace Termivo
