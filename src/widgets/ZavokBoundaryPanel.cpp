#include "widgets/ZavokBoundaryPanel.h"

#include "widgets/BoundaryLibraryWindow.h"
#include "widgets/BoundaryPropertiesPanel.h"
#include "widgets/ZavokParamsPanel.h"
#include "widgets/ZavokTreeLibraryWidget.h"
#include "widgets/ZavokUnitsManager.h"
#include "widgets_core/BoundaryPanelRules.h"
#include "widgets_core/BoundaryRowLayout.h"

#include "core/DescriptorWalk.h"
#include "heat_conduction_2d/BoundaryCouplingParameters.h"
#include "heat_conduction_2d/BoundaryParameters.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cmath>

namespace ZavokInteractiveWidgets
{

namespace
{

int colourComponent(float value)
{
    // Cut to an integer and kept to one byte; NaN counts as 0.
    if (!(value == value))
        return 0;
    const double scaled = static_cast<double>(value) * 255.0;
    if (scaled <= 0)
        return 0;
    if (scaled >= 255)
        return 255;
    return static_cast<int>(scaled) & 0xFF;
}

} // namespace

ZavokBoundaryPanel::ZavokBoundaryPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                       const wxSize& size, long style)
    : ZavokBoundaryPanelBase(parent, id, position, size, style), alive(new bool(true))
{
    unitsManager.reset(new ZavokUnitsManager());
    const boost::shared_ptr<bool> living = alive;

    const char* const keys[] = {"flows", "dew", "mold"};
    const int modes[] = {boundaryFlowsMode, boundaryCondensationMode, boundaryCondensationMode};
    const wxString titles[] = {_("Flows"), _("Dew"), _("Mold")};
    for (int i = 0; i < 3; ++i)
    {
        const std::string key = keys[i];
        auto* page =
            new BoundaryPropertiesPanel(m_pagesNotebook, modes[i], key, unitsManager,
                                        [this, key, living](parameter_map_t& map, bool relayout)
                                        {
                                            if (*living)
                                                onPageChanged(key, map, relayout);
                                        });
        pages.emplace_back(key, page);
        m_pagesNotebook->AddPage(page, titles[i], false);
    }

    const ParameterVector& descriptors = ky::heat_conduction_2d::boundaryDescriptor();
    for (const ParamDescriptor& descriptor : descriptors)
    {
        std::string bind;
        if (!ky::getStringParameter("bind", descriptor, bind) || bind != "type")
            continue;
        std::vector<std::pair<std::wstring, std::string>> choices;
        ky::getDescriptorChoices(descriptor, choices);
        // The descriptor is built once per run, maybe before the catalogues were loaded: its
        // labels are looked up again as they are shown.
        for (const auto& entry : choices)
        {
            m_typeChoice->Append(wxGetTranslation(wxString(entry.first)));
            typeIndex[entry.second] = static_cast<int>(typeKeys.size());
            typeKeys.push_back(entry.second);
        }
        break;
    }

    m_groupingParams->setDescriptors(ky::heat_conduction_2d::boundaryGroupingDescriptor(),
                                     parameter_map_t());
    m_groupingParams->setChangeCallback(
        [this, living]
        {
            if (*living)
                onGroupingChanged();
        });
    m_groupingParams->SetBackgroundColour(m_algorithmNotebook->GetBackgroundColour());
    m_timingParams->setDescriptors(ky::heat_conduction_2d::boundaryTimingDescriptor(),
                                   parameter_map_t());
    m_timingParams->setChangeCallback(
        [this, living]
        {
            if (*living)
                onTimingChanged();
        });
    m_timingParams->SetBackgroundColour(m_algorithmNotebook->GetBackgroundColour());

    m_detectedCouplesGrid->SetRowLabelSize(0);
    m_detectedGroupsGrid->SetRowLabelSize(0);
    m_detectedGroupsGrid->SetColLabelSize(0);

    refreshControls(true);
}

ZavokBoundaryPanel::~ZavokBoundaryPanel()
{
    saveUserBoundaries();
    *alive = false;
}

int ZavokBoundaryPanel::getTypeIndex() const
{
    std::string type;
    if (!ky::getStringParameter("type", boundary, type))
        return -1;
    const auto found = typeIndex.find(type);
    return found == typeIndex.end() ? -1 : found->second;
}

bool ZavokBoundaryPanel::isEditingBlockShown() const
{
    return m_mainSizer->IsShown(m_propertiesSizer);
}

