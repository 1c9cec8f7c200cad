/*
 * Creates the windows and sizers of two parameter dialogs, one with the form directly in the
 * dialog and one with the form in a scrolled window. Two helpers make the button row and the panel
 * alike for both. Each constructor builds from the inside out, fits the dialog to the still empty
 * form and binds OK last; the destructor unbinds it while the button still exists. Values and
 * parameters are set later by the derived class.
 */
#include "widgets/ZavokParamsDlgBase.h"

#include "widgets/ZavokParamsPanel.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{
namespace
{

// Returns the sizer and hands the two buttons back through the reference arguments. Empty labels
// make wxWidgets use the stock text for the ids.
wxStdDialogButtonSizer* makeButtons(wxWindow* parent, wxButton*& ok, wxButton*& cancel)
{
    auto* buttons = new wxStdDialogButtonSizer();
    ok = new wxButton(parent, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                      wxDefaultValidator, "button");
    cancel = new wxButton(parent, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          0, wxDefaultValidator, "button");
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    // Puts the added buttons in the platform's usual order, so it has to follow both AddButton
    // calls.
    buttons->Realize();
    return buttons;
}

ZavokParamsPanel* makePanel(wxWindow* parent)
{
    // Flags 15 is 1 + 2 + 4 + 8 and turns on all four switches the panel reads from it. A later
    // setStyle replaces these style values, but the tree and the centring spacers are settled in
    // the panel's constructor.
    return new ZavokParamsPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL, 15, 0, 0, 5, 5, "ZavokParamsPanel",
                                ControlsStyle());
}

} // namespace

ZavokParamsDlgBase::ZavokParamsDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);
    paramsPanel = makePanel(this);
    // Proportion 0: the form keeps its own height, and the dialog is refitted when that changes.
    mainSizer->Add(paramsPanel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    mainSizer->Add(0, 10, 0, 0, 0);
    buttonSizer = makeButtons(this, buttonSizerOK, buttonSizerCancel);
    mainSizer->Add(buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    mainSizer->Add(0, 10, 0, 0, 0);
    SetSizer(mainSizer);
    Layout();
    mainSizer->Fit(this);
    Centre(wxBOTH);
    // onOk is virtual, so the click reaches the override of the derived dialog.
    buttonSizerOK->Bind(wxEVT_BUTTON, &ZavokParamsDlgBase::onOk, this);
}

ZavokParamsDlgBase::~ZavokParamsDlgBase()
{
    buttonSizerOK->Unbind(wxEVT_BUTTON, &ZavokParamsDlgBase::onOk, this);
}

ZavokParamsScrolledDlgBase::ZavokParamsScrolledDlgBase(wxWindow* parent, wxWindowID id,
                                                       const wxString& title,
                                                       const wxPoint& position,
                                                       const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(0, 10, 0, wxEXPAND, 5);
    scrolledWindow = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxHSCROLL | wxVSCROLL, "panel");
    // Five pixels per scroll unit each way. Without a rate the window would not scroll.
    scrolledWindow->SetScrollRate(5, 5);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    // This spacer and the one after the panel share spare height evenly, which keeps a small form
    // in the middle.
    inner->AddStretchSpacer(1);
    paramsPanel = makePanel(scrolledWindow);
    inner->Add(paramsPanel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    inner->AddStretchSpacer(1);
    scrolledWindow->SetSizer(inner);
    scrolledWindow->Layout();
    // Gives the scrolled window the form's size before the outer sizer measures it.
    inner->Fit(scrolledWindow);
    // Proportion 1, unlike the panel in the plain dialog: the scrolled window takes up extra
    // height.
    mainSizer->Add(scrolledWindow, 1, wxEXPAND | wxALL, 5);
    mainSizer->Add(0, 10, 0, 0, 0);
    buttonSizer = makeButtons(this, buttonSizerOK, buttonSizerCancel);
    mainSizer->Add(buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    mainSizer->Add(0, 10, 0, 0, 0);
    SetSizer(mainSizer);
    Layout();
    mainSizer->Fit(this);
    Centre(wxBOTH);
    buttonSizerOK->Bind(wxEVT_BUTTON, &ZavokParamsScrolledDlgBase::onOk, this);
}

ZavokParamsScrolledDlgBase::~ZavokParamsScrolledDlgBase()
{
    buttonSizerOK->Unbind(wxEVT_BUTTON, &ZavokParamsScrolledDlgBase::onOk, this);
}

} // namespace ZavokInteractiveWidgets
