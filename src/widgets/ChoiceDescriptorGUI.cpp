/*
 * Implements three editors that each show one parameter descriptor in a shared grid: a drop-down,
 * an editable text list and a dividing line. createControls builds the windows, keeps weak
 * references to them and reports the grid cells taken in rows and columns. User actions then run
 * from control to value to notifyChanged, while setValue runs the other way, normalizing first and
 * sending no notice. Because the references empty themselves when a form is destroyed, the
 * drop-down and list editors keep their value without controls.
 */
#include "widgets/ChoiceDescriptorGUI.h"

#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "widgets/IconLoader.h"
#include "widgets/ZavokParamsPanelEvent.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

namespace ZavokInteractiveWidgets
{

wxSize descriptorSize(const ParamDescriptor& descriptor)
{
    wxSize size;
    // The window size is tried first; a vector such as (200, 80) is the second form and becomes
    // wxSize(200, 80).
    if (getParameter("size", descriptor, size))
        return size;
    ky::math::vec2<int> v;
    if (getParameter("size", descriptor, v))
        return wxSize(v.x, v.y);
    // This is (-1, -1), which lets wx choose the size; code that needs a real width has to test
    // for a positive one.
    return wxDefaultSize;
}

// ---------------------------------------------------------------- choice

ChoiceDescriptorGUI::ChoiceDescriptorGUI(const ParamDescriptor& descriptor_,
                                         change_callback_t changeCallback_,
                                         boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                         int selectorMode_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
    // The order of the entries matters: createControls adds the labels in the same order, so an
    // index in the control is also an index into choices.
    ky::getDescriptorChoices(descriptor, choices);
}

// The cast holds because createControls stores nothing but a wxChoice here. The result is null
// before that call and after the window is destroyed, so callers test it.
wxChoice* ChoiceDescriptorGUI::getChoiceCtrl() const
{
    return static_cast<wxChoice*>(choiceCtrl.get());
}

// Afterwards v holds a std::string in every case, which setValue relies on: its any_cast by value
// would throw on another type.
void ChoiceDescriptorGUI::normalizeValue(boost::any& v)
{
    if (boost::any_cast<std::string>(&v))
        return;
    std::string fallback;
    ky::getStringParameter("default", descriptor, fallback);
    v = fallback;
}

// With stored values "a", "b", "b", looking up "b" gives 1, so setValue shows the second label
// even if the third had been picked.
int ChoiceDescriptorGUI::findChoiceIndex(const std::string& key) const
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].second == key)
            return int(i);
    return -1;
}

void ChoiceDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    const int index = findChoiceIndex(boost::any_cast<std::string>(copy));
    // An unknown key gives -1, which is wxNOT_FOUND and clears the selection; the key is still
    // kept as the value below.
    if (wxChoice* choice = getChoiceCtrl())
        if (choice->GetSelection() != index)
            choice->SetSelection(index);
    value = copy;
}

// Without a label the caller's position stays as it was, so it should hold a usable value
// beforehand.
void ChoiceDescriptorGUI::getPosition(wxPoint& position)
{
    if (label)
        position = label->GetPosition();
}

void ChoiceDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                         const ControlsStyle& style, int row, int column)
{
    // A plain pointer receives the label first, because a weak reference must be assigned to start
    // tracking its window. It stays null if createLabel sets nothing.
    wxWindow* made = nullptr;
    createLabel(descriptor, parent, sizer, style, row, column, false, false, 1, &made);
    label = made;
    wxArrayString labels;
    for (const auto& entry : choices)
        labels.Add(entry.first);
    // The control starts 100 pixels above the parent's visible area until the sizer places it. No
    // entry is selected here; setValue does that once the control exists.
    auto* choice = new wxChoice(parent, wxID_ANY, wxPoint(0, -100), descriptorSize(descriptor),
                                labels, 0, wxDefaultValidator, "choice");
    choice->SetToolTip(descriptorText(descriptor, "tooltip"));
    // In selector mode 1 the choice moves one cell right: from column 0 it lands in column 2
    // instead of 1, and columns below becomes 3 instead of 2 to match.
    sizer->Add(choice, wxGBPosition(row, column + (selectorMode == 1 ? 2 : 1)), wxGBSpan(1, 1),
               wxEXPAND | wxALL, style.border);
    if (ky::boolParameter("read_only", descriptor))
        choice->Disable();
    // The window belongs to its parent and may outlive this editor, so the handler holds a weak
    // reference and ignores events once the editor is gone.
    wxWeakRef<ChoiceDescriptorGUI> self(this);
    choice->Bind(wxEVT_CHOICE,
                 [self](wxCommandEvent& event)
                 {
                     if (self)
                         self->onChoice(event);
                 });
    choiceCtrl = choice;
    rows = 1;
    columns = selectorMode == 1 ? 3 : 2;
}

void ChoiceDescriptorGUI::onChoice(wxCommandEvent&)
{
    wxChoice* choice = getChoiceCtrl();
    if (!choice)
        return;
    // GetSelection returns -1 when nothing is selected, and the range test keeps that from
    // becoming a huge unsigned index.
    const int index = choice->GetSelection();
    if (index < 0 || index >= int(choices.size()))
        return;
    // The value is set before the notice so that listeners find the new one. It is the stored key,
    // not the label shown.
    value = choices[std::size_t(index)].second;
    notifyChanged();
}

// ---------------------------------------------------------------- string list

StringListDescriptorGUI::StringListDescriptorGUI(const ParamDescriptor& descriptor_,
                                                 change_callback_t changeCallback_,
                                                 boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                                 const std::wstring& contextText_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_), -1),
      contextText(contextText_)
{
    // The editor listens to itself: onEndLabelEdit queues this event and onPanelEvent receives it
    // on a later pass of the event loop.
    Bind(paramsPanelEventType, &StringListDescriptorGUI::onPanelEvent, this);
}

// This getter and the four button getters below rely on createControls storing exactly these
// window types, and give null while no such window exists.
wxListCtrl* StringListDescriptorGUI::getListCtrl() const
{
    return static_cast<wxListCtrl*>(listCtrl.get());
}
wxBitmapButton* StringListDescriptorGUI::getAddButton() const
{
    return static_cast<wxBitmapButton*>(addButton.get());
}
wxBitmapButton* StringListDescriptorGUI::getRemoveButton() const
{
    return static_cast<wxBitmapButton*>(removeButton.get());
}
wxBitmapButton* StringListDescriptorGUI::getUpButton() const
{
    return static_cast<wxBitmapButton*>(upButton.get());
}
wxBitmapButton* StringListDescriptorGUI::getDownButton() const
{
    return static_cast<wxBitmapButton*>(downButton.get());
}

void StringListDescriptorGUI::normalizeValue(boost::any& v)
{
    if (const auto* wide = boost::any_cast<std::vector<std::wstring>>(&v))
    {
        std::vector<std::string> narrow;
        narrow.reserve(wide->size());
        for (const std::wstring& text : *wide)
        {
            std::string utf8;
            ky::toNarrow(text, utf8);
            narrow.push_back(utf8);
        }
        // Assigning v destroys the list that wide points to, so wide must not be used from here
        // on. The converted list then passes the next test and returns.
        v = narrow;
    }
    if (boost::any_cast<std::vector<std::string>>(&v))
        return;
    std::vector<std::string> fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void StringListDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any copy = newValue;
    normalizeValue(copy);
    if (wxListCtrl* list = getListCtrl())
    {
        // ClearAll removes the column along with the items, so its width is saved first; a column
        // dragged to 180 pixels comes back at 180.
        const int width = list->GetColumnCount() > 0 ? list->GetColumnWidth(0) : wxLIST_AUTOSIZE;
        list->ClearAll();
        list->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, width);
        // normalizeValue guarantees this type, so the cast cannot throw. It returns a temporary
        // copy, which the range-for keeps alive for the whole loop.
        for (const std::string& text : boost::any_cast<std::vector<std::string>>(copy))
        {
            std::wstring wide;
            ky::toWide(text, wide);
            // Inserting at the current count appends, which keeps the order of the value.
            list->InsertItem(list->GetItemCount(), wide);
        }
    }
    value = copy;
}

