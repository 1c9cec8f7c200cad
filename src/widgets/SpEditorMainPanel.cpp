/*
 * Builds the tool bars around a curve canvas and turns what the user enters there into changes of
 * the curve. MainPanel creates and connects the controls; SpEditorMainPanel holds the editable
 * keys and settings in m_builder and the curve derived from them in m_curve. An edit goes from a
 * control into m_builder, then through rebuild() to m_curve, and the canvas is repainted. In the
 * other direction showKey() and showCurveSettings() fill the controls without raising edit events.
 * Key edits need a canvas from placeCanvas() and a selected key; curve settings can be stored
 * without either.
 */
#include "widgets/SpEditorMainPanel.h"
#include "core/NumberText.h"

#include "heat_conduction_2d/InterpolationCurve.h"
#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"
#include "widgets/RefusedText.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/valnum.h>
#include <wx/valtext.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <cstdio>

namespace ZavokInteractiveWidgets
{

namespace
{

// Shared by the icon bundles and the tool bars that set a bitmap size, so that pictures and
// buttons agree.
const wxSize spEditorIconSize(16, 16);

// The name is a bare file stem: "SpEditorMove" becomes "Icons/SpEditorMove.png".
wxBitmapBundle spEditorIcon(const char* name)
{
    return loadIconBundle(wxString("Icons/") + name + ".png", spEditorIconSize);
}

// The validator keeps the target pointer, so the string must outlive any transfer. It filters
// single characters, not whole numbers: a lone "-" gets through, which is why the text is parsed
// again before use. Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, on which
// the derived panel relies.
wxTextCtrl* spEditorField(wxWindow* parent, const wxString& tip, wxString* target)
{
    auto* text =
        new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1),
                       wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_NUMERIC, target), "text");
    text->SetToolTip(tip);
    return text;
}

wxStaticText* spEditorLabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                            wxST_NO_AUTORESIZE, "staticText");
}

// Rounds to float precision and then to two decimals, for display alone. Two thirds shows as
// "0.67", and 123456789 as "123456792.00", the nearest float.
wxString spEditorNumber(double value)
{
    return wxString::Format("%.2f", static_cast<double>(static_cast<float>(value)));
}

} // namespace

