#pragma once
// What the panel needs of the editor of a nested map (in place, tabbed or in a pop-up):
// its nested panel, its pop-up and its "Edit" button. The nested map editors implement
// it besides ParamDescriptorGUI; the panel finds it with dynamic_cast.

class wxWindow;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanel;
class ZavokParamsWindow;

class NestedMapEditor
{
public:
    virtual ~NestedMapEditor() = default;
    /// The panel that edits the nested map; null while there is none.
    virtual ZavokParamsPanel* getNestedPanel() = 0;
    /// Makes sure the pop-up dialog exists and returns it; null when the editor has none.
    virtual ZavokParamsWindow* openPopup() = 0;
    /// The button that opens the pop-up; null when there is none.
    virtual wxWindow* getEditButton() = 0;
};

} // namespace ZavokInteractiveWidgets
