/*
 * Builds a column of tool buttons from a bit mask and keeps the display of the active tool up to
 * date. The constructor walks one table, creates the buttons whose bits are set and records them
 * in toolButtons and, where they have a keyboard form, in keyboardTools. A single handler on the
 * panel later uses those two collections to mark the clicked tool and to switch the keyboard
 * button. It then passes the event on, so that outside listeners can compare its id with the
 * getters.
 */
#include "widgets/ZavokGraph2DPrimitivesPanel.h"

#include "widgets/LayoutSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{

namespace
{

// One table row describes one button, so a new tool needs a row here, a bit, a member and a
// getter.
struct PrimitiveTool
{
    int bit;
    // Pointer to the panel member that receives the button, which lets one loop fill differently
    // named fields.
    wxBitmapButton* ZavokGraph2DPrimitivesPanel::*member;
    const char* tooltip;
    const char* icon;
    // Counted from 1; the constructor subtracts 1 to index its three row sizers.
    int row;
    bool keyboard;
};

} // namespace

ZavokGraph2DPrimitivesPanel::ZavokGraph2DPrimitivesPanel(wxWindow* parent, wxWindowID id,
                                                         const wxPoint& pos, const wxSize& size,
                                                         int tools, long style,
                                                         const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
    typedef ZavokGraph2DPrimitivesPanel P;
    // Member pointers cannot name private members from a free table, hence the local one.
    const PrimitiveTool table[] = {
        {LINE, &P::lineButton, "Create new line", "Icons/createLine.png", 1, true},
        {LINE_STRIP, &P::lineStripButton, "Create new line strip", "Icons/createLineStrip.png", 1,
         true},
        {RECTANGLE, &P::rectangleButton, "Create new rectange", "Icons/createRectangle.png", 1,
         true},
        {ARCHES, &P::archesButton, "Create new arches", "Icons/createArch.png", 1, true},
        {LAYERS, &P::layersButton, "Create new layers", "Icons/createLayers.png", 1, false},
        {CUT_LINE, &P::cutLineButton, "Cut line", "Icons/cutLine.png", 2, false},
        {REMOVE_LINE, &P::removeLineButton, "Remove line", "Icons/removeLine.png", 2, false},
        {MOVE, &P::moveButton, "Move lines and vertices", "Icons/moveLine.png", 2, true},
        {DUPLICATE, &P::duplicateButton, "Duplicate selected lines and vertices",
         "Icons/duplicateLines.png", 2, false},
        {CREATE_CLOSED_PATH, &P::createClosedPathButton, "Create closed path",
         "Icons/createClosedPath.png", 3, false},
        {REMOVE_CLOSED_PATH, &P::removeClosedPathButton, "Remove closed path",
         "Icons/removeClosedPath.png", 3, false},
    };

    // A row sizer is made only when its first button turns up, so unused rows add nothing to the
    // layout.
    wxBoxSizer* rows[3] = {nullptr, nullptr, nullptr};
    for (const PrimitiveTool& tool : table)
    {
        // The default mask 0x9FF is 0x800 + 0x1FF: the nine tools from LINE to DUPLICATE, five in
        // row 1 and four in row 2, plus the keyboard. The closed-path bits 0x200 and 0x400 are
        // off, so row 3 stays null.
        if (!(tools & tool.bit))
            continue;
        wxBitmapButton* button = layout::makeBitmapButton(this, tool.icon, layout::toolIconSize(),
                                                          wxGetTranslation(tool.tooltip));
        button->SetName("button");
        // A tool whose bit is off leaves its member null, which idOf later reports as -2.
        this->*tool.member = button;
        toolButtons.push_back(button);
        if (tool.keyboard)
            keyboardTools.insert(button);
        // A reference to the array element, so that the new sizer is stored in rows and found
        // again by the next tool of that row.
        wxBoxSizer*& row = rows[tool.row - 1];
        if (!row)
            row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(button, 0, wxALL, 5);
    }
    // The keyboard button only makes sense beside a tool that has a keyboard form.
    if ((tools & KEYBOARD) && !keyboardTools.empty())
    {
        // Kept out of toolButtons, so a click on it never changes the highlighted tool. With a
        // mask of 0x810, only LAYERS is built, keyboardTools stays empty and this button is not
        // created.
        keyboardButton = layout::makeBitmapButton(this, "Icons/graph2DPrimitivesPanelKeyboard.png",
                                                  layout::toolIconSize(), _("Use keyboard"));
        keyboardButton->SetName("button");
    }

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    for (wxBoxSizer* row : rows)
        if (row)
            mainSizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    if (keyboardButton)
        mainSizer->Add(keyboardButton, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    SetSizer(mainSizer);
    Layout();
    // Resizes the panel to what the buttons need, whatever size was passed in.
    mainSizer->Fit(this);

    // Button events travel up from child to parent, so one binding without an id covers all the
    // buttons.
    Bind(wxEVT_BUTTON, &ZavokGraph2DPrimitivesPanel::onToolButton, this);
}

ZavokGraph2DPrimitivesPanel::~ZavokGraph2DPrimitivesPanel()
{
    Unbind(wxEVT_BUTTON, &ZavokGraph2DPrimitivesPanel::onToolButton, this);
}

int ZavokGraph2DPrimitivesPanel::idOf(const wxBitmapButton* button)
{
    // -1 would not do for a missing button, because it is wxID_ANY and matches every id when used
    // in a binding.
    return button ? button->GetId() : -2;
}

int ZavokGraph2DPrimitivesPanel::getLineId() const
{
    return idOf(lineButton);
}

int ZavokGraph2DPrimitivesPanel::getLineStripId() const
{
    return idOf(lineStripButton);
}

int ZavokGraph2DPrimitivesPanel::getRectangleId() const
{
    return idOf(rectangleButton);
}

int ZavokGraph2DPrimitivesPanel::getArchesId() const
{
    return idOf(archesButton);
}

int ZavokGraph2DPrimitivesPanel::getLayersId() const
{
    return idOf(layersButton);
}

int ZavokGraph2DPrimitivesPanel::getCutLineId() const
{
    return idOf(cutLineButton);
}

int ZavokGraph2DPrimitivesPanel::getRemoveLineId() const
{
    return idOf(removeLineButton);
}

int ZavokGraph2DPrimitivesPanel::getMoveId() const
{
    return idOf(moveButton);
}

int ZavokGraph2DPrimitivesPanel::getDuplicateId() const
{
    return idOf(duplicateButton);
}

int ZavokGraph2DPrimitivesPanel::getCreateClosedPathId() const
{
    return idOf(createClosedPathButton);
}

int ZavokGraph2DPrimitivesPanel::getRemoveClosedPathId() const
{
    return idOf(removeClosedPathButton);
}

int ZavokGraph2DPrimitivesPanel::getKeyboardId() const
{
    return idOf(keyboardButton);
}

const wxColour& ZavokGraph2DPrimitivesPanel::activeColour()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const wxColour colour(150, 150, 255, 255);
    return colour;
}