// Lays out two rows, commands with infinity settings above and key fields below, leaving the
// canvas to be inserted between them later.
MainPanel::MainPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    // Created before the bars, which are its siblings, so that it lies beneath them; the sizer
    // takes ownership of the box.
    auto* box = new wxStaticBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                "groupBox");
    m_mainSizer = new wxStaticBoxSizer(box, wxVERTICAL);

    m_commandToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    wxToolBar* tb = m_commandToolBar;
    tb->SetToolBitmapSize(spEditorIconSize);
    tb->SetToolPacking(0);
    // Adjacent radio tools form one group in which one tool is down, and the first starts pressed.
    // Putting another kind of tool between them would split the group, and editMode() could then
    // find two modes pressed.
    tb->AddRadioTool(ID_SPEDITOR_ADD_KEY, wxEmptyString, spEditorIcon("SpEditorAddKey"),
                     wxBitmapBundle(), _("Add key"));
    tb->AddRadioTool(ID_SPEDITOR_DELETE_KEY, wxEmptyString, spEditorIcon("SpEditorDeleteKey"),
                     wxBitmapBundle(), _("Delete key"));
    tb->AddRadioTool(ID_SPEDITOR_MOVE, wxEmptyString, spEditorIcon("SpEditorMove"),
                     wxBitmapBundle(), _("Move"));
    tb->AddRadioTool(ID_SPEDITOR_MOVE_TANGENT, wxEmptyString, spEditorIcon("SpEditorMoveTangent"),
                     wxBitmapBundle(), _("Move tangent"));
    tb->AddTool(ID_SPEDITOR_DELETE_ALL_KEYS, wxEmptyString, spEditorIcon("SpEditorDeleteAllKeys"),
                _("Delete all keys"));
    // A picture used as a divider. The derived constructor disables these numbered tools by id, so
    // a new divider must be added to its lists as well.
    tb->AddTool(1005, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    tb->AddTool(ID_SPEDITOR_ZOOM_IN, wxEmptyString, spEditorIcon("SpEditorZoomIn"), _("Zoom in"));
    tb->AddTool(ID_SPEDITOR_ZOOM_OUT, wxEmptyString, spEditorIcon("SpEditorZoomOut"),
                _("Zoom out"));
    tb->AddTool(ID_SPEDITOR_ZOOM_EXTENTS, wxEmptyString, spEditorIcon("SpEditorZoomExtents"),
                _("Zoom extents"));
    tb->AddTool(1009, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    tb->AddCheckTool(ID_SPEDITOR_WEIGHTED, wxEmptyString, spEditorIcon("SpEditorWeighted"),
                     wxBitmapBundle(), _("Weighted tangents"));
    tb->AddTool(1011, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    // Tools added before this call take effect here; one added later would need another Realize().
    tb->Realize();
    // The bars wrap into rows where the panel is too narrow for them side by side (the curve
    // dialog's 742 pixels): every control stays in reach.
    auto* commandRow = new wxWrapSizer(wxHORIZONTAL);
    commandRow->Add(tb, 0, 0, 0);

    m_infinityToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    tb = m_infinityToolBar;
    tb->SetToolBitmapSize(spEditorIconSize);
    tb->SetToolPacking(0);
    // The order is part of the data: the position is stored directly as the infinity type, so
    // choosing "Cycle" stores 2. The count of 5 passed to both choices must match this array.
    const wxString infinity[] = {_("Constant"), _("Linear"), _("Cycle"), _("Cycle relative"),
                                 _("Oscillate")};
    // Controls placed in a tool bar must be its children, hence tb as the parent and not the
    // panel.
    m_preInfinityLabel = spEditorLabel(tb, _("Pre-infinity:"));
    tb->AddControl(m_preInfinityLabel);
    // Narrow choices: both infinity choices must fit the 742-pixel dialog.
    m_preInfinityChoice = new wxChoice(tb, wxID_ANY, wxDefaultPosition, wxSize(100, -1), 5,
                                       infinity, 0, wxDefaultValidator, "choice");
    m_preInfinityChoice->SetSelection(0);
    m_preInfinityChoice->SetToolTip(_("Pre-infinity type"));
    tb->AddControl(m_preInfinityChoice);
    tb->AddTool(1012, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    m_postInfinityLabel = spEditorLabel(tb, _("Post-infinity:"));
    tb->AddControl(m_postInfinityLabel);
    m_postInfinityChoice = new wxChoice(tb, wxID_ANY, wxDefaultPosition, wxSize(100, -1), 5,
                                        infinity, 0, wxDefaultValidator, "choice");
    m_postInfinityChoice->SetSelection(0);
    m_postInfinityChoice->SetToolTip(_("Post-infinity type"));
    tb->AddControl(m_postInfinityChoice);
    tb->Realize();
    commandRow->Add(tb, 0, 0, 0);
    m_mainSizer->Add(commandRow, 0, wxEXPAND, 0);

    m_keyToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    wxToolBar* kb = m_keyToolBar;
    m_posLabel = spEditorLabel(kb, _("Pos:"));
    kb->AddControl(m_posLabel);
    m_posXText = spEditorField(kb, _("Pos X"), &m_posXString);
    kb->AddControl(m_posXText);
    m_posYText = spEditorField(kb, _("Pos Y"), &m_posYString);
    kb->AddControl(m_posYText);
    kb->AddTool(1013, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    m_inTangentLabel = spEditorLabel(kb, _("In-tangent:"));
    kb->AddControl(m_inTangentLabel);
    m_inAngleText = spEditorField(kb, _("In-angle"), &m_inAngleString);
    kb->AddControl(m_inAngleText);
    m_inWeightText = spEditorField(kb, _("In-weight"), &m_inWeightString);
    kb->AddControl(m_inWeightText);
    // Positions correspond to inTangentTypes(), so the two lists must change together. "Smooth" is
    // position 3 here but type 6.
    const wxString inTypes[] = {_("Fixed"), _("Linear"), _("Flat"), _("Smooth")};
    m_inTangentTypeChoice = new wxChoice(kb, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, inTypes,
                                         0, wxDefaultValidator, "choice");
    m_inTangentTypeChoice->SetSelection(0);
    m_inTangentTypeChoice->SetToolTip(_("In-tangent type"));
    kb->AddControl(m_inTangentTypeChoice);
    kb->AddTool(1014, wxEmptyString, spEditorIcon("SpEditorToolSeparator"), wxEmptyString);
    kb->Realize();
    auto* keyRow = new wxWrapSizer(wxHORIZONTAL);
    keyRow->Add(kb, 0, 0, 0);

    m_outTangentToolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    kb = m_outTangentToolBar;
    kb->SetToolBitmapSize(spEditorIconSize);
    m_outTangentLabel = spEditorLabel(kb, _("Out-tangent:"));
    kb->AddControl(m_outTangentLabel);
    m_outAngleText = spEditorField(kb, _("Out-angle"), &m_outAngleString);
    kb->AddControl(m_outAngleText);
    m_outWeightText = spEditorField(kb, _("Out-weight"), &m_outWeightString);
    kb->AddControl(m_outWeightText);
    // Has "Step" in addition to the in-tangent names, which moves "Smooth" to position 4; the
    // order must match outTangentTypes().
    const wxString outTypes[] = {_("Fixed"), _("Linear"), _("Flat"), _("Step"), _("Smooth")};
    m_outTangentTypeChoice = new wxChoice(kb, wxID_ANY, wxDefaultPosition, wxDefaultSize, 5,
                                          outTypes, 0, wxDefaultValidator, "choice");
    m_outTangentTypeChoice->SetSelection(0);
    m_outTangentTypeChoice->SetToolTip(_("Out-tangent type"));
    kb->AddControl(m_outTangentTypeChoice);
    kb->Realize();
    keyRow->Add(kb, 0, 0, 0);
    m_mainSizer->Add(keyRow, 0, wxEXPAND, 0);

    // The panel owns the sizer from here on, and with it the nested row sizers.
    SetSizer(m_mainSizer);
    Layout();
    // Comes last because connecting dereferences the choices and text fields created above.
    connectEvents(true);
}

MainPanel::~MainPanel()
{
    // The child controls are still alive here, since the base window class destroys them later, so
    // their pointers can be used to unbind.
    connectEvents(false);
}

// One list serves both directions, which keeps construction and destruction in step: a handler
// added here is also removed. The four radio tools are absent because their state is read on
// demand by editMode().
void MainPanel::connectEvents(bool bind)
{
    using layout::connect;
    // Tool events by id on the panel; Unbind names the same ids.
    auto tool = [&](int id, void (MainPanel::*m)(wxCommandEvent&))
    {
        // Tool events travel up from the bar to the panel, so binding on the panel with an id is
        // enough. Unbind finds its entry only with the same event type, method, object and id.
        if (bind)
            Bind(wxEVT_TOOL, m, this, id);
        else
            Unbind(wxEVT_TOOL, m, this, id);
    };
    tool(ID_SPEDITOR_DELETE_ALL_KEYS, &MainPanel::onDeleteAllKeys);
    tool(ID_SPEDITOR_ZOOM_IN, &MainPanel::onZoomIn);
    tool(ID_SPEDITOR_ZOOM_OUT, &MainPanel::onZoomOut);
    tool(ID_SPEDITOR_ZOOM_EXTENTS, &MainPanel::onZoomExtents);
    tool(ID_SPEDITOR_WEIGHTED, &MainPanel::onWeighted);
    connect(bind, m_preInfinityChoice, wxEVT_CHOICE, &MainPanel::onPreInfinity, this);
    connect(bind, m_postInfinityChoice, wxEVT_CHOICE, &MainPanel::onPostInfinity, this);
    // wxEVT_TEXT comes with each change while typing, so the curve follows the digits without
    // waiting for Enter.
    connect(bind, m_posXText, wxEVT_TEXT, &MainPanel::onPosX, this);
    connect(bind, m_posYText, wxEVT_TEXT, &MainPanel::onPosY, this);
    connect(bind, m_inAngleText, wxEVT_TEXT, &MainPanel::onInAngle, this);
    connect(bind, m_inWeightText, wxEVT_TEXT, &MainPanel::onInWeight, this);
    connect(bind, m_inTangentTypeChoice, wxEVT_CHOICE, &MainPanel::onInTangentType, this);
    connect(bind, m_outAngleText, wxEVT_TEXT, &MainPanel::onOutAngle, this);
    connect(bind, m_outWeightText, wxEVT_TEXT, &MainPanel::onOutWeight, this);
    connect(bind, m_outTangentTypeChoice, wxEVT_CHOICE, &MainPanel::onOutTangentType, this);
}

// Maps a position in the in-tangent choice to the type number stored in a key. Type 3 is left out,
// so a key holding it has no matching entry in that choice.
const std::vector<int>& SpEditorMainPanel::inTangentTypes()
{
    static const std::vector<int> types{0, 1, 2, 6};
    return types;
}

// The same mapping for the out-tangent choice, with type 3 included: position 3 gives 3 and
// position 4 gives 6.
const std::vector<int>& SpEditorMainPanel::outTangentTypes()
{
    static const std::vector<int> types{0, 1, 2, 3, 6};
    return types;
}

// The base constructor has already created the bars and fields, so the body can adjust them.
// Builder and curve start as separate new objects that are later changed in place.
SpEditorMainPanel::SpEditorMainPanel(wxWindow* parent)
    : MainPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 400), wxTAB_TRAVERSAL),
      m_builder(std::make_shared<CurveBuilder>()), m_curve(std::make_shared<BuiltCurve>())
{
    // Slots are indexed by edit mode, which is how modeCursor() looks them up.
    m_cursors[CurveEditState::AddKey] = loadCursor("SpEditorAddKey", 1, 1);
    m_cursors[CurveEditState::DeleteKey] = loadCursor("SpEditorDeleteKey", 1, 1);
    m_cursors[CurveEditState::MoveKey] = loadCursor("SpEditorMove", 16, 16);
    m_cursors[CurveEditState::MoveTangent] = loadCursor("SpEditorMoveTangent", 1, 1);
    // Disabled so that the divider pictures cannot be clicked. The ids are split by bar because
    // EnableTool acts on the tools of its own bar.
    for (int id : {1005, 1009, 1011})
        m_commandToolBar->EnableTool(id, false);
    m_infinityToolBar->EnableTool(1012, false);
    for (int id : {1013, 1014})
        m_keyToolBar->EnableTool(id, false);
    // The fields apply each number as it is typed; once the user leaves one (or presses
    // Enter) it shows the key's value again, marked with the reason when the text left was
    // no number, as every numeric field refuses it.
    for (wxTextCtrl* t : {m_posXText, m_posYText, m_inAngleText, m_inWeightText, m_outAngleText,
                          m_outWeightText})
    {
        const auto leave = [this, t]
        {
            // Read before showSelectedKey() replaces the text, since both the check and the mark
            // need what the user left. A read-only or emptied field does not count as refused.
            const wxString typed = t->GetValue();
            double number = 0;
            const bool refused = t->IsEditable() && !typed.empty() &&
                                 !ky::readNumberText(typed.ToStdWstring(), number);
            showSelectedKey();
            // Follows the refill, which would otherwise overwrite what the mark puts into the
            // field.
            if (refused)
                markRefused(t, typed);
        };
        // Skip() lets the native control finish its own focus handling, which it needs in order to
        // behave properly.
        t->Bind(wxEVT_KILL_FOCUS, [leave](wxFocusEvent& e) { e.Skip(); leave(); });
        t->Bind(wxEVT_TEXT_ENTER, [leave](wxCommandEvent& e) { e.Skip(); leave(); });
    }
}

// Refills the fields from a copy of the selected key. Without a canvas or a selection they stay as
// they are, unlike showKey(nullptr), which blanks them.
void SpEditorMainPanel::showSelectedKey()
{
    CurveKey key;
    if (m_canvas && m_canvas->state().selectedKey(key))
        showKey(&key);
}

// Deleted here while the builder, the curve and the bars still exist; members are destroyed before
// the base class gets to its child windows. Without a canvas the delete does nothing.
SpEditorMainPanel::~SpEditorMainPanel()
{
    delete m_canvas;
}

// Hands the canvas to this panel, whose destructor deletes it. Call it once, because the panel
// remembers a single canvas.
void SpEditorMainPanel::placeCanvas(SpEditorGLCanvas* canvas)
{
    m_canvas = canvas;
    // Index 1 is the gap between the command row and the key row. With proportion 1 the canvas
    // takes the spare height, while both rows have proportion 0.
    m_mainSizer->Insert(1, canvas, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    Layout();
}

// Must follow any change to m_builder, or m_curve would still describe the old keys and settings.
// Both objects are passed by reference, so holders of the shared pointers keep the same ones.
void SpEditorMainPanel::rebuild()
{
    rebuildCurve(*m_builder, *m_curve);
}

// The pressed radio tool is the sole record of the mode. Adding keys is the fallback, which agrees
// with the first tool of the group being pressed at the start.
CurveEditState::Mode SpEditorMainPanel::editMode() const
{
    if (m_commandToolBar->GetToolState(ID_SPEDITOR_DELETE_KEY))
        return CurveEditState::DeleteKey;
    if (m_commandToolBar->GetToolState(ID_SPEDITOR_MOVE))
        return CurveEditState::MoveKey;
    if (m_commandToolBar->GetToolState(ID_SPEDITOR_MOVE_TANGENT))
        return CurveEditState::MoveTangent;
    return CurveEditState::AddKey;
}

// Points into m_cursors, so the result is valid as long as the panel lives. Null means that no
// usable cursor was loaded for the mode, and the caller must expect it.
const wxCursor* SpEditorMainPanel::modeCursor(CurveEditState::Mode mode) const
{
    const wxCursor& c = m_cursors[mode];
    return c.IsOk() ? &c : nullptr;
}

void SpEditorMainPanel::setTextQuietly(wxTextCtrl* text, const wxString& value, bool editable)
{
    // ChangeValue raises no wxEVT_TEXT. With SetValue the rounded text would come back as an edit:
    // a key value of 0.3333, shown as "0.33", would be overwritten with 0.33.
    text->ChangeValue(value);
    // Keep the validator's copy in step: showing the dialog hands that copy back to the field,
    // which would otherwise blank the fields of a key selected before the dialog appeared.
    if (wxValidator* validator = text->GetValidator())
        validator->TransferFromWindow();
    text->SetEditable(editable);
}

// Null means no selection: the fields are emptied and locked. Otherwise the key's values are
// converted to display units and the controls unlocked.
void SpEditorMainPanel::showKey(const CurveKey* key)
{
    if (!key)
    {
        for (wxTextCtrl* t : {m_posXText, m_posYText, m_inAngleText, m_inWeightText, m_outAngleText,
                              m_outWeightText})
            setTextQuietly(t, wxEmptyString, false);
        m_inTangentTypeChoice->Enable(false);
        m_outTangentTypeChoice->Enable(false);
        return;
    }
    auto position = [](const std::vector<int>& table, int type)
    {
        // Turns a stored type into a choice position: 6 is found at 4 in the out table. A type
        // missing from the table yields wxNOT_FOUND, which leaves the choice with no entry
        // selected.
        const auto it = std::find(table.begin(), table.end(), type);
        return it == table.end() ? wxNOT_FOUND : static_cast<int>(it - table.begin());
    };
    // With false the conversion goes from key to display units; OnPosX and OnPosY pass true for
    // the way back.
    setTextQuietly(m_posXText, spEditorNumber(convertTime(key->time, false)), true);
    setTextQuietly(m_posYText, spEditorNumber(convertValue(key->value, false)), true);
    // Keys hold angles in radians and the fields show degrees, so about 0.7854 appears as "45.00".
    setTextQuietly(m_inAngleText, spEditorNumber(key->in_angle * 180 / curveEditorPi), true);
    setTextQuietly(m_inWeightText, spEditorNumber(key->in_weight), true);
    m_inTangentTypeChoice->Enable(true);
    m_inTangentTypeChoice->SetSelection(position(inTangentTypes(), key->in_tangent_type));
    setTextQuietly(m_outAngleText, spEditorNumber(key->out_angle * 180 / curveEditorPi), true);
    setTextQuietly(m_outWeightText, spEditorNumber(key->out_weight), true);
    m_outTangentTypeChoice->Enable(true);
    m_outTangentTypeChoice->SetSelection(position(outTangentTypes(), key->out_tangent_type));
}

// Setting a selection or toggling a tool from code raises no command event, so loading these
// values does not start a rebuild.
void SpEditorMainPanel::showCurveSettings()
{
    m_preInfinityChoice->SetSelection(m_builder->pre_infinity);
    m_postInfinityChoice->SetSelection(m_builder->post_infinity);
    m_commandToolBar->ToggleTool(ID_SPEDITOR_WEIGHTED, m_builder->weighted);
}

// Copies the four settings into the existing builder instead of replacing it, so others sharing
// that object see the new curve.
void SpEditorMainPanel::setCurve(const CurveBuilder& builder)
{
    m_builder->keys = builder.keys;
    m_builder->weighted = builder.weighted;
    m_builder->pre_infinity = builder.pre_infinity;
    m_builder->post_infinity = builder.post_infinity;
    rebuild();
    // Without a canvas the curve is still stored and rebuilt; only the view steps are left out.
    if (!m_canvas)
        return;
    // The old selection refers to the previous keys, so it is dropped before the controls are
    // synchronised.
    m_canvas->state().clearSelection();
    m_canvas->zoomToExtent();
    m_canvas->syncControls();
}

void SpEditorMainPanel::OnDeleteAllKeys(wxCommandEvent&)
{
    // wxMessageBox answers with wxYES, not the wxID_YES of a modal dialog. Any other answer leaves
    // the keys alone.
    if (wxMessageBox(_("Do you really want to delete all keys?"), _("Warning"), wxYES_NO, this) !=
        wxYES)
        return;
    // Removes the keys but keeps the weighted flag and both infinity types.
    m_builder->keys.clear();
    rebuild();
    if (!m_canvas)
        return;
    m_canvas->state().clearSelection();
    m_canvas->zoomToExtent();
    m_canvas->syncControls();
    m_canvas->Refresh(false);
}

void SpEditorMainPanel::OnZoomIn(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    // Zooming changes the scale of the view and not the curve, so a repaint is enough and no
    // rebuild is needed.
    m_canvas->state().view.scaleX *= 1.2f;
    m_canvas->state().view.scaleY *= 1.2f;
    m_canvas->Refresh(false);
}

void SpEditorMainPanel::OnZoomOut(wxCommandEvent&)
{
    if (!m_canvas)
        return;
    // Divides by the factor OnZoomIn multiplies by, so a step in and a step out cancel: 1.0 to 1.2
    // and back, apart from float rounding.
    m_canvas->state().view.scaleX /= 1.2f;
    m_canvas->state().view.scaleY /= 1.2f;
    m_canvas->Refresh(false);
}

void SpEditorMainPanel::OnZoomExtents(wxCommandEvent&)
{
    if (m_canvas)
        m_canvas->zoomToExtentAndRefresh();
}

void SpEditorMainPanel::OnWeighted(wxCommandEvent& event)
{
    // The check tool has already flipped when its event arrives, so its state is the new setting.
    m_builder->weighted = m_commandToolBar->GetToolState(ID_SPEDITOR_WEIGHTED);
    rebuild();
    if (m_canvas)
        m_canvas->Refresh(false);
    event.Skip();
}

void SpEditorMainPanel::OnPreInfinity(wxCommandEvent& event)
{
    // An empty selection is reported as -1 and becomes 0, the "Constant" entry, so no negative
    // type is stored.
    m_builder->pre_infinity = std::max(0, m_preInfinityChoice->GetSelection());
    rebuild();
    if (m_canvas)
        m_canvas->Refresh(false);
    event.Skip();
}

void SpEditorMainPanel::OnPostInfinity(wxCommandEvent& event)
{
    // Clamped in the same way as the pre-infinity type.
    m_builder->post_infinity = std::max(0, m_postInfinityChoice->GetSelection());
    rebuild();
    if (m_canvas)
        m_canvas->Refresh(false);
    event.Skip();
}

// Common path for edits of one key: takes a copy, lets change() modify it, and stores it back if
// change() returns true. A false result leaves the builder, curve and view untouched. timeEdit
// says that the key may move within the list.
template <class Change>
void SpEditorMainPanel::editSelectedKey(wxCommandEvent& event, Change change, bool timeEdit)
{
    event.Skip();
    if (!m_canvas)
        return;
    CurveKey key;
    if (!m_canvas->state().selectedKey(key))
        return;
    if (!change(key))
        return;
    // A new time can give the key another place among its neighbours, so the selection follows the
    // returned index. Otherwise the next typed digit could alter a different key.
    const int index = replaceCurveKey(*m_builder, m_canvas->state().selected(), key);
    if (timeEdit)
        m_canvas->state().select(index);
    // The fields are deliberately not refilled at this point: a typed "1" would turn into "1.00"
    // before the next digit. Leaving the field does that.
    rebuild();
    m_canvas->Refresh(false);
}

namespace
{
// Wraps a field and a setter as a change for editSelectedKey(). The text is read when the edit
// runs, and unreadable input returns false before the setter is called, so a half-typed number
// does not reach the key.
template <class Set> auto spEditorNumberEdit(const wxTextCtrl* text, Set set)
{
    return [text, set](CurveKey& key)
    {
        double number = 0;
        if (!ky::readNumberText(text->GetValue().ToStdWstring(), number))
            return false;
        set(key, number);
        return true;
    };
}
} // namespace

void SpEditorMainPanel::OnPosX(wxCommandEvent& event)
{
    // The one edit that passes true for timeEdit, as it alone changes the key's time. Typing "12"
    // moves the key twice, first to 1 and then to 12.
    editSelectedKey(event,
                    spEditorNumberEdit(m_posXText, [this](CurveKey& k, double n)
                                       { k.time = convertTime(n, true); }),
                    true);
}

void SpEditorMainPanel::OnPosY(wxCommandEvent& event)
{
    editSelectedKey(event,
                    spEditorNumberEdit(m_posYText, [this](CurveKey& k, double n)
                                       { k.value = convertValue(n, true); }),
                    false);
}

void SpEditorMainPanel::OnInAngle(wxCommandEvent& event)
{
    // Degrees back to radians, the inverse of showKey(): 90 becomes about 1.5708.
    editSelectedKey(event,
                    spEditorNumberEdit(m_inAngleText, [](CurveKey& k, double n)
                                       { k.in_angle = curveEditorPi * n / 180; }),
                    false);
}

void SpEditorMainPanel::OnInWeight(wxCommandEvent& event)
{
    // Weights have no display unit, so the number goes into the key unconverted.
    editSelectedKey(
        event, spEditorNumberEdit(m_inWeightText, [](CurveKey& k, double n) { k.in_weight = n; }),
        false);
}

void SpEditorMainPanel::OnOutAngle(wxCommandEvent& event)
{
    // Uses the same degree conversion as the in-angle but changes only the outgoing side of the
    // key.
    editSelectedKey(event,
                    spEditorNumberEdit(m_outAngleText, [](CurveKey& k, double n)
                                       { k.out_angle = curveEditorPi * n / 180; }),
                    false);
}

void SpEditorMainPanel::OnOutWeight(wxCommandEvent& event)
{
    editSelectedKey(
        event, spEditorNumberEdit(m_outWeightText, [](CurveKey& k, double n) { k.out_weight = n; }),
        false);
}

void SpEditorMainPanel::OnInTangentType(wxCommandEvent& event)
{
    // Read once and captured by value, so the lambda works with the position as it was when the
    // event came.
    const int position = m_inTangentTypeChoice->GetSelection();
    editSelectedKey(
        event,
        [position](CurveKey& k)
        {
            // Rejects -1, the value for no selection, as well as positions beyond the table.
            // Position 3 passes and stores type 6.
            if (position < 0 || position >= static_cast<int>(inTangentTypes().size()))
                return false;
            k.in_tangent_type = inTangentTypes()[position];
            return true;
        },
        false);
}

void SpEditorMainPanel::OnOutTangentType(wxCommandEvent& event)
{
    const int position = m_outTangentTypeChoice->GetSelection();
    editSelectedKey(
        event,
        [position](CurveKey& k)
        {
            // Checked against the out table, which is one entry longer: position 4 is valid here
            // and stores type 6, but would be refused for the in-tangent.
            if (position < 0 || position >= static_cast<int>(outTangentTypes().size()))
                return false;
            k.out_tangent_type = outTangentTypes()[position];
            return true;
        },
        false);
}

} // namespace ZavokInteractiveWidgets
