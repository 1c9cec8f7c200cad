/*
 * Builds the About dialog in two stages and adds its menu item. The base constructor creates every
 * control, including hidden distributor parts, in top-to-bottom order; the derived constructor
 * then fills in the title, version and pictures, shows the parts for the given brand and fits the
 * dialog again. Controls are children of the dialog, which destroys them with itself.
 */
#include "app/ZavokAboutDlg.h"

#include "widgets/IconLoader.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace ZavokInteractiveWidgets
{

namespace
{

// The text is both the lookup key and the fallback: wxGetTranslation returns it unchanged when no
// catalogue has it. Decoding it as UTF-8 keeps characters beyond ASCII independent of the system's
// encoding.
wxString translated(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}

// Picture sizes of the dialog's SVG pictures.
const wxSize kProductPictureSize(320, 110);
const wxSize kLogoSize(180, 48);

wxStaticBitmap* picture(wxWindow* parent, const wxString& path, const wxSize& size)
{
    return new wxStaticBitmap(parent, wxID_ANY, loadIconBundle(path, size), wxDefaultPosition,
                              wxDefaultSize, 0, "staticBitmap");
}

wxStaticText* text(wxWindow* parent, const wxString& label)
{
    auto* t = new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                               "staticText");
    // A width of -1 turns wrapping off, so a long line widens the dialog instead of breaking.
    t->Wrap(-1);
    return t;
}

const int kCentred = wxALL | wxALIGN_CENTER_HORIZONTAL;

} // namespace

ZavokAboutDlgBase::ZavokAboutDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    productBitmap = picture(this, "Icons/aboutIcon.png", kProductPictureSize);
    mainSizer->Add(productBitmap, 0, kCentred, 5);
    versionText = text(this, wxEmptyString);
    mainSizer->Add(versionText, 0, kCentred, 5);
    legalNoticeText =
        text(this, translated("Copyright \xC2\xA9 2026 Zavok Interactive. All rights reserved."));
    mainSizer->Add(legalNoticeText, 0, kCentred, 5);
    developerText = text(this, translated("Developed by Zavok Interactive"));
    mainSizer->Add(developerText, 0, kCentred, 5);
    makerLogo = picture(this, "Icons/zavokinteractive.png", kLogoSize);
    mainSizer->Add(makerLogo, 0, kCentred, 5);
    makerLink = new wxHyperlinkCtrl(this, wxID_ANY, translated("zavokinteractive.invalid"),
                                    "https://zavokinteractive.invalid/", wxDefaultPosition,
                                    wxDefaultSize, wxHL_DEFAULT_STYLE, "hyperlink");
    mainSizer->Add(makerLink, 0, kCentred, 5);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    distributedByText = text(this, translated("Distributed by:"));
    // Sizers give hidden windows no room, so a build without a distributor shows no gap for this
    // caption or the links below.
    distributedByText->Hide();
    mainSizer->Add(distributedByText, 0, kCentred, 5);
    // An empty placeholder that fixes where the distributor's logo goes, between the caption and
    // the links, although the logo is created only later by the derived class.
    distributorSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(distributorSizer, 0, wxEXPAND | wxALL, 5);
    // Both distributor links carry a scheme, so the browser is asked for a web page.
    brelmorLink = new wxHyperlinkCtrl(this, wxID_ANY, translated("www.brelmor.invalid"),
                                      "https://www.brelmor.invalid/", wxDefaultPosition,
                                      wxDefaultSize, wxHL_DEFAULT_STYLE, "hyperlink");
    brelmorLink->Hide();
    mainSizer->Add(brelmorLink, 0, kCentred, 5);
    ostrelnetLink = new wxHyperlinkCtrl(this, wxID_ANY, translated("www.ostrelnet.invalid"),
                                        "https://www.ostrelnet.invalid/", wxDefaultPosition,
                                        wxDefaultSize, wxHL_DEFAULT_STYLE, "hyperlink");
    ostrelnetLink->Hide();
    mainSizer->Add(ostrelnetLink, 0, kCentred, 5);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    buttonSizer = new wxStdDialogButtonSizer();
    // With wxID_OK and an empty label wxWidgets supplies the stock text, and the standard id
    // closes the modal dialog without a handler here.
    okButton = new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    buttonSizer->AddButton(okButton);
    // Realize arranges the buttons added so far in the platform's order, so it must follow
    // AddButton.
    buttonSizer->Realize();
    mainSizer->Add(buttonSizer, 0, kCentred, 5);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    mainSizer->Fit(this);
}

ZavokAboutDlgBase::~ZavokAboutDlgBase() = default;

// For example, "Editor" and "1.2.0" give "Editor version 1.2.0"; only the middle word is
// translated.
wxString aboutVersionLine(const std::wstring& productName, const std::wstring& version)
{
    return wxString(productName) + " " + translated("version") + " " + wxString(version);
}

ZavokAboutDlg::ZavokAboutDlg(wxWindow* parent, const std::wstring& productName, int brand,
                             const std::wstring& version, const std::wstring& picturePath)
    : ZavokAboutDlgBase(parent, wxID_ANY, translated("About"))
{
    // An empty path keeps the default picture set by the base.
    if (!picturePath.empty())
        productBitmap->SetBitmap(loadIconBundle(picturePath, kProductPictureSize));
    // Replaces the translated "About" passed to the base with the bare product name.
    SetTitle(productName);
    versionText->SetLabel(aboutVersionLine(productName, version));
    // Brand 1 and brand 2 each select a logo; any other number gives null, and the distributor
    // parts stay hidden.
    const char* logo = brand == 1   ? "Icons/brelmor.png"
                       : brand == 2 ? "Icons/ostrelnet.png"
                                    : nullptr;
    if (logo)
    {
        distributedByText->Show();
        distributorSizer->Add(picture(this, logo, kLogoSize), 0, kCentred, 5);
        (brand == 1 ? brelmorLink : ostrelnetLink)->Show();
    }
    // The base fitted the dialog before the version text and distributor parts were in place, so
    // it is laid out and fitted again; without this the added rows could be cut off.
    Layout();
    mainSizer->Fit(this);
}

int appendAboutMenuItem(wxMenuBar* menuBar, const std::wstring& productName)
{
    if (!menuBar || menuBar->GetMenuCount() == 0)
        return wxID_NONE;
    // Menus count from 0, so with four menus the item goes into number 3. The check above keeps
    // the index from dropping below 0.
    wxMenu* menu = menuBar->GetMenu(menuBar->GetMenuCount() - 1);
    wxMenuItem* item =
        menu->Append(wxID_ANY, translated("About") + " " + wxString(productName) + "...",
                     wxEmptyString, wxITEM_NORMAL);
    return item->GetId();
}

} // namespace ZavokInteractiveWidgets
