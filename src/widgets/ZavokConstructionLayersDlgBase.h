#pragma once
// Window layout of the construction layers dialog: the picture of the stack, the layer count,
// length and angle fields, a panel for the thickness rows, OK and Cancel. Layout only.

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxPanel;
class wxStaticBitmap;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionLayersDlgBase : public wxDialog
{
public:
    ZavokConstructionLayersDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxString& title = wxEmptyString,
                                   const wxPoint& pos = wxDefaultPosition,
                                   const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE);
    ~ZavokConstructionLayersDlgBase() override;

    wxTextCtrl* getLayerCountCtrl() const { return m_layerCount; }
    wxTextCtrl* getLengthCtrl() const { return m_length; }
    wxTextCtrl* getAngleCtrl() const { return m_angle; }
    wxPanel* getRowsPanel() const { return m_rowsPanel; }

protected:
    virtual void OnLayerCountKillFocus(wxFocusEvent& event) { event.Skip(); }
    virtual void OnLayerCountEnter(wxCommandEvent& event) { event.Skip(); }

    wxBoxSizer* m_mainSizer;
    wxStaticBitmap* m_picture;
    wxTextCtrl* m_layerCount;
    wxTextCtrl* m_length;
    wxTextCtrl* m_angle;
    wxPanel* m_rowsPanel;
    wxFlexGridSizer* m_rowsSizer;
    wxButton* m_ok;
    wxButton* m_cancel;

private:
    void onKillFocusSlot(wxFocusEvent& event) { OnLayerCountKillFocus(event); }
    void onEnterSlot(wxCommandEvent& event) { OnLayerCountEnter(event); }
};

} // namespace ZavokInteractiveWidgets
