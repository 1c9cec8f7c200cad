#pragma once
// Editor of a "string" descriptor: a label and a text field. The value changes only when
// the user commits the text (Enter or leaving the field) and the committed text differs
// from the text shown last.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/textctrl.h>
#include <wx/weakref.h>

class wxFocusEvent;

namespace ZavokInteractiveWidgets
{

class StringDescriptorGUI : public ParamDescriptorGUI
{
public:
    /// alignLabelRight: the label text is right-aligned (vector components).
    StringDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                        boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                        bool alignLabelRight = false);

    /// Accepts std::wstring and std::string; anything else becomes "default" as wide text.
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;
    /// Reads the field as std::wstring, then notifies.
    void notifyChanged() override;

    /// Commit of the field: normalises the text and notifies when it changed.
    void onTextEnter(wxCommandEvent& event);
    void onTextKillFocus(wxFocusEvent& event);

    wxTextCtrl* getTextCtrl() const { return textCtrl; }
    wxWindow* getLabel() const { return label; }
    /// The text last shown, whole (a read-only field may show it shortened).
    const std::wstring& getShownText() const { return shownText; }

protected:
    /// Label and text field of the string layout; sets rows and columns.
    void createTextLayout(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                          int row, int column);
    /// Writes the field without a change event and remembers the text as shown.
    void showText(const std::wstring& text);
    /// The same for a read-only field: grown to the text up to a limit, a longer text
    /// shortened to the field's width with the whole text as its tool tip.
    void showReadOnlyText(const std::wstring& text);
    /// Shortens the read-only text again for the field's present width.
    void fitReadOnlyText();
    /// The field's width that shows `text` whole.
    int fieldWidthFor(const std::wstring& text) const;

    wxWeakRef<wxTextCtrl> textCtrl;
    wxWeakRef<wxWindow> label;
    std::wstring shownText;
    /// The field's width beyond its text: the toolkit's frame and padding.
    int textFrame = 0;
    bool alignLabelRight;
};

} // namespace ZavokInteractiveWidgets
