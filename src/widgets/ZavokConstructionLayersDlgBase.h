#pragma once
// Window layout of the "Construction Layers" dialog: a picture of the quantities, the fields
// N, L and α, an empty grid for the per-layer rows and OK / Cancel. Layout only; included only
// by the derived dialog and its tests.

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxGridBagSizer;
class wxPanel;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionLayersDlgBase : public wxDialog
{
public:
    ZavokConstructionLayersDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position = wxDefaultPosition,
                                   const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN);
    ~ZavokConstructionLayersDlgBase() override;

protected:
    wxBoxSizer* m_mainSizer;
    wxStaticBitmap* m_layoutBitmap;
    wxStaticLine* m_separatorLine;
    wxStaticText* m_layerCountLabel;
    wxTextCtrl* m_layerCountText;
    wxStaticText* m_lengthLabel;
    wxTextCtrl* m_lengthText;
    wxStaticText* m_lengthUnitLabel;
    wxStaticText* m_angleLabel;
    wxTextCtrl* m_angleText;
    wxStaticText* m_angleUnitLabel;
    wxPanel* m_layersPanel;
    wxGridBagSizer* m_layersGrid;
    wxStdDialogButtonSizer* m_buttonSizer;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnLayerCountKillFocus(wxFocusEvent& event);
    virtual void OnLayerCountEnter(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
