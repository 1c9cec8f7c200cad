#pragma once
// The About dialog: the product picture and version, the maker's notice, credit, logo and
// link and, for a build handed out by a distributor (brand 1 or 2), the distributor's logo and
// link. The base is the layout; the derived dialog fills it.

#include <wx/dialog.h>

#include <string>

class wxBoxSizer;
class wxButton;
class wxHyperlinkCtrl;
class wxMenuBar;
class wxStaticBitmap;
class wxStaticText;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class ZavokAboutDlgBase : public wxDialog
{
public:
    ZavokAboutDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                      const wxString& title = wxEmptyString,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~ZavokAboutDlgBase() override;

protected:
    wxBoxSizer* mainSizer;
    wxStaticBitmap* productBitmap;
    wxStaticText* versionText;
    wxStaticText* legalNoticeText;
    wxStaticText* developerText;
    wxStaticBitmap* makerLogo;
    wxHyperlinkCtrl* makerLink;
    wxStaticText* distributedByText;
    wxBoxSizer* distributorSizer;
    wxHyperlinkCtrl* brelmorLink;
    wxHyperlinkCtrl* ostrelnetLink;
    wxStdDialogButtonSizer* buttonSizer;
    wxButton* okButton;
};

class ZavokAboutDlg : public ZavokAboutDlgBase
{
public:
    ZavokAboutDlg(wxWindow* parent, const std::wstring& productName, int brand,
                  const std::wstring& version, const std::wstring& picturePath);
};

/// product + " " + translated "version" + " " + version.
wxString aboutVersionLine(const std::wstring& productName, const std::wstring& version);

/// Appends the translated "About <product>..." to the last menu of `menuBar`; the item's id,
/// or wxID_NONE when there is no menu bar or no menu.
int appendAboutMenuItem(wxMenuBar* menuBar, const std::wstring& productName);

} // namespace ZavokInteractiveWidgets
