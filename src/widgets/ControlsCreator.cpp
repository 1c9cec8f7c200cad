/*
 * Builds the form for one level of descriptors, and rebuilds it from nothing on each call of
 * createControls. For each group that call makes the chosen member's editor, lets it create its
 * controls at the current grid cell, adds a selector when the group has alternatives, and moves on
 * by the editor's size. Tabbed nested maps go through createContainer, which makes the page, and
 * then addPage, which puts the filled page into the shared notebook. The notebook pointer, the
 * page binds and the selector keys describe the current build and have to be reset together with
 * the windows they refer to.
 */
#include "widgets/ControlsCreator.h"

#include "core/Descriptor.h"
#include "core/Text.h"
#include "widgets/FocusKeepingNotebook.h"
#include "widgets/NestedMapEditor.h"
#include "widgets/TabTitles.h"
#include "widgets/ZavokParamsPanel.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

namespace ZavokInteractiveWidgets
{

namespace
{
/// Pixels (at 96 dpi) beyond which a tab's title shows shortened.
const int kLongestTabTitle = 240;
} // namespace

// Stores its arguments and creates no window; the first controls appear with createControls.
ControlsCreator::ControlsCreator(wxWindow* parent_, wxGridBagSizer* sizer_,
                                 const ControlsStyle& style_,
                                 ParamDescriptorGUI::change_callback_t changeCallback_,
                                 boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                 const std::wstring& contextText_)
    : parent(parent_), sizer(sizer_), style(style_), changeCallback(std::move(changeCallback_)),
      unitsManager(std::move(unitsManager_)), contextText(contextText_)
{
}

// Deletes no windows, since those belong to their wx parents. The selector keys go with the
// creator, so selectors whose client data is still read must not outlive it.
ControlsCreator::~ControlsCreator() = default;

void ControlsCreator::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    unitsManager = std::move(units);
}

ParamDescriptorGUIPtr ControlsCreator::createGUI(const ParamDescriptor& descriptor,
                                                 int selectorMode)
{
    return createDescriptorGUI(descriptor, changeCallback, unitsManager, selectorMode,
                               contextText);
}

