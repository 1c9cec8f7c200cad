#pragma once
// Editors of "int", "double" and "float" descriptors: the string layout with a number
// normalised on commit (parsed, clamped to "min"/"max", printed with "format"), an
// optional slider ("control_type" "slider") and an optional unit label ("unit").
// The field shows display units; "min"/"max" are held values, so a typed number is converted
// back to the held unit before it is clamped, and committed text is held in that unit.

#include "widgets/StringDescriptorGUI.h"

class wxSlider;
class wxStaticText;

namespace ZavokInteractiveWidgets
{

class NumericDescriptorGUI : public StringDescriptorGUI
{
public:
    NumericDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                         boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                         bool alignLabelRight = false);

    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    /// Enter: in a window with an OK button the focus moves there and the focus loss
    /// commits; elsewhere the field commits at once.
    void onTextEnter(wxCommandEvent& event);
    /// Commit: normalises the text; when it differs from the text shown, shows it, moves
    /// the slider and notifies.
    void onTextKillFocus(wxFocusEvent& event);
    /// Writes the slider's value (between "min" and "max", in display units) into the
    /// field and notifies.
    void onSliderChanged(wxCommandEvent& event);

    wxSlider* getSlider() const;
    wxStaticText* getUnitLabel() const;

    /// The name a refusal of this field gives in a dialog's message; the descriptor's "name"
    /// when empty.
    void setRefusalName(const std::wstring& name) { refusalName = name; }

protected:
    /// Shows formatted text and the slider position after a setValue.
    void showFormatted(const std::wstring& text, int sliderPosition);
    /// The descriptor's "unit" when a units manager converts it.
    bool displayUnit(std::wstring& unit) const;
    /// A typed text (not the shown one) that is no number of the descriptor's type: the field
    /// shows the held value again, marked as refused, and the result is true.
    bool refuseTyped();
    /// Whether the field holds a number to read; false after a refusal and for a shown text
    /// that is no number, so that the held value stays.
    bool readsNumber();

    wxWeakRef<wxWindow> slider;
    wxWeakRef<wxWindow> unitLabel;
    /// Counts the field's commits by focus loss, so that Enter knows whether moving the
    /// focus to OK committed.
    unsigned focusLosses = 0;
    std::wstring refusalName;
};

class IntDescriptorGUI : public NumericDescriptorGUI
{
public:
    using NumericDescriptorGUI::NumericDescriptorGUI;
    /// Accepts int; anything else becomes "default" as int (0 when absent).
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    /// Reads the field as a decimal integer; a text that is not one keeps the held value.
    void notifyChanged() override;
};

class DoubleDescriptorGUI : public NumericDescriptorGUI
{
public:
    using NumericDescriptorGUI::NumericDescriptorGUI;
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    /// Reads the field and converts it back from the display unit, in double precision.
    void notifyChanged() override;
};

class FloatDescriptorGUI : public NumericDescriptorGUI
{
public:
    using NumericDescriptorGUI::NumericDescriptorGUI;
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void notifyChanged() override;
};

} // namespace ZavokInteractiveWidgets