void StringListDescriptorGUI::getPosition(wxPoint& position)
{
    if (listCtrl)
        position = listCtrl->GetPosition();
}

void StringListDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                             const ControlsStyle& style, int row, int column)
{
    // The icons are found relative to the program folder (the working directory the
    // application set); the context text is not a folder to change into.
    const wxSize size = descriptorSize(descriptor);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, descriptorText(descriptor, "name"));
    // The list and buttons are made children of the static box, so they are destroyed together
    // with it.
    wxWindow* boxWindow = box->GetStaticBox();

    // Single selection is what lets firstSelected stand for the whole selection, and
    // wxLC_EDIT_LABELS enables the in-place editing that ends in onEndLabelEdit.
    auto* list = new wxListCtrl(boxWindow, wxID_ANY, wxDefaultPosition, size,
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS,
                                wxDefaultValidator, "listCtrl");
    wxWeakRef<StringListDescriptorGUI> self(this);
    list->Bind(wxEVT_LIST_END_LABEL_EDIT,
               [self](wxListEvent& event)
               {
                   if (self)
                       self->onEndLabelEdit(event);
               });
    // Report mode needs a column before items can show. A size of 200 wide gives a 200-pixel
    // column, while the default width of -1 falls back to autosizing.
    list->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT,
                       size.GetWidth() > 0 ? size.GetWidth() : wxLIST_AUTOSIZE);
    box->Add(list, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, style.border);
    listCtrl = list;

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Icons, handlers and targets are parallel arrays: position 0 is add, then remove, up and
    // down. Reordering one means reordering all three.
    const char* icons[4] = {"Icons/paramsPanelPlus.png", "Icons/paramsPanelMinus.png",
                            "Icons/paramsPanelUp.png", "Icons/paramsPanelDown.png"};
    void (StringListDescriptorGUI::*handlers[4])(wxCommandEvent&) = {
        &StringListDescriptorGUI::onAdd, &StringListDescriptorGUI::onRemove,
        &StringListDescriptorGUI::onMoveUp, &StringListDescriptorGUI::onMoveDown};
    wxWeakRef<wxWindow>* targets[4] = {&addButton, &removeButton, &upButton, &downButton};
    for (int i = 0; i < 4; ++i)
    {
        auto* button = new wxBitmapButton(
            boxWindow, wxID_ANY, loadIconBundle(icons[i], wxSize(16, 16)), wxDefaultPosition,
            wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "button");
        // The lambda takes a copy of the member pointer, since the handlers array is gone when a
        // click arrives.
        auto handler = handlers[i];
        button->Bind(wxEVT_BUTTON,
                     [self, handler](wxCommandEvent& event)
                     {
                         if (self)
                             ((*self.get()).*handler)(event);
                     });
        buttons->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, style.border);
        *targets[i] = button;
    }
    box->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->Add(box, wxGBPosition(row, column), wxGBSpan(1, 3), wxEXPAND | wxALL, style.border);
    rows = 1;
    columns = 3;
}

// Add, remove, move and label edits all end here, so the control's items are the source of the new
// value. Without a list the value stays as it is, and the notice still goes out.
void StringListDescriptorGUI::notifyChanged()
{
    if (wxListCtrl* list = getListCtrl())
    {
        std::vector<std::wstring> texts;
        for (long i = 0; i < list->GetItemCount(); ++i)
            texts.push_back(list->GetItemText(i).ToStdWstring());
        // This stores wide texts, whereas setValue stores narrow ones. Code reading the value must
        // accept both or call normalizeValue first.
        value = texts;
    }
    ParamDescriptorGUI::notifyChanged();
}