ControlsCreator::editor_map_t
ControlsCreator::createControls(const ParameterVector& levelDescriptors,
                                const std::vector<std::vector<unsigned>>& groups,
                                const std::vector<unsigned>& chosen,
                                selector_map_t& selectorMap)
{
    // The selected page has to be read before the sizer is cleared, because clearing destroys the
    // notebook. Resetting the pointer makes createContainer start a new one.
    const int previousPage = notebook ? notebook->GetSelection() : -1;
    notebook = nullptr;
    pageBinds.clear();

    // Passing true destroys the windows as well as the sizer items. The keys are freed after that,
    // as the old selectors' client data points into them.
    sizer->Clear(true);
    selectorKeys.clear();
    editors.clear();

    int row = 0, column = 0;
    // Stops at the shorter of the two lists, so a group without a chosen entry gets no editor. An
    // index out of range, or a type with no editor, skips the group without using up a grid cell.
    for (std::size_t g = 0; g < groups.size() && g < chosen.size(); ++g)
    {
        const std::vector<unsigned>& group = groups[g];
        if (chosen[g] >= levelDescriptors.size())
            continue;
        const ParamDescriptor& d = levelDescriptors[chosen[g]];
        const std::string bind = getParameterString("bind", d);
        const std::string type = getParameterString("type", d);
        const bool nested = ky::isNestedMapType(type);

        // The selector mode is 1 for a group with alternatives and -1 for a group of one.
        ParamDescriptorGUIPtr editor = createGUI(d, group.size() > 1 ? 1 : -1);
        if (!editor)
            continue;
        // Registered before visibility is looked at, so a hidden editor is still returned. If two
        // groups share a bind, the later editor takes the entry.
        editors[bind] = editor;

        // Works on a copy, so one descriptor's overrides do not reach the next. Orientation is set
        // to 0 for the editor itself; the level's own direction is still read from style further
        // down.
        ControlsStyle editorStyle = style;
        editorStyle.orientation = 0;
        bool visible = true;
        ky::getBoolParameter("visible", d, visible);

        if (!nested || visible)
        {
            wxWindow* editorParent = parent;
            wxWindow* page = nullptr;
            if (nested)
            {
                // A missing or unknown style name leaves the panel's setting in force.
                const std::string mapStyle = getParameterString("parameter_map_style", d);
                if (mapStyle == "in_place")
                    editorStyle.parameterMapStyle = 0;
                else if (mapStyle == "tabbed")
                    editorStyle.parameterMapStyle = 1;
                else if (mapStyle == "popup")
                    editorStyle.parameterMapStyle = 2;
                if (getParameterString("control_type", d) == "tree")
                    editorStyle.controlType = 1;
                // The page serves as parent for the controls now but joins the notebook only after
                // they exist, so that addPage can fit it to its contents.
                if (editorStyle.parameterMapStyle == 1)
                    editorParent = page = createContainer(row, column, d);
            }
            if (visible)
            {
                editor->createControls(editorParent, sizer, editorStyle, row, column);
                if (page)
                    addPage(d, page);
            }
        }

        std::vector<std::wstring> keys, labels;
        listAlternatives(levelDescriptors, group, keys, labels);
        wxWindow* nestedPanel = nullptr;
        // When a nested panel exists the selector goes inside it, above the map's own controls;
        // otherwise it goes into the grid.
        if (nested)
            if (auto* holder = dynamic_cast<NestedMapEditor*>(editor.get()))
                nestedPanel = holder->getNestedPanel();
        if (wxChoice* selector = createChoiceSelector(keys, labels, row, nestedPanel))
        {
            // Select by key: members left out of the list shift the item positions.
            const std::wstring key = type == "parameter_map"
                                         ? descriptorText(d, "__descriptor_name__")
                                         : descriptorText(d, "type");
            // If the first of three members was left out and the third is chosen, its item
            // position is 1, not 2. SetSelection sends no choice event, so setting the initial
            // item does not look like a user's change.
            for (unsigned k = 0; k < keys.size(); ++k)
                if (keys[k] == key)
                {
                    selector->SetSelection(int(k));
                    break;
                }
            selectorMap[selector->GetId()] = std::make_pair(editor, selector);
        }

        // The next editor starts where this one ends: after an editor of two rows at row 0, the
        // next begins at row 2. With orientation 1 the column advances instead and the row stays.
        if (style.orientation == 1)
            column += editor->getColumns();
        else
            row += editor->getRows();
    }

    // ChangeSelection, unlike SetSelection, sends no page events, so the page handler does not run
    // for this. The old index is dropped if the new notebook is shorter: index 2 is not restored
    // when there are two pages.
    if (notebook && previousPage != -1 && previousPage < int(notebook->GetPageCount()))
        notebook->ChangeSelection(previousPage);
    return editors;
}

void ControlsCreator::listAlternatives(const ParameterVector& levelDescriptors,
                                       const std::vector<unsigned>& group,
                                       std::vector<std::wstring>& keys,
                                       std::vector<std::wstring>& labels)
{
    // Keys and labels are appended together at the end of the loop body, so both lists keep the
    // same length and order even when a member is skipped.
    for (unsigned index : group)
    {
        if (index >= levelDescriptors.size())
            continue;
        const ParamDescriptor& member = levelDescriptors[index];
        const std::string type = getParameterString("type", member);
        std::wstring label;
        // An explicit "type_name" wins; otherwise the label is derived from the type.
        if (!ky::getWStringParameter("type_name", member, label))
        {
            std::string typeLabel = type;
            ky::getDescriptorTypeLabel(typeLabel);
            ky::toWide(typeLabel, label);
        }
        std::wstring key;
        if (type == "parameter_map")
        {
            // Several alternatives may all be of type "parameter_map", so the type cannot tell
            // them apart and the descriptor name serves as key.
            if (!ky::getWStringParameter("__descriptor_name__", member, key))
                continue;
        }
        else
            ky::toWide(type, key);
        keys.push_back(key);
        labels.push_back(label);
    }
}

