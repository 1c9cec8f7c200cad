#pragma once
// What the panel needs of the editor of a nested map (in place, tabbed or in a pop-up):
// its nested panel, its pop-up and its "Edit" button. The nested map editors implement
// it besides ParamDescriptorGUI; the panel finds it with dynamic_cast.

#include <string>

class wxSize;
class wxWindow;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanel;
class ZavokParamsWindow;
struct ControlsStyle;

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
    /// The pop-up while its dialog is open (shown modally); null otherwise.
    virtual ZavokParamsWindow* getOpenPopup() { return nullptr; }
    /// How the editor was laid out: "in_place", "tabbed" or "popup", also when the descriptor
    /// names no style and the panel's own one applies; empty when unknown.
    virtual std::string layoutStyle() const { return std::string(); }
};

/// The parameter panel `window` lies in (itself included); null when there is none.
ZavokParamsPanel* owningPanel(wxWindow* window);

/// A panel for a nested map in `parent`, with the owner's flags (all when there is no owner),
/// the style, the parent's colour when one was set on purpose, and the context text.
ZavokParamsPanel* newNestedPanel(wxWindow* parent, ZavokParamsPanel* owner, const wxSize& size,
                                 const ControlsStyle& style, const std::wstring& contextText);

} // namespace ZavokInteractiveWidgets