bool ZavokBoundaryPanel::hasValidId() const
{
    int id = -1;
    if (!getParameterInt("id", boundary, id))
        return false;
    return id >= 0 && id < static_cast<int>(boundaryNames.size());
}

void ZavokBoundaryPanel::setBoundary(const parameter_map_t& map, int index)
{
    boundary = map;
    if (index >= 0 && index < static_cast<int>(m_boundaryList->GetCount()))
        m_boundaryList->SetSelection(index);
    pushPageValues();
    refreshControls(false);
}

void ZavokBoundaryPanel::pushPageValues()
{
    int id = 0;
    getParameterInt("id", boundary, id);
    for (auto& page : pages)
    {
        parameter_map_t values;
        ky::getNestedParameterMap(page.first.c_str(), boundary, values);
        page.second->setValues(values, id);
    }
}

void ZavokBoundaryPanel::refreshControls(bool force)
{
    const int index = getTypeIndex();
    wxWindow* parent = GetParent();
    if (parent)
        parent->Freeze();
    bool relayout = force;
    if (index != -1)
    {
        if (!isEditingBlockShown())
        {
            m_mainSizer->Show(m_propertiesSizer, true, true);
            relayout = true;
        }
        m_nameText->ChangeValue(getParameterWString("name", boundary));
        for (auto& page : pages)
            if (page.second->updateFromValues(relayout))
                relayout = true;
        ky::math::vec4<float> colour(0, 0, 0, 1);
        ky::getColorParameter("color", boundary, colour);
        m_colourPicker->SetColour(wxColour(colourComponent(colour.x), colourComponent(colour.y),
                                           colourComponent(colour.z), 255));
        m_groupText->ChangeValue(getParameterWString("group", boundary));
        m_notesText->ChangeValue(getParameterWString("notes", boundary));
        if (m_typeChoice->GetSelection() != index)
        {
            m_typeChoice->SetSelection(index);
            relayout = true;
        }
        if (relayout)
            onTypeChanged();
    }
    else
    {
        if (isEditingBlockShown())
        {
            m_mainSizer->Show(m_propertiesSizer, false, true);
            relayout = true;
        }
        if (relayout)
        {
            m_pagesNotebook->Layout();
            Layout();
            m_mainSizer->FitInside(this);
            if (layoutChangedCallback)
                layoutChangedCallback();
        }
    }
    if (parent)
        parent->Thaw();
}

void ZavokBoundaryPanel::onTypeChanged()
{
    const int selection = m_typeChoice->GetSelection();
    if (selection < 0 || selection >= static_cast<int>(typeKeys.size()))
        return;
    const std::string& type = typeKeys[static_cast<std::size_t>(selection)];
    setParameter("type", boundary, type);
    Freeze();
    for (auto& page : pages)
        page.second->updateLayout(type);
    m_pagesNotebook->Layout();
    // The notebook is as tall as its tallest page.
    m_pagesNotebook->InvalidateBestSize();
    Layout();
    m_mainSizer->FitInside(this);
    if (layoutChangedCallback)
        layoutChangedCallback();
    Thaw();
}

void ZavokBoundaryPanel::OnTypeChoice(wxCommandEvent& event)
{
    if (hasValidId())
        onTypeChanged();
    else
    {
        // No boundary to write to: the choice shows the stored type again.
        const int index = getTypeIndex();
        m_typeChoice->SetSelection(index >= 0 ? index : wxNOT_FOUND);
    }
    event.Skip();
}

void ZavokBoundaryPanel::storeText(const char* key, const wxString& text)
{
    if (!hasValidId())
        return;
    setParameter(key, boundary, text.ToStdWstring());
    if (boundaryChangedCallback)
        boundaryChangedCallback();
}