long StringListDescriptorGUI::firstSelected() const
{
    wxListCtrl* list = getListCtrl();
    // Searching from -1 includes the first row. The result is -1 both for no selection and for no
    // list, so a caller with a non-negative index may use the list without a null test.
    return list ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

void StringListDescriptorGUI::onAdd(wxCommandEvent&)
{
    wxListCtrl* list = getListCtrl();
    if (!list)
        return;
    // New items go on top: "a", "b" becomes "New item", "a", "b".
    list->InsertItem(0, _("New item"));
    notifyChanged();
}

void StringListDescriptorGUI::onRemove(wxCommandEvent&)
{
    const long i = firstSelected();
    if (i < 0)
        return;
    getListCtrl()->DeleteItem(i);
    notifyChanged();
}

// The target is the row's final index and needs no correction after the delete. With a, b, c and b
// selected, step 1 gives target 2: deleting leaves a, c and inserting at 2 gives a, c, b.
void StringListDescriptorGUI::moveSelected(int step)
{
    const long i = firstSelected();
    if (i < 0)
        return;
    wxListCtrl* list = getListCtrl();
    const long target = i + step;
    // Checked before anything is deleted, so a row already at the edge stays put and no notice is
    // sent.
    if (target < 0 || target >= list->GetItemCount())
        return;
    const wxString text = list->GetItemText(i);
    list->DeleteItem(i);
    const long inserted = list->InsertItem(target, text);
    // The inserted row is a new item, so it is selected again; repeated clicks then keep moving
    // the same text.
    list->SetItemState(inserted, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    notifyChanged();
}

void StringListDescriptorGUI::onMoveUp(wxCommandEvent&)
{
    moveSelected(-1);
}

void StringListDescriptorGUI::onMoveDown(wxCommandEvent&)
{
    moveSelected(1);
}

void StringListDescriptorGUI::onEndLabelEdit(wxListEvent& event)
{
    event.Skip();
    // QueueEvent takes ownership, so the event must come from new and not be deleted here. Whether
    // the edit was cancelled is not examined, so a cancelled one can also lead to a notice, with
    // unchanged texts.
    QueueEvent(
        new ZavokParamsPanelEvent(ZavokParamsPanelEvent::valueChanged, paramsPanelEventType, 0));
}

void StringListDescriptorGUI::onPanelEvent(ZavokParamsPanelEvent& event)
{
    // The list may have gone with a rebuild of its form while the notice waited.
    if (event.kind != ZavokParamsPanelEvent::valueChanged || !listCtrl)
        return;
    // The edit has finished by now, so reading the items again picks up the new text.
    notifyChanged();
}

// ---------------------------------------------------------------- separator

SeparatorDescriptorGUI::SeparatorDescriptorGUI(const ParamDescriptor& descriptor_,
                                               change_callback_t changeCallback_,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_), -1)
{
}

wxStaticLine* SeparatorDescriptorGUI::getStaticLine() const
{
    return static_cast<wxStaticLine*>(staticLine.get());
}

void SeparatorDescriptorGUI::getPosition(wxPoint& position)
{
    if (staticLine)
        position = staticLine->GetPosition();
}

void SeparatorDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                            const ControlsStyle& style, int row, int column)
{
    wxGBSpan span(1, 1);
    getParameter("span", descriptor, span);
    // If either count is below 1 the whole span is replaced: 0 rows by 3 columns becomes 1 by 1,
    // not 1 by 3.
    if (span.GetRowspan() < 1 || span.GetColspan() < 1)
        span = wxGBSpan(1, 1);
    auto* line = new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, descriptorSize(descriptor),
                                  wxLI_HORIZONTAL, "staticLine");
    sizer->Add(line, wxGBPosition(row, column), span, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL,
               style.border);
    staticLine = line;
    // The real span is reported, so a separator spanning 1 by 3 counts as one row and three
    // columns.
    rows = span.GetRowspan();
    columns = span.GetColspan();
}

} // namespace ZavokInteractiveWidgets
