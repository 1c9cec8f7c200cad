/*
 * Builds the windows of two dialogs in code and routes their button clicks to virtual methods.
 * Each constructor creates the controls, arranges them in sizers and connects the events last;
 * each destructor disconnects them. The curve dialog keeps the size it is given and lets its
 * editor panel stretch, while the import options dialog shrinks to fit its contents. What a click
 * does is left to derived classes, which override the On...Click methods and reach the controls
 * through protected members.
 */
#include "widgets/CurveEditorBaseDlg.h"

#include "widgets/CurveEditorMainPanel.h"
#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

// Stacks three parts from top to bottom: the editor row, the label beneath it, and the row of
// buttons. Just the editor row has a proportion of 1, so extra height goes to it.
CurveEditorBaseDlg::CurveEditorBaseDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    // Default sizes for both arguments mean that no minimum or maximum is imposed.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);
    // The dash is a placeholder until other code sets a text. Wrap(-1) turns off line wrapping.
    m_unitLabel = new wxStaticText(this, wxID_ANY, "-", wxDefaultPosition, wxDefaultSize, 0);
    m_unitLabel->Wrap(-1);
    editorRow->Add(m_unitLabel, 0, wxALIGN_CENTER | wxALL, 5);
    m_curvePanel = new CurveEditorMainPanel(this);
    // Proportion 1 gives the panel the width that the unit label leaves over.
    editorRow->Add(m_curvePanel, 1, wxEXPAND | wxALL, 5);
    top->Add(editorRow, 1, wxEXPAND, 5);

    m_bottomLabel = new wxStaticText(this, wxID_ANY, "-", wxDefaultPosition, wxDefaultSize, 0);
    m_bottomLabel->Wrap(-1);
    top->Add(m_bottomLabel, 0, wxALIGN_CENTER | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_importFromZoneButton = new wxButton(this, wxID_ANY, _("Import from climatic zone"),
                                          wxDefaultPosition, wxDefaultSize, 0);
    m_importFromZoneButton->SetToolTip(_("Import curve from climatic zone"));
    buttonRow->Add(m_importFromZoneButton, 0, wxALL, 5);
    m_importFromFileButton =
        new wxButton(this, wxID_ANY, _("Import from file"), wxDefaultPosition, wxDefaultSize, 0);
    m_importFromFileButton->SetToolTip(_("Import curve from file"));
    buttonRow->Add(m_importFromFileButton, 0, wxALL, 5);
    // A stretchable spacer: it takes the free width and so keeps the import buttons at the left
    // and OK and Cancel at the right.
    buttonRow->Add(0, 0, 1, wxEXPAND, 5);
    // The call also supplies the two button pointers, which are not assigned anywhere else in this
    // class.
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    buttonRow->Add(m_dialogButtons, 0, wxEXPAND, 5);
    top->Add(buttonRow, 0, wxEXPAND, 5);

    // Not fitted: the dialog keeps its size and the editor row takes what it gains.
    SetSizer(top);
    Layout();
    Centre(wxBOTH);
    // Must come after the buttons have been created, as their pointers are used to connect the
    // handlers.
    connectEvents(true);
}

CurveEditorBaseDlg::~CurveEditorBaseDlg()
{
    // The child buttons still exist at this point; the wx base class destroys them after this body
    // has run.
    connectEvents(false);
}

void CurveEditorBaseDlg::connectEvents(bool bind)
{
    // The handlers are private forwarders to virtual methods, so an override is reached without
    // connecting anything anew. Connecting and disconnecting share this list, which keeps the two
    // in step.
    layout::connect(bind, m_importFromZoneButton, wxEVT_BUTTON, &CurveEditorBaseDlg::onZone, this);
    layout::connect(bind, m_importFromFileButton, wxEVT_BUTTON, &CurveEditorBaseDlg::onFile, this);
}