void ZavokBoundaryPanel::OnNameKillFocus(wxFocusEvent& event)
{
    storeText("name", m_nameText->GetValue());
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokBoundaryPanel::OnNameTextEnter(wxCommandEvent& event)
{
    storeText("name", m_nameText->GetValue());
    event.Skip();
}

void ZavokBoundaryPanel::OnGroupKillFocus(wxFocusEvent& event)
{
    storeText("group", m_groupText->GetValue());
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokBoundaryPanel::OnGroupTextEnter(wxCommandEvent& event)
{
    storeText("group", m_groupText->GetValue());
    event.Skip();
}

void ZavokBoundaryPanel::OnNotesKillFocus(wxFocusEvent& event)
{
    storeText("notes", m_notesText->GetValue());
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokBoundaryPanel::OnNotesTextEnter(wxCommandEvent& event)
{
    storeText("notes", m_notesText->GetValue());
    event.Skip();
}

void ZavokBoundaryPanel::OnColourChanged(wxColourPickerEvent& event)
{
    if (hasValidId())
    {
        const wxColour colour = event.GetColour();
        setParameter("color", boundary,
                     ky::math::vec4<float>(colour.Red() / 255.0f, colour.Green() / 255.0f,
                                           colour.Blue() / 255.0f, 1.0f));
        if (boundaryChangedCallback)
            boundaryChangedCallback();
    }
    event.Skip();
}

void ZavokBoundaryPanel::onPageChanged(const std::string& key, parameter_map_t& map, bool relayout)
{
    if (!hasValidId())
        return;
    // A page still holding the map of another boundary (the list moved on before the new
    // boundary arrived) must not write into this one.
    int id = -1;
    getParameterInt("id", boundary, id);
    for (const auto& page : pages)
        if (page.first == key && page.second->getBoundaryIndex() != id)
            return;
    setParameter(key.c_str(), boundary, map);
    if (relayout)
        refreshControls(true);
    if (boundaryChangedCallback)
        boundaryChangedCallback();
}

void ZavokBoundaryPanel::onGroupingChanged()
{
    if (groupingChangedCallback)
        groupingChangedCallback(m_groupingParams->getValues());
}

void ZavokBoundaryPanel::onTimingChanged()
{
    if (timingChangedCallback)
        timingChangedCallback(m_timingParams->getValues());
}

void ZavokBoundaryPanel::setBoundaryNames(const std::vector<std::wstring>& names, int selection)
{
    boundaryNames = names;
    m_boundaryList->Clear();
    for (const std::wstring& name : names)
        m_boundaryList->Append(name);
    if (selection >= 0 && selection < static_cast<int>(names.size()))
        m_boundaryList->SetSelection(selection);
    setParameter("id", boundary, selection);
    for (auto& page : pages)
        page.second->setBoundaryNames(names);
}

void ZavokBoundaryPanel::postBoundarySelection(int index)
{
    wxCommandEvent event(wxEVT_LISTBOX, m_boundaryList->GetId());
    event.SetEventObject(m_boundaryList);
    event.SetInt(index);
    GetEventHandler()->AddPendingEvent(event);
    if (index >= 0 && index < static_cast<int>(m_boundaryList->GetCount()))
        m_boundaryList->SetSelection(index);
}

void ZavokBoundaryPanel::OnBoundaryListSelect(wxCommandEvent& event)
{
    listSelectionChanged = true;
    event.Skip();
}

void ZavokBoundaryPanel::OnBoundaryListLeftUp(wxMouseEvent& event)
{
    // GTK may not deliver the release at all, so the bridge acts on the selection event; the
    // release travels on only for a click that left the selection as it was.
    if (listSelectionChanged)
        listSelectionChanged = false;
    else
        event.ResumePropagation(1);
    event.Skip();
}

void ZavokBoundaryPanel::setInfoText(const std::wstring& text)
{
    m_infoText->ChangeValue(text);
}

void ZavokBoundaryPanel::setDataFolders(const std::wstring& shared, const std::wstring& user,
                                        const std::wstring& fonts)
{
    sharedFolder = shared;
    userFolder = user;
    fontsFolder = fonts;
    for (auto& page : pages)
        page.second->setDataFolders(shared, user, fonts);
}

void ZavokBoundaryPanel::setCoupleChoices(const std::vector<std::wstring>& names, int selection)
{
    m_couplesList->Clear();
    m_mainCoupleChoice->Clear();
    for (const std::wstring& name : names)
    {
        m_couplesList->Append(name);
        m_mainCoupleChoice->Append(name);
    }
    if (selection >= 0 && selection < static_cast<int>(names.size()))
        m_mainCoupleChoice->SetSelection(selection);
}

namespace
{

wxString nameAt(const std::vector<std::wstring>& names, int index)
{
    return index >= 0 && index < static_cast<int>(names.size())
               ? wxString(names[static_cast<std::size_t>(index)])
               : wxString();
}

void emptyGrid(wxGrid* grid)
{
    if (grid->GetNumberRows() > 0)
        grid->DeleteRows(0, grid->GetNumberRows());
}

} // namespace

void ZavokBoundaryPanel::setDetectedCouples(const std::vector<std::pair<int, int>>& couples,
                                            const std::vector<std::wstring>& names)
{
    wxGrid* grid = m_detectedCouplesGrid;
    grid->BeginBatch();
    emptyGrid(grid);
    if (!couples.empty())
        grid->AppendRows(static_cast<int>(couples.size()));
    for (std::size_t i = 0; i < couples.size(); ++i)
    {
        grid->SetCellValue(static_cast<int>(i), 0, nameAt(names, couples[i].first));
        grid->SetCellValue(static_cast<int>(i), 1, nameAt(names, couples[i].second));
    }
    const int width = std::max(20, grid->GetClientSize().x / 2 - 10);
    grid->SetColSize(0, width);
    grid->SetColSize(1, width);
    grid->EndBatch();
    grid->Layout();
    Layout();
}

void ZavokBoundaryPanel::setDetectedGroups(const std::vector<std::vector<int>>& groups,
                                           const std::vector<std::wstring>& groupNames,
                                           const std::vector<std::wstring>& names)
{
    wxGrid* grid = m_detectedGroupsGrid;
    grid->BeginBatch();
    emptyGrid(grid);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t k = 0; k < groups[g].size(); ++k)
        {
            grid->AppendRows(1);
            const int row = grid->GetNumberRows() - 1;
            if (k == 0)
                grid->SetCellValue(row, 0, nameAt(groupNames, static_cast<int>(g)));
            grid->SetCellValue(row, 1, nameAt(names, groups[g][k]));
        }
    grid->AutoSizeColumn(0);
    grid->SetColSize(1, std::max(20, grid->GetClientSize().x - grid->GetColSize(0) - 20));
    grid->EndBatch();
}

void ZavokBoundaryPanel::setIncreasedResistance(const std::vector<std::wstring>& names,
                                                const parameter_map_t& settings)
{
    m_boundaryToIncreaseChoice->Clear();
    m_increasedBoundaryChoice->Clear();
    for (const std::wstring& name : names)
    {
        m_boundaryToIncreaseChoice->Append(name);
        m_increasedBoundaryChoice->Append(name);
    }
    const IncreasedResistanceSelection s =
        increasedResistanceSelection(settings, static_cast<int>(names.size()));
    m_activeCheck->SetValue(s.active);
    m_boundaryToIncreaseChoice->SetSelection(s.boundaryToIncrease);
    m_increasedBoundaryChoice->SetSelection(s.increasedBoundary);
    m_toleranceChoice->SetSelection(
        s.tolerance < static_cast<int>(m_toleranceChoice->GetCount()) ? s.tolerance : -1);
}

void ZavokBoundaryPanel::OnIncreasedResistanceChanged(wxCommandEvent&)
{
    parameter_map_t settings;
    setParameter("active", settings, m_activeCheck->GetValue());
    setParameter("boundary_to_increase", settings, m_boundaryToIncreaseChoice->GetSelection());
    setParameter("increased_boundary", settings, m_increasedBoundaryChoice->GetSelection());
    setParameter("tolerance", settings, m_toleranceChoice->GetSelection());
    if (increasedResistanceCallback)
        increasedResistanceCallback(settings);
    // Consumed: the bridge never sees these controls.
}

void ZavokBoundaryPanel::setParamsPanelValues(const parameter_map_t& values)
{
    m_groupingParams->setValues(values);
}

void ZavokBoundaryPanel::setTimingValues(const parameter_map_t& values)
{
    m_timingParams->setValues(values);
}

void ZavokBoundaryPanel::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    unitsManager->setUnitsManager(units);
    unitsManager->updateControls();
    refreshControls(false);
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

void ZavokBoundaryPanel::setClimaticData(
    const std::vector<ky::heat_conduction_2d::ClimaticData>& data)
{
    climaticData = data;
    for (auto& page : pages)
        page.second->setClimaticData(data);
}

void ZavokBoundaryPanel::setBoundaryListCallback(boundary_list_callback_t callback)
{
    boundaryListCallback = callback;
    for (auto& page : pages)
        page.second->setBoundaryListCallback(callback);
}

void ZavokBoundaryPanel::setCouplingCallback(coupling_callback_t callback)
{
    couplingCallback = callback;
    for (auto& page : pages)
        page.second->setCouplingParametersCallback(callback);
}

void ZavokBoundaryPanel::highlightToolButton(bool on, wxWindow* button)
{
    if (!button)
        return;
    button->SetBackgroundColour(on ? wxColour(150, 150, 255) : wxNullColour);
    button->Enable(!on);
}

void ZavokBoundaryPanel::resetToolButtons()
{
    Freeze();
    highlightToolButton(false, m_assignLineButton);
    highlightToolButton(false, m_assignStripButton);
    highlightToolButton(false, m_getBoundaryButton);
    Thaw();
}

void ZavokBoundaryPanel::activateTool(wxWindow* button)
{
    resetToolButtons();
    highlightToolButton(true, button);
}

void ZavokBoundaryPanel::OnAssignLineButtonClick(wxCommandEvent& event)
{
    activateTool(m_assignLineButton);
    event.Skip();
}

void ZavokBoundaryPanel::OnAssignStripButtonClick(wxCommandEvent& event)
{
    activateTool(m_assignStripButton);
    event.Skip();
}

void ZavokBoundaryPanel::OnGetBoundaryButtonClick(wxCommandEvent& event)
{
    activateTool(m_getBoundaryButton);
    event.Skip();
}

void ZavokBoundaryPanel::openLibrary()
{
    // The folders may have changed since the window was made: a new window reads them, as the
    // material library does. Where the file is the same it takes the old window's root as it
    // is in memory: read back from the disk, it would lose the edits whose write failed.
    auto* old = library;
    library = nullptr;
    const boost::shared_ptr<bool> living = alive;
    BoundaryLibraryCallbacks callbacks;
    callbacks.sendToScene = [this, living](const LibraryBoundary& item)
    {
        if (*living)
            applyLibraryItem(item);
    };
    callbacks.getItemValue = [this, living](LibraryBoundary& item)
    { return *living && copyToLibraryItem(item); };
    callbacks.getEveryItem = [this, living](std::vector<LibraryBoundary>& items)
    {
        if (*living)
            collectLibraryItems(items);
    };
    callbacks.closed = [this, living]
    {
        if (*living)
            onLibraryClosed();
    };
    library = createBoundaryLibraryWindow(this, callbacks, sharedFolder, userFolder,
                                          old ? &old->getPanel()->getTree()->files() : nullptr);
    if (old)
    {
        old->getPanel()->getTree()->handOver(library->getPanel()->getTree()->files(),
                                             failureTeller);
        old->Hide();
        old->Destroy();
    }
    libraryPlaced = IsShownOnScreen();
}

void ZavokBoundaryPanel::hideLibrary()
{
    if (library)
        library->Hide();
}

wxFrame* ZavokBoundaryPanel::getLibraryWindow() const
{
    return library;
}

void ZavokBoundaryPanel::OnLibraryButtonClick(wxCommandEvent& event)
{
    if (!library)
        openLibrary();
    if (library)
    {
        if (!libraryPlaced)
            libraryPlaced = placeBoundaryLibraryWindow(this, library);
        library->Show();
    }
    event.Skip();
}

void ZavokBoundaryPanel::applyLibraryItem(const LibraryBoundary& item)
{
    if (!hasValidId())
        return;
    int id = 0;
    getParameterInt("id", boundary, id);
    boundary = boundaryFromLibraryItem(item.parameterMap, id);
    pushPageValues();
    refreshControls(false);
    if (boundaryChangedCallback)
        boundaryChangedCallback();
}

bool ZavokBoundaryPanel::copyToLibraryItem(LibraryBoundary& item)
{
    parameter_map_t copy;
    if (!boundaryToLibraryItem(boundary, copy))
    {
        wxMessageBox(_("Selected boundary depends on another boundary. Please remove this "
                       "dependency before performing this operation."),
                     _("Error"), wxOK, this);
        return false;
    }
    item.parameterMap = copy;
    return true;
}

void ZavokBoundaryPanel::collectLibraryItems(std::vector<LibraryBoundary>& items)
{
    ParameterVector all;
    if (boundaryListCallback)
        boundaryListCallback(all);
    items.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        items[i].parameterMap = all[i];
}

bool ZavokBoundaryPanel::saveUserBoundaries(bool tell)
{
    if (!library)
        return true;
    auto* tree = library->getPanel()->getTree();
    return tell ? tree->writeRootOrTell(1, library, failureTeller) : tree->saveRoot(1);
}

void ZavokBoundaryPanel::onLibraryClosed()
{
    saveUserBoundaries(true);
    library = nullptr;
}

} // namespace ZavokInteractiveWidgets
