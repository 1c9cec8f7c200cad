#pragma once
// Window layout of the image library dialog: a library choice over a thumbnail list, Add /
// Remove, "Copy to other library", OK and Cancel. Layout only; included only by the derived
// dialog and its tests.

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticLine;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class ZavokImageLibraryDlgBase : public wxDialog
{
public:
    ZavokImageLibraryDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxString& title = wxEmptyString,
                             const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxSize(411, 429),
                             long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~ZavokImageLibraryDlgBase() override;

protected:
    wxChoice* m_libraryChoice;
    wxListCtrl* m_imageList;
    wxButton* m_addButton;
    wxButton* m_removeButton;
    wxButton* m_copyButton;
    wxStaticLine* m_staticLine;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void onLibraryChoice(wxCommandEvent& event);
    virtual void onItemSelected(wxListEvent& event);
    virtual void onAddImage(wxCommandEvent& event);
    virtual void onRemoveImages(wxCommandEvent& event);
    virtual void onCopyToLibrary(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