// Places the options in a grid: the heading in row 0, the four formats in rows 1 to 4 and the
// start row in row 6. Row 5 holds no item and separates the two parts.
CurveEditorImportFromFileDlgBase::CurveEditorImportFromFileDlgBase(wxWindow* parent, wxWindowID id,
                                                                   const wxString& title,
                                                                   const wxPoint& pos,
                                                                   const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(0, 10, 0, wxEXPAND, 5);
    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    m_formatLabel = new wxStaticText(this, wxID_ANY, _("File format:"));
    m_formatLabel->Wrap(-1);
    grid->Add(m_formatLabel, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALL, 5);
    // Shared by the four format rows so that they line up and are spaced alike.
    const int radioFlags = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM;
    // One group: GTK keeps one button of a group on, so the first starts chosen.
    m_hourlyRadio = new wxRadioButton(this, wxID_ANY, _("One column and time step is one hour"),
                                      wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    grid->Add(m_hourlyRadio, wxGBPosition(1, 0), wxGBSpan(1, 2), radioFlags, 3);
    m_dailyRadio = new wxRadioButton(this, wxID_ANY, _("One column and time step is one day"));
    grid->Add(m_dailyRadio, wxGBPosition(2, 0), wxGBSpan(1, 2), radioFlags, 3);
    m_monthlyRadio = new wxRadioButton(this, wxID_ANY, _("One column and time step is one month"));
    grid->Add(m_monthlyRadio, wxGBPosition(3, 0), wxGBSpan(1, 2), radioFlags, 3);
    // Spans columns 0 and 1, leaving column 2 for the unit's number and column 3 for the word
    // "seconds", so that row 4 reads as one sentence.
    m_timeValueRadio = new wxRadioButton(
        this, wxID_ANY, _("First column is time, second column is value. Time unit:"));
    grid->Add(m_timeValueRadio, wxGBPosition(4, 0), wxGBSpan(1, 2), radioFlags, 3);
    // Sets the hourly format as the starting choice explicitly. The later buttons join the group
    // opened by wxRB_GROUP, so choosing one of them clears it.
    m_hourlyRadio->SetValue(true);
    // Starts at 1, so a time column counts in seconds unless the user enters another factor.
    m_timeUnitText =
        new wxTextCtrl(this, wxID_ANY, _("1"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    grid->Add(m_timeUnitText, wxGBPosition(4, 2), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL, 5);
    m_timeUnitLabel = new wxStaticText(this, wxID_ANY, _("seconds"));
    m_timeUnitLabel->Wrap(-1);
    grid->Add(m_timeUnitLabel, wxGBPosition(4, 3), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxLEFT,
              2);
    m_startRowLabel = new wxStaticText(this, wxID_ANY, _("Data starts from row:"));
    m_startRowLabel->Wrap(-1);
    grid->Add(m_startRowLabel, wxGBPosition(6, 0), wxGBSpan(1, 1),
              wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 3);
    // Starts at 1, which fits data without heading lines.
    m_startRowText =
        new wxTextCtrl(this, wxID_ANY, _("1"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    grid->Add(m_startRowText, wxGBPosition(6, 1), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL, 5);

    top->Add(grid, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 0, 1, wxEXPAND, 5);
    top->Add(0, 20, 0, wxEXPAND, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    SetSizer(top);
    Layout();
    // Fit shrinks or grows the dialog to the minimum size of its contents, and has to come before
    // Centre, which positions it by its final size.
    top->Fit(this);
    Centre(wxBOTH);
    // Relies on m_okButton, so it has to follow makeDialogButtons.
    connectEvents(true);
}

CurveEditorImportFromFileDlgBase::~CurveEditorImportFromFileDlgBase()
{
    // Undone here while the OK button still exists as a child window.
    connectEvents(false);
}

void CurveEditorImportFromFileDlgBase::connectEvents(bool bind)
{
    // OK is the one button handled here; Cancel gets no handler from this class.
    layout::connect(bind, m_okButton, wxEVT_BUTTON, &CurveEditorImportFromFileDlgBase::onOK, this);
}

} // namespace ZavokInteractiveWidgets