void ZavokGraph2DPrimitivesPanel::highlightButton(bool on, wxWindow* button)
{
    if (!button)
        return;
    // wxNullColour drops the custom colour and brings back the default. The active button is
    // disabled, so it cannot be clicked again until another tool is chosen or resetTools runs.
    button->SetBackgroundColour(on ? activeColour() : wxNullColour);
    button->Enable(!on);
}

void ZavokGraph2DPrimitivesPanel::resetTools()
{
    for (wxBitmapButton* button : toolButtons)
        highlightButton(false, button);
    if (keyboardButton)
        keyboardButton->Enable(false);
}

void ZavokGraph2DPrimitivesPanel::onToolButton(wxCommandEvent& event)
{
    auto* clicked = dynamic_cast<wxBitmapButton*>(event.GetEventObject());
    // The keyboard button is a wxBitmapButton too, so the cast alone is not enough; only members
    // of toolButtons count as tools.
    if (clicked && std::find(toolButtons.begin(), toolButtons.end(), clicked) != toolButtons.end())
    {
        for (wxBitmapButton* button : toolButtons)
            if (button != clicked)
                highlightButton(false, button);
        highlightButton(true, clicked);
        // For example, choosing MOVE enables the keyboard button and choosing CUT_LINE disables
        // it.
        if (keyboardButton)
            keyboardButton->Enable(keyboardTools.count(clicked) != 0);
    }
    // Without this the event would end here and listeners further up would never learn which tool
    // was chosen.
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
