/*
 * Declares two dialog bases that own the layout and leave the behaviour to subclasses. A click
 * travels from the button to a private forwarder and from there to a protected virtual method,
 * whose default skips the event. Subclasses read and fill the controls through the protected
 * pointers, which are valid once the base constructor has finished.
 */
#pragma once
// Layout of the boundary-curve editor dialog (the key editor panel between a unit label and a
// time-unit label, import buttons, OK / Cancel) and of the CSV import options dialog.

#include <wx/dialog.h>

class wxButton;
class wxRadioButton;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class CurveEditorMainPanel;

// Base of the curve editor dialog, resizable by default so that the editor panel can grow.
class CurveEditorBaseDlg : public wxDialog
{
public:
    CurveEditorBaseDlg(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxString& title = wxEmptyString,
                       const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(742, 460),
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~CurveEditorBaseDlg() override;

protected:
    // The dialog owns these controls as child windows and destroys them itself, so a subclass must
    // not delete them.
    wxStaticText* m_unitLabel;
    CurveEditorMainPanel* m_curvePanel;
    wxStaticText* m_bottomLabel;
    wxButton* m_importFromZoneButton;
    wxButton* m_importFromFileButton;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    // Skipping lets wx go on looking for other handlers of the click; an override that does not
    // skip ends the search.
    virtual void OnImportFromZoneButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImportFromFileButtonClick(wxCommandEvent& event) { event.Skip(); }

private:
    // True connects both import buttons, false disconnects them; called once each way, by the
    // constructor and the destructor.
    void connectEvents(bool bind);
    void onZone(wxCommandEvent& e) { OnImportFromZoneButtonClick(e); }
    void onFile(wxCommandEvent& e) { OnImportFromFileButtonClick(e); }
};

class CurveEditorImportFromFileDlgBase : public wxDialog
{
public:
    CurveEditorImportFromFileDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                     const wxString& title = wxEmptyString,
                                     const wxPoint& pos = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize,
                                     long style = wxDEFAULT_DIALOG_STYLE);
    ~CurveEditorImportFromFileDlgBase() override;

protected:
    wxStaticText* m_formatLabel;
    // The four format buttons form one group, so at most one of them is on.
    wxRadioButton* m_hourlyRadio;
    wxRadioButton* m_dailyRadio;
    wxRadioButton* m_monthlyRadio;
    wxRadioButton* m_timeValueRadio;
    wxTextCtrl* m_timeUnitText;
    wxStaticText* m_timeUnitLabel;
    wxStaticText* m_startRowLabel;
    wxTextCtrl* m_startRowText;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    // The default passes the click on to wxDialog's own handling. An override can hold it back by
    // not skipping, for instance when an entered number is not usable.
    virtual void OnOKButtonClick(wxCommandEvent& event) { event.Skip(); }

private:
    void connectEvents(bool bind);
    void onOK(wxCommandEvent& e) { OnOKButtonClick(e); }
};

} // namespace ZavokInteractiveWidgets
