#pragma once
// The base of every typed editor of one descriptor. A panel drives its editors through
// six virtual operations: getValue, normalizeValue, setValue, getPosition, createControls
// and notifyChanged. The base itself is the editor of types that have no controls: it
// keeps the value it is given, so that the value survives in the form's map.

#include "core/DescriptorList.h"
#include "widgets/ControlsStyle.h"

#include <wx/event.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class wxGridBagSizer;
class wxPoint;
class wxTextCtrl;
class wxWindow;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ParamDescriptorGUI : public wxEvtHandler
{
public:
    /// Called with the descriptor's "bind" after the user changed the value.
    typedef boost::function<void(const std::string& bind)> change_callback_t;

    /// selectorMode: 1 when the descriptor is one of several alternatives sharing its
    /// "bind" (a choice selector then occupies the column after the label), else -1.
    ParamDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                       boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    ~ParamDescriptorGUI() override;

    /// The value being edited, in the editor's own type.
    virtual boost::any& getValue();
    /// Replaces, in place, a value the editor cannot show by "default" in its own type.
    /// The base accepts anything.
    virtual void normalizeValue(boost::any& value);
    /// Shows a normalised copy of `value` and keeps it.
    virtual void setValue(const boost::any& value);
    /// Writes the position of the editor's first window within its parent; the base,
    /// which has none, writes nothing.
    virtual void getPosition(wxPoint& position);
    /// Creates the controls as children of `parent` in `sizer` from (row, column) on and
    /// sets rows and columns. The base creates nothing.
    virtual void createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                const ControlsStyle& style, int row, int column);
    /// Reads the control into the value (typed editors), then calls the change callback.
    virtual void notifyChanged();

    const ParamDescriptor& getDescriptor() const { return descriptor; }
    std::string getBind() const;
    std::string getType() const;
    int getRows() const { return rows; }
    int getColumns() const { return columns; }
    int getSelectorMode() const { return selectorMode; }
    const boost::shared_ptr<ky::UnitsManager>& getUnitsManager() const { return unitsManager; }
    /// Whether a value shown since the last call made a control grow (the panel must then lay
    /// out again); clears the flag.
    bool takeSizeChange()
    {
        const bool changed = sizeChanged;
        sizeChanged = false;
        return changed;
    }

    /// A right- or left-aligned label with the descriptor's "name" at (row, column),
    /// spanning columnSpan (> 0) columns. False, and nothing made, when "name" is empty
    /// or absent. labelOut may be null.
    static bool createLabel(const ParamDescriptor& descriptor, wxWindow* parent,
                            wxGridBagSizer* sizer, const ControlsStyle& style, int row,
                            int column, bool alignRight, bool centre, int columnSpan,
                            wxWindow** labelOut);
    /// An empty text field named "text": single-line and right-aligned below 51 pixels of
    /// height (with useSize, the descriptor's "size"), multi-line from 51 on; read-only
    /// when "read_only" is true. Placed at (row, column) when `place`.
    static wxTextCtrl* createTextCtrl(const ParamDescriptor& descriptor, wxWindow* parent,
                                      wxGridBagSizer* sizer, const ControlsStyle& style,
                                      int row, int column, bool useSize, bool withTooltip,
                                      bool place);

protected:
    parameter_map_t descriptor;
    change_callback_t changeCallback;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    int rows = 0;
    int columns = 0;
    int selectorMode;
    boost::any value;
    bool sizeChanged = false;
};

typedef boost::shared_ptr<ParamDescriptorGUI> ParamDescriptorGUIPtr;

/// The editor for the descriptor's "type"; empty for "irregular_spectrum", a plain
/// ParamDescriptorGUI for types without an editor.
ParamDescriptorGUIPtr createDescriptorGUI(const ParamDescriptor& descriptor,
                                          ParamDescriptorGUI::change_callback_t changeCallback,
                                          boost::shared_ptr<ky::UnitsManager> unitsManager,
                                          int selectorMode, const std::wstring& contextText);

/// The nested descriptor list of a descriptor: the ParameterVector it holds itself, or
/// `storage` filled from a held list of maps (left as it was when there is none).
const ParameterVector& getSubDescriptorVector(const ParamDescriptor& descriptor,
                                              ParameterVector& storage);

/// Reads a descriptor text that may be held narrow or wide; empty when absent.
std::wstring descriptorText(const ParamDescriptor& descriptor, const char* key);

} // namespace ZavokInteractiveWidgets