wxChoice* ControlsCreator::createChoiceSelector(const std::vector<std::wstring>& keys,
                                                const std::vector<std::wstring>& labels,
                                                int row, wxWindow* nestedPanel)
{
    if (keys.size() < 2)
        return nullptr;
    // The selector must be a child of the window whose sizer will place it.
    wxWindow* owner = nestedPanel ? nestedPanel : parent;
    auto* choice = new wxChoice(owner, wxID_ANY, wxPoint(0, -100), wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        // The item data is the address of the stored key, and wx does not own such untyped data. A
        // std::list keeps its elements in place as it grows; in a vector, a reallocation would
        // leave earlier items pointing at freed strings.
        selectorKeys.push_back(keys[i]);
        choice->Append(i < labels.size() ? labels[i] : keys[i], &selectorKeys.back());
    }
    if (nestedPanel)
    {
        // Position 0 puts the selector ahead of what the panel already holds, and the Layout call
        // then makes room for it.
        if (wxSizer* nestedSizer = nestedPanel->GetSizer())
            nestedSizer->Insert(0, choice, 0, wxEXPAND | wxALL, 5);
        nestedPanel->Layout();
    }
    else
        sizer->Add(choice, wxGBPosition(row, 1), wxGBSpan(1, 1), wxEXPAND | wxALL, style.border);
    return choice;
}

wxWindow* ControlsCreator::createContainer(int row, int column, const ParamDescriptor& descriptor)
{
    // The first tabbed map of a level fixes the notebook's place. Later calls add pages to the
    // same notebook, and their row and column go unused.
    if (!notebook)
    {
        long bookStyle = wxCLIP_CHILDREN | wxNB_MULTILINE;
        if (style.fixedWidthTabs)
            bookStyle |= wxNB_FIXEDWIDTH;
        notebook = new FocusKeepingNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            bookStyle, "notebook");
        notebook->SetDoubleBuffered(true);
        if (pageHandler)
        {
            // The lambda captures a copy, so it needs neither this object nor its current
            // pageHandler. A handler set later takes effect with the next notebook.
            page_handler_t handler = pageHandler;
            notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                           [handler](wxBookCtrlEvent& event) { handler(event); });
        }
        sizer->Add(notebook, wxGBPosition(row, column), wxGBSpan(1, 4), wxEXPAND | wxALL,
                   style.notebookBorder);
    }
    // Created as a child of the notebook but not yet one of its tabs.
    wxWindow* page;
    if (ky::boolParameter("scrolled", descriptor))
        page = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN | wxTAB_TRAVERSAL,
                                    "panel");
    else
        page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "panel");
    page->SetDoubleBuffered(true);
    const wxColour background = notebook->GetThemeBackgroundColour();
    if (background.IsOk())
        page->SetBackgroundColour(background);
    // addPage calls Fit through this sizer without checking for null, so a page must have one.
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    return page;
}

void ControlsCreator::addPage(const ParamDescriptor& descriptor, wxWindow* page)
{
    if (!notebook || !page)
        return;
    // The page is laid out and fitted before it is added, and the tab width below reads the
    // resulting size.
    page->Layout();
    page->GetSizer()->Fit(page);
    // Added without a title or a request to select it; setTabTitle then supplies the text,
    // shortened if too long.
    notebook->AddPage(page, wxString(), false);
    // A title that names a run's settings and a boundary would widen the notebook, and the
    // panel it stands in, to its length.
    setTabTitle(notebook, notebook->GetPageCount() - 1, descriptorText(descriptor, "name"),
                notebook->FromDIP(kLongestTabTitle));
    // Entry i is the bind of page i, which holds as long as pages are added through this method.
    pageBinds.push_back(getParameterString("bind", descriptor));
    if (notebook->HasFlag(wxNB_FIXEDWIDTH))
    {
        // Shares the width among the pages so far, and is worked out again for each page added.
        // With W = 804 and four pages a tab gets 800 / 4 - 1 = 199; with eight the result of 99 is
        // raised to 150. For a single page the W - 7 limit applies, giving 797.
        const int W = std::max(notebook->GetSize().GetWidth(), page->GetSize().GetWidth());
        int width = int(double(W - 4) / double(notebook->GetPageCount())) - 1;
        width = std::min(width, W - 7);
        if (width < 150)
            width = 150;
#ifndef __WXGTK__
        notebook->SetTabSize(wxSize(width, 20));
#else
        // GTK sizes every tab to its text and has no fixed tab size to set.
        (void)width;
#endif
    }
    notebook->Layout();
}

} // namespace ZavokInteractiveWidgets
