#include "widgets/ZavokConstructionMaterials.h"
#include "core/NumberText.h"

#include "heat_conduction_2d/ImageLibrary.h"
#include "widgets/LayoutSupport.h"
#include "widgets/ZavokConstructionMaterialsHumidityUNI10456Dlg.h"
#include "widgets/ZavokTreeLibraryPanel.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZavokInteractiveWidgets
{

namespace
{

typedef ky::heat_conduction_2d::Material Material;

constexpr int customPage = 0;

/// The whole text as a finite number.
bool readNumber(const wxTextCtrl* text, double& value)
{
    return ky::readNumberText(text->GetValue().ToStdWstring(), value);
}

wxString fixed(double value, int decimals)
{
    return wxString(MaterialDatabaseComputation::fixed(value, decimals));
}

bool validIndex(int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

/// `control` as wide as the longest of `entries`, whichever of them it is later given.
template <class Control>
void widenFor(Control* control, const std::vector<std::wstring>& entries)
{
    for (const std::wstring& entry : entries)
        control->Append(wxString(entry));
    const int width = control->GetBestSize().x;
    control->Clear();
    control->SetMinSize(wxSize(width, -1));
}

/// A client size no larger than the screen leaves for the window with its frame.
wxSize withinScreen(const wxTopLevelWindow* window, wxSize client)
{
    client.DecTo(wxDisplay(window).GetClientArea().GetSize() -
                 (window->GetSize() - window->GetClientSize()));
    return client;
}

} // namespace

ZavokConstructionMaterials::ZavokConstructionMaterials(
    wxWindow* parent, const std::wstring& defaultFolder_, const std::wstring& userFolder_,
    const std::vector<ImageLibraryEntry>& imageLibraries, apply_material_t applyMaterial_,
    current_material_t currentMaterial_, project_materials_t projectMaterials_,
    const MaterialLibraryFiles* carried)
    : ZavokConstructionMaterialsBase(parent, wxID_ANY, _("Material Library"), wxDefaultPosition,
                                     wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxFRAME_TOOL_WINDOW |
                                         wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      computation(catalogue), defaultFolder(defaultFolder_), userFolder(userFolder_),
      applyMaterial(applyMaterial_), currentMaterial(currentMaterial_),
      projectMaterials(projectMaterials_)
{
    images.imageLibraries = imageLibraries;
    SetDoubleBuffered(true);
    m_notebook->SetDoubleBuffered(true);

    auto* tree = m_treeLibraryPanel->getTree();
    typedef ZavokTreeLibraryPanel<Material>::Tree::Files Files;
    m_treeLibraryPanel->setCallbacks([this](const Material& m) { sendToScene(m); },
                                     [this](Material& m) { return takeCurrent(m); },
                                     [this](std::vector<Material>& list) { collectProject(list); },
                                     Files::text_load_hook_t(), Files::binary_load_hook_t(),
                                     Files::text_save_hook_t(), Files::binary_save_hook_t(),
                                     Files::fallback_reader_t());
    images.install(tree->files());
    m_treeLibraryPanel->setCsvOptions(true, true);
    // The image hooks refer to members of this window, which die before the tree: the
    // destructor writes the user root itself.
    tree->writeRootsOnDestroy = false;
    std::vector<TreeLibraryRoot> roots(2);
    roots[0].label = _("Default materials").ToStdWstring();
    roots[0].path = defaultFolder + L"/customMaterials.bin";
    roots[0].readOnly = true;
    roots[1].label = _("User materials").ToStdWstring();
    roots[1].path = userFolder + L"/customMaterials.bin";
    roots[1].readOnly = false;
    tree->setRoots(_("Materials"), roots, carried);

    m_dryCheck->SetValue(true);
    computation.lastMasonryDry = computation.lastDry = true;

    catalogue = MaterialCatalogue::standard();
    for (const std::wstring& name : catalogue.groupNames)
        m_uni10351TypeList->Append(wxString(name));
    for (const std::wstring& name : catalogue.masonryNames)
        m_uni1745TypeList->Append(wxString(name));
    m_uni1745DensityText->Enable(false);
    m_uni1745MoistureText->Enable(false);
    m_uni10351DensityText->Enable(false);
    m_uni10351MoistureText->Enable(false);
    for (wxListBox* list : {m_uni1745TypeList, m_uni10351TypeList, m_uni10351SubTypeList})
        guardList(list);
    std::vector<std::wstring> subTypes, usages;
    for (const auto& names : catalogue.subTypeNames)
        subTypes.insert(subTypes.end(), names.begin(), names.end());
    for (const auto& group : catalogue.usageNames)
        for (const auto& names : group)
            usages.insert(usages.end(), names.begin(), names.end());
    widenFor(m_uni10351SubTypeList, subTypes);
    widenFor(m_usageChoice, usages);
    std::vector<std::wstring> names = catalogue.groupNames;
    names.insert(names.end(), catalogue.masonryNames.begin(), catalogue.masonryNames.end());
    int nameWidth = 0;
    for (const std::wstring& name : names)
        nameWidth = std::max(nameWidth, m_nameText->GetTextExtent(wxString(name)).x);
    m_nameText->SetMinSize(wxSize(nameWidth + 16, -1));
    // The window opens at the size of its largest page with the material's fields under it,
    // so that switching pages cuts nothing: the notebook is made as large as its tabs and the
    // calculators' pages in its frame (the library's tree scrolls).
    wxSize pages = m_notebook->GetMinSize();
    for (std::size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (static_cast<int>(i) != customPage)
            pages.IncTo(m_notebook->GetPage(i)->GetBestSize() +
                        wxSize(2, m_notebook->GetTabCtrlHeight() + 2));
    m_notebook->SetMinSize(pages);
    m_mainSizer->Show(m_summarySizer, true, true);
    SetClientSize(withinScreen(this, m_mainSizer->GetMinSize()));
    showSummary();
}

void ZavokConstructionMaterials::guardList(wxListBox* list)
{
    // The press reaches us before GTK takes the focus and selects; the selections it causes
    // are delivered before the deferred reset runs.
    list->Bind(wxEVT_LEFT_DOWN,
               [this, list](wxMouseEvent& event)
               {
                   ListGuard& guard = listGuards[list];
                   guard.clicked = true;
                   guard.clickedRow = list->HitTest(event.GetPosition());
                   CallAfter([this, list] { listGuards[list].clicked = false; });
                   event.Skip();
               });
    list->Bind(wxEVT_SET_FOCUS,
               [this, list](wxFocusEvent& event)
               {
                   ListGuard& guard = listGuards[list];
                   if (!guard.clicked && list->GetSelection() == wxNOT_FOUND)
                   {
                       guard.focused = true;
                       CallAfter([this, list] { listGuards[list].focused = false; });
                   }
                   event.Skip();
               });
}

bool ZavokConstructionMaterials::toolkitSelection(wxListBox* list, const wxCommandEvent& event)
{
    const auto found = listGuards.find(list);
    if (event.GetEventObject() != list || found == listGuards.end())
        return false;
    ListGuard& guard = found->second;
    bool toolkit = false;
    if (guard.clicked)
        toolkit = list->GetSelection() != guard.clickedRow;
    else if (guard.focused)
        toolkit = true;
    guard.focused = false;
    if (toolkit)
        list->SetSelection(wxNOT_FOUND);
    return toolkit;
}

ZavokConstructionMaterials::~ZavokConstructionMaterials()
{
    if (!m_treeLibraryPanel->getTree()->isHandedOver())
        saveUserMaterials(false);
}

bool ZavokConstructionMaterials::saveUserMaterials(
    bool tell, const boost::function<void(const wxString&)>& teller)
{
    // Root 1 is "User materials"; the default root is never written.
    auto* tree = m_treeLibraryPanel->getTree();
    if (tree->isHandedOver())
        return true;
    return tell ? tree->writeRootOrTell(1, this, teller) : tree->saveRoot(1);
}

void ZavokConstructionMaterials::handOver(ZavokConstructionMaterials& next,
                                          const boost::function<void(const wxString&)>& teller)
{
    m_treeLibraryPanel->getTree()->handOver(next.libraryFiles(), teller);
}

const MaterialLibraryFiles& ZavokConstructionMaterials::libraryFiles()
{
    return m_treeLibraryPanel->getTree()->files();
}

void ZavokConstructionMaterials::setSendOnSelect(bool send)
{
    m_treeLibraryPanel->setSendOnSelect(send);
}

void ZavokConstructionMaterials::showSummary()
{
    m_mainSizer->Show(m_summarySizer, m_notebook->GetSelection() != customPage, true);
    // The window keeps the size the user gave it; it only grows where the page shown needs
    // more room.
    const wxSize needed = withinScreen(this, m_mainSizer->GetMinSize());
    const wxSize size = GetClientSize();
    if (needed.x > size.x || needed.y > size.y)
        SetClientSize(wxSize(std::max(needed.x, size.x), std::max(needed.y, size.y)));
    Layout();
}

void ZavokConstructionMaterials::forEachLibraryMaterial(const boost::function<void(Material&)>& f)
{
    const auto& top = m_treeLibraryPanel->getTree()->files().topNode;
    if (top && f)
        top->forEachValue([&f](Material& m) { f(m); });
}

int ZavokConstructionMaterials::copyImage(int from, int id, int to) const
{
    const auto& list = images.imageLibraries;
    if (!validIndex(from, list.size()) || !validIndex(to, list.size()) || !list[from].library ||
        !list[to].library || !list[from].library->isSlotUsed(id))
        return -1;
    const auto& entry = list[from].library->getImage(id);
    return list[to].library->addImage(entry.image, entry.identity, false);
}

void ZavokConstructionMaterials::sendToScene(const Material& material)
{
    if (material.textureLibraryID == 1 || material.textureLibraryID == 2)
    {
        Material copy = material;
        copy.textureID = copyImage(material.textureLibraryID, material.textureID, 0);
        copy.textureLibraryID = copy.textureID < 0 ? -1 : 0;
        if (applyMaterial)
            applyMaterial(copy);
        return;
    }
    if (applyMaterial)
        applyMaterial(material);
}

bool ZavokConstructionMaterials::takeCurrent(Material& material)
{
    if (!currentMaterial || !currentMaterial(scratch))
        return false;
    moveTextureToLibrary(scratch);
    material = scratch;
    return true;
}

void ZavokConstructionMaterials::collectProject(std::vector<Material>& materials)
{
    if (projectMaterials)
        projectMaterials(materials);
    for (Material& m : materials)
        moveTextureToLibrary(m);
}

void ZavokConstructionMaterials::moveTextureToLibrary(Material& material)
{
    constexpr int userImages = 2;
    if (material.textureLibraryID != 0)
        return;
    material.textureID = copyImage(0, material.textureID, userImages);
    material.textureLibraryID = material.textureID < 0 ? -1 : userImages;
}

void ZavokConstructionMaterials::recompute(bool force)
{
    MaterialDatabaseInputs in;
    in.page = m_notebook->GetSelection();
    in.dry = m_dryCheck->GetValue();
    const bool masonry = in.page == MaterialDatabaseInputs::masonryPage;
    if (!masonry && in.page != MaterialDatabaseInputs::materialsPage)
        return;
    wxTextCtrl* densityText = masonry ? m_uni1745DensityText : m_uni10351DensityText;
    wxTextCtrl* moistureText = masonry ? m_uni1745MoistureText : m_uni10351MoistureText;
    if (!readNumber(densityText, in.density))
        return;
    double moisture = 0;
    if (moistureText->IsEnabled() && !readNumber(moistureText, moisture))
        return;
    in.moisture = moisture / 100;
    if (masonry)
    {
        in.fractile90 = !m_p50Radio->GetValue();
        in.masonryType = m_uni1745TypeList->GetSelection();
    }
    else
    {
        in.group = m_uni10351TypeList->GetSelection();
        in.subType = m_uni10351SubTypeList->GetSelection();
        in.usage = m_usageChoice->GetSelection();
    }

    MaterialDatabaseComputation::Result r;
    const auto outcome = computation.compute(in, force, r);
    if (outcome == MaterialDatabaseComputation::Outcome::refused)
    {
        // In front of this window, which the user is typing in; nothing reaches the panel.
        wxMessageBox(wxString::Format(_("Volumetric mass out of bounds. Please insert a value "
                                        "between %.2f and %.2f."),
                                      r.minDensity, r.maxDensity),
                     _("Error"), wxOK, this);
        densityText->ChangeValue(fixed(r.minDensity, 2));
        densityText->SetFocus();
        return;
    }
    if (outcome != MaterialDatabaseComputation::Outcome::computed)
        return;
    m_nameText->ChangeValue(wxString(r.fields.name));
    m_conductivityText->ChangeValue(wxString(r.fields.base));
    m_correctionText->ChangeValue(wxString(r.fields.correction));
    m_emissivityText->ChangeValue(wxString(r.fields.emissivity));
    m_vapourDiffusionText->ChangeValue(wxString(r.fields.vapour));

    // A row without a vapour factor sends none (the field says "Unavailable"): the panel
    // then asks for the user's value instead of keeping the previous material's.
    const Material m = MaterialDatabaseComputation::materialFromFields(r.fields, r.density);
    if (applyMaterial)
        applyMaterial(m);
}

void ZavokConstructionMaterials::OnClose(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
}

void ZavokConstructionMaterials::OnNotebookPageChanged(wxAuiNotebookEvent& event)
{
    showSummary();
    event.Skip();
}

void ZavokConstructionMaterials::showDensityRange(wxTextCtrl* density, wxStaticText* rangeLabel,
                                                  const MaterialCatalogue::builder_t& keys)
{
    const auto range = MaterialCatalogue::densityRange(keys);
    density->Enable(keys.keys.size() > 1);
    density->ChangeValue(fixed(range.first, 2));
    if (range.first == range.second)
        rangeLabel->SetLabel(wxEmptyString);
    else
        rangeLabel->SetLabel(
            wxString::Format(layout::tr("(%.2f - %.2f kg/m\xC2\xB3)"), range.first, range.second));
}

void ZavokConstructionMaterials::showNoData(wxTextCtrl* density, wxTextCtrl* moisture,
                                            wxStaticText* rangeLabel)
{
    density->Enable(false);
    moisture->Enable(false);
    rangeLabel->SetLabel(_("No values are available for this material"));
    for (wxTextCtrl* field : {m_nameText, m_conductivityText, m_correctionText, m_emissivityText,
                              m_vapourDiffusionText})
        field->ChangeValue(wxEmptyString);
}

void ZavokConstructionMaterials::showSource(wxWindow* page, wxStaticText* label,
                                            const wxString& standard, const std::string& source,
                                            const std::string& vapourSource, bool hasData)
{
    // The notes are the catalogue's own texts: the catalogues give them in the interface's
    // language.
    const auto note = [](const std::string& english)
    { return wxGetTranslation(wxString::FromUTF8(english.c_str())); };
    wxString text;
    if (hasData && source.empty() && vapourSource.empty())
        text = wxString::Format(_("Source: %s"), standard);
    else if (hasData && source.empty())
        text = wxString::Format(_("Source: %s"), standard + "; " + note(vapourSource));
    else if (hasData)
        text = wxString::Format(_("Not from %s. Source: %s"), standard, note(source));
    label->SetLabel(text);
    // Sources are long; wrapped, they never widen the window, but may make it taller.
    label->Wrap(std::max(200, page->GetClientSize().x - 10));
    showSummary();
}

void ZavokConstructionMaterials::OnUni1745TypeSelected(wxCommandEvent& event)
{
    event.Skip();
    if (toolkitSelection(m_uni1745TypeList, event))
        return;
    const int t = m_uni1745TypeList->GetSelection();
    m_uni1745DensityText->ChangeValue("-");
    m_uni1745MoistureText->ChangeValue("-");
    m_uni1745DensityText->Enable(true);
    m_uni1745MoistureText->Enable(true);
    const bool typeSelected = validIndex(t, catalogue.masonryNames.size());
    const auto ti = static_cast<std::size_t>(t);
    showSource(m_uni1745Page, m_uni1745SourceLabel, "UNI 1745",
               typeSelected ? catalogue.masonrySources[ti] : std::string(),
               typeSelected ? catalogue.masonryVapourSources[ti] : std::string(),
               typeSelected && catalogue.masonryHasData(t));
    if (!typeSelected)
    {
        m_uni1745DensityText->Enable(false);
        m_uni1745MoistureText->Enable(false);
        m_uni1745DensityNoteLabel->SetLabel(wxEmptyString);
        m_computeWithIso10456Button->Enable(false);
        return;
    }
    const auto i = static_cast<std::size_t>(t);
    if (!catalogue.masonryHasData(t))
    {
        m_computeWithIso10456Button->Enable(false);
        showNoData(m_uni1745DensityText, m_uni1745MoistureText, m_uni1745DensityNoteLabel);
        m_uni1745Page->Layout();
        return;
    }
    if (catalogue.masonryMoistureFactor[i] != 0)
        m_uni1745MoistureText->ChangeValue("0.00");
    else
        m_uni1745MoistureText->Enable(false);
    showDensityRange(m_uni1745DensityText, m_uni1745DensityNoteLabel,
                     catalogue.masonryConductivity90Keys[i]);
    constexpr double eps = std::numeric_limits<double>::epsilon();
    m_computeWithIso10456Button->Enable(catalogue.masonryMoisture50[i] > eps ||
                                        catalogue.masonryMoisture80[i] > eps);
    m_uni1745Page->Layout();
    recompute(true);
}

void ZavokConstructionMaterials::OnP50Selected(wxCommandEvent& event)
{
    event.Skip();
    recompute(true);
}

void ZavokConstructionMaterials::OnP90Selected(wxCommandEvent& event)
{
    event.Skip();
    recompute(true);
}

void ZavokConstructionMaterials::OnUni1745DensityKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxCommandEvent enter;
    OnUni1745DensityEnter(enter);
}

void ZavokConstructionMaterials::OnUni1745DensityEnter(wxCommandEvent& event)
{
    event.Skip();
    recompute(false);
}

void ZavokConstructionMaterials::OnUni1745MoistureKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxCommandEvent enter;
    OnUni1745MoistureEnter(enter);
}

void ZavokConstructionMaterials::OnUni1745MoistureEnter(wxCommandEvent& event)
{
    event.Skip();
    recompute(false);
}

void ZavokConstructionMaterials::OnComputeWithIso10456(wxCommandEvent& event)
{
    event.Skip();
    ZavokConstructionMaterialsHumidityUNI10456Dlg dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const int t = m_uni1745TypeList->GetSelection();
    if (!validIndex(t, catalogue.masonryNames.size()))
        return;
    const auto i = static_cast<std::size_t>(t);
    const double u = dialog.humidityCondition == 1 ? catalogue.masonryMoisture80[i]
                                                   : catalogue.masonryMoisture50[i];
    m_uni1745MoistureText->ChangeValue(fixed(u * 100, 2));
    recompute(false);
}

void ZavokConstructionMaterials::OnUni10351TypeSelected(wxCommandEvent& event)
{
    event.Skip();
    if (toolkitSelection(m_uni10351TypeList, event))
        return;
    m_uni10351SubTypeList->Clear();
    const int g = m_uni10351TypeList->GetSelection();
    if (!validIndex(g, catalogue.groupNames.size()))
    {
        m_uni10351SourceLabel->SetLabel(wxEmptyString);
        return;
    }
    for (const std::wstring& name : catalogue.subTypeNames[static_cast<std::size_t>(g)])
        m_uni10351SubTypeList->Append(wxString(name));
    if (!m_uni10351SubTypeList->IsEmpty())
        m_uni10351SubTypeList->SetSelection(0);
    wxCommandEvent subType(wxEVT_LISTBOX, m_uni10351SubTypeList->GetId());
    subType.SetInt(m_uni10351SubTypeList->GetSelection());
    OnUni10351SubTypeSelected(subType);
    m_uni10351Page->Layout();
}

void ZavokConstructionMaterials::OnUni10351SubTypeSelected(wxCommandEvent& event)
{
    event.Skip();
    if (toolkitSelection(m_uni10351SubTypeList, event))
        return;
    const int g = m_uni10351TypeList->GetSelection();
    const int s = m_uni10351SubTypeList->GetSelection();
    m_usageChoice->Clear();
    m_uni10351DensityText->ChangeValue("-");
    m_uni10351MoistureText->ChangeValue("-");
    m_uni10351DensityText->Enable(true);
    m_uni10351MoistureText->Enable(true);
    const bool selected = validIndex(g, catalogue.groupNames.size()) &&
                          validIndex(s, catalogue.subTypeNames[static_cast<std::size_t>(g)].size());
    const auto gi = static_cast<std::size_t>(g);
    const auto si = static_cast<std::size_t>(s);
    showSource(m_uni10351Page, m_uni10351SourceLabel, "UNI 10351",
               selected ? catalogue.subTypeSources[gi][si] : std::string(),
               selected ? catalogue.subTypeVapourSources[gi][si] : std::string(),
               selected && catalogue.hasData(g, s));
    if (!selected || !catalogue.hasData(g, s))
    {
        m_usageChoice->Append(_("Standard"));
        m_usageChoice->SetSelection(0);
        if (selected)
            showNoData(m_uni10351DensityText, m_uni10351MoistureText, m_uni10351DensityNoteLabel);
        else
        {
            m_uni10351DensityText->Enable(false);
            m_uni10351MoistureText->Enable(false);
            m_uni10351DensityNoteLabel->SetLabel(wxEmptyString);
        }
        m_uni10351Page->Layout();
        return;
    }
    const auto& references = catalogue.moistureReference[gi];
    if (!references.empty() && si < references.size() &&
        si < catalogue.moistureCoefficient[gi].size() && catalogue.moistureCoefficient[gi][si] != 0)
        m_uni10351MoistureText->ChangeValue(fixed(references[si] * 100, 2));
    else
        m_uni10351MoistureText->Enable(false);
    showDensityRange(m_uni10351DensityText, m_uni10351DensityNoteLabel,
                     catalogue.conductivityKeys[gi][si]);
    const auto& usages = catalogue.usageNames[gi];
    if (si < usages.size() && !usages[si].empty())
        for (const std::wstring& name : usages[si])
            m_usageChoice->Append(wxString(name));
    else
        m_usageChoice->Append(_("Standard"));
    m_usageChoice->SetSelection(0);
    wxCommandEvent usage(wxEVT_CHOICE, m_usageChoice->GetId());
    usage.SetInt(0);
    OnUsageChoice(usage);
    m_uni10351Page->Layout();
}

void ZavokConstructionMaterials::OnUni10351DensityKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxCommandEvent enter;
    OnUni10351DensityEnter(enter);
}

void ZavokConstructionMaterials::OnUni10351DensityEnter(wxCommandEvent& event)
{
    event.Skip();
    recompute(false);
}

void ZavokConstructionMaterials::OnUni10351MoistureKillFocus(wxFocusEvent& event)
{
    event.Skip();
    wxCommandEvent enter;
    OnUni10351MoistureEnter(enter);
}

void ZavokConstructionMaterials::OnUni10351MoistureEnter(wxCommandEvent& event)
{
    event.Skip();
    recompute(false);
}

void ZavokConstructionMaterials::OnUsageChoice(wxCommandEvent& event)
{
    event.Skip();
    recompute(true);
}

void ZavokConstructionMaterials::OnDryCheck(wxCommandEvent& event)
{
    event.Skip();
    recompute(true);
}

} // namespace ZavokInteractiveWidgets
