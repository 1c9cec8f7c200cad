#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "core/NumberText.h"

#include "core/Translate.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/MaterialValueCheck.h"
#include "heat_conduction_2d/VapourFactor.h"
#include "heat_conduction_2d/ZeroConductivity.h"
#include "widgets/LayoutSupport.h"
#include "widgets/RefusedText.h"
#include "widgets/ZCMPCurveEditorDlg.h"
#include "widgets/ZavokConstructionMaterials.h"
#include "widgets/ZavokImageLibraryDlg.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokUnitsManager.h"
#include "widgets_core/MaterialPropertyCalculators.h"
#include "widgets_core/VapourFactorText.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/display.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

namespace ZavokInteractiveWidgets
{

namespace
{

typedef ky::heat_conduction_2d::Material Material;

struct MaterialTypeRow
{
    int maskBit;
    const char* label;
    int code;
    const char* name;
    float colour[4];
};

const MaterialTypeRow materialTypeRows[] = {
    {0x01, "Standard", Material::standard, "Standard", {1, 1, 0, 1}},
    {0x01, "Standard segment", Material::standard_segment, "Standard", {1, 1, 0, 1}},
    {0x02, "Adiabatic", Material::adiabatic, "Adiabatic", {0, 0.7f, 0, 1}},
    {0x04,
     "10077-2 Insulation",
     Material::insulation_10077,
     "Insulation panel",
     {0.9f, 0.8f, 0, 1}},
    {0x08, "Cavity", Material::cavity, "Cavity", {0, 0.4f, 0, 1}},
    {0x10, "Gas", Material::gas, "Air", {0.4f, 0.4f, 0.4f, 1}},
    {0x20, "Transparent", Material::transparent, "Transparent", {0.5f, 0.5f, 0.5f, 1}},
    {0x40, "13947 Screw", Material::screw_13947, "Screw", {0.7f, 0.1f, 0, 1}},
    {0x80, "10077 r.s.b. segment", Material::rsb_segment_10077, "R.s.b. segment", {1, 0.5f, 0, 1}},
};

const std::pair<const char*, int> cavityEntries[] = {
    {"6946 unventilated", 0},         {"10077 unventilated", 3},
    {"10077 slightly ventilated", 4}, {"10077 (2012) unventilated", 7},
    {"10077 r.s.b. unventilated", 9}, {"10077 r.s.b. slightly ventilated", 10}};

const std::pair<const char*, int> flowEntries[] = {
    {"Use default", 0}, {"Horizontal", 1}, {"Upwards", 2}, {"Downwards", 3}};

/// The property keys in the order of the grid's rows.
const char* const propertyKeys[] = {"cavity_type",
                                    "flow_direction",
                                    "name",
                                    "isotropic",
                                    "constant_conductivity",
                                    "conductivity_x",
                                    "conductivity_y",
                                    "dy_conductivity_x",
                                    "dy_conductivity_y",
                                    "screw_eq_conductivity",
                                    "emissivity",
                                    "volumetric_mass",
                                    "dynamic_viscosity",
                                    "gas_conductivity",
                                    "specific_thermal_capacity",
                                    "vapour_diffusion",
                                    "color",
                                    "texture",
                                    "thickness",
                                    "layer_thickness",
                                    "notes"};
constexpr int propertyRows = 21;

bool isSegmentType(int type)
{
    return type == Material::standard_segment || type == Material::rsb_segment_10077;
}

bool typedNumber(const wxString& text, double& value)
{
    return ky::readNumberText(text.ToStdWstring(), value);
}

double calculatorValue(const char* key, const parameter_map_t& values)
{
    double v = 0;
    ky::getDoubleParameter(key, values, v);
    return v;
}

ParamDescriptor calculatorField(const wxString& name, const char* bind, const wxString& unit,
                                const char* format)
{
    ParamDescriptor d;
    d["name"] = name.ToStdWstring();
    d["bind"] = std::string(bind);
    d["type"] = std::string("double");
    d["unit"] = unit.ToStdWstring();
    if (format)
        d["format"] = std::wstring(wxString(format).ToStdWstring());
    return d;
}

} // namespace

ZavokConstructionMaterialsPanel::ZavokConstructionMaterialsPanel(wxWindow* parent, wxWindowID id,
                                                                 const wxPoint& pos,
                                                                 const wxSize& size, int typesMask,
                                                                 long style, const wxString& name)
    : ZavokConstructionMaterialsPanelBase(parent, id, pos, size, style), typeIndex(11, -1),
      cavityIndex(11, -1), flowIndex(4, -1), material(new Material()),
      unitsManager(new ZavokUnitsManager()), offeredTypes(typesMask)
{
    SetName(name);
    fillTypeChoice();

    int columns = 0;
    for (const wxSizerItem* item : m_propertiesSizer->GetChildren())
    {
        const auto* gb = static_cast<const wxGBSizerItem*>(item);
        columns = std::max(columns, gb->GetPos().GetCol() + gb->GetSpan().GetColspan());
    }
    cellWindows.assign(propertyRows, std::vector<wxWindow*>(static_cast<std::size_t>(columns)));
    for (int r = 0; r < propertyRows; ++r)
        for (int c = 0; c < columns; ++c)
            if (wxGBSizerItem* item = m_propertiesSizer->FindItemAtPosition(wxGBPosition(r, c)))
                cellWindows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    item->GetWindow();

    fillCavityChoice();
    for (const auto& entry : flowEntries)
    {
        flowIndex[static_cast<std::size_t>(entry.second)] = static_cast<int>(flowCodes.size());
        flowCodes.push_back(entry.second);
        m_flowDirectionChoice->Append(wxGetTranslation(entry.first));
    }
    for (int r = 0; r < propertyRows; ++r)
        keyRows[propertyKeys[r]] = r;

    // GTK's entry frame takes most of a 40-pixel field: leave room for a scale such as "1.00".
    const int scaleWidth =
        m_textureSizeText->GetSizeFromTextSize(m_textureSizeText->GetTextExtent("00.00")).x;
    if (scaleWidth > m_textureSizeText->GetMinSize().x)
        m_textureSizeText->SetMinSize(wxSize(scaleWidth, -1));
    // The picture leaves the button's fixed height room for the frame the theme draws round
    // it (measured with a picture taller than the button; the button widens with its row).
    const wxSize button = m_textureButton->GetSize();
    const int tall = button.y + 16;
    m_textureButton->SetBitmap(wxBitmap(16, tall));
    m_textureButton->InvalidateBestSize();
    textureFrameHeight = m_textureButton->GetBestSize().y - tall;
    wxImage grey(std::max(button.x - 8, 16), std::max(button.y - textureFrameHeight, 16), false);
    std::memset(grey.GetData(), 200,
                static_cast<std::size_t>(grey.GetWidth()) * grey.GetHeight() * 3);
    placeholder = wxBitmap(grey);
    m_textureButton->SetBitmap(placeholder);

    const wxString conductivityUnit = _("W/mK");
    resistanceDescriptors = {
        calculatorField(_("Resistance (R):"), "r", layout::tr("m\xC2\xB2K/W"), "%.3f"),
        calculatorField(_("Thickness:"), "s", "cm", "%.3f")};
    screwDescriptors = {calculatorField(layout::tr("Conductivity (\xCE\xBBs):"), "lambda",
                                        conductivityUnit, "%.3f"),
                        calculatorField(_("Real diameter (Ds):"), "ds", "mm", "%.3f"),
                        calculatorField(_("Screws distance (ls):"), "ls", "mm", "%.3f")};
    airThicknessDescriptors = {calculatorField(_("Eq. thickness (Sd):"), "sd", "m", nullptr),
                               calculatorField(_("Thickness:"), "s", "cm", nullptr)};
    permeabilityDescriptors = {
        calculatorField(_("Vapour permeability:"), "delta", "E-12 kg/msPa", nullptr)};

    unitsManager->addControl(m_conductivityText, m_conductivityUnitLabel, L"%.5f");
    unitsManager->addControl(m_conductivityYText, m_conductivityYUnitLabel, L"%.5f");
    unitsManager->addControl(m_eqConductivityText, m_eqConductivityUnitLabel, L"%.3f");
    unitsManager->addControl(m_volumetricMassText, m_volumetricMassUnitLabel, L"%.4G");
    unitsManager->addControl(m_dynamicViscosityText, m_dynamicViscosityUnitLabel, L"%.4G");
    unitsManager->addControl(m_gasConductivityText, m_gasConductivityUnitLabel, L"%.4G");
    unitsManager->addControl(m_specificHeatText, m_specificHeatUnitLabel, L"%.4G");
    unitsManager->addControl(m_thicknessText, m_thicknessUnitLabel, L"%.3f");
    unitsManager->addControl(m_layerThicknessText, m_layerThicknessUnitLabel, L"%.3f");
    // An empty vapour field is only ever shown for a factor that is not given.
    m_vapourDiffusionText->SetHint(_("not given"));
    layout::makeRoomFor(m_vapourDiffusionText, m_vapourDiffusionText->GetHint());

    writeControls();
    m_sameNameCheck->Hide();
    m_sameColourOrTextureCheck->Hide();
    m_thicknessToAllCheck->Hide();
    m_okButton->Hide();
    Layout();
}

ZavokConstructionMaterialsPanel::~ZavokConstructionMaterialsPanel()
{
    // The library window is a child: it goes with the panel, writing its user root.
    if (libraryWindow)
        delete libraryWindow.get();
}

void ZavokConstructionMaterialsPanel::refreshFromMaterial()
{
    if (initialised)
        return;
    initialised = true;
    writeControls();
    layoutRows();
}

Material ZavokConstructionMaterialsPanel::getMaterial(bool moveTexture)
{
    Material copy = *material;
    if (moveTexture)
        moveTextureToCurrentLibrary(copy);
    ky::heat_conduction_2d::sharedPanelMaterial() = copy;
    return copy;
}

void ZavokConstructionMaterialsPanel::setMaterial(const Material& m)
{
    *material = m;
    if (material->type == Material::gas && std::isfinite(material->gasConductivity) &&
        material->gasConductivity > 0)
        material->conductivity = {material->gasConductivity, material->gasConductivity};
    showOtherMaterial();
}

void ZavokConstructionMaterialsPanel::refreshControls()
{
    Freeze();
    for (int tool = toolAssign; tool <= toolEraseAll; ++tool)
    {
        toolButton(tool)->SetBackgroundColour(wxNullColour);
        toolButton(tool)->Enable(true);
    }
    m_sameNameCheck->Hide();
    m_sameColourOrTextureCheck->Hide();
    m_thicknessToAllCheck->Hide();
    m_okButton->Hide();
    Layout();
    if (layoutChanged)
        layoutChanged();
    pickState = false;
    Thaw();
}

void ZavokConstructionMaterialsPanel::enterPickMode()
{
    Freeze();
    for (int tool = toolAssign; tool <= toolEraseAll; ++tool)
        toolButton(tool)->Enable(false);
    m_sameNameCheck->Show();
    m_sameColourOrTextureCheck->Show();
    m_thicknessToAllCheck->SetValue(false);
    m_thicknessToAllCheck->Show();
    m_okButton->Show();
    Layout();
    if (layoutChanged)
        layoutChanged();
    pickState = true;
    // The options appear below the fields, where a page that scrolls may end: its overlay
    // scroll bar would not show that the OK is there.
    layout::scrollIntoView(m_sameNameCheck, m_okButton);
    Thaw();
}

void ZavokConstructionMaterialsPanel::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units_)
{
    units = units_;
    unitsManager->setUnitsManager(units);
    unitsManager->updateControls();
    writeControls();
    Layout();
}

void ZavokConstructionMaterialsPanel::setDataFolders(const std::wstring& dataFolder,
                                                     const std::wstring& userFolder,
                                                     const std::wstring& fontsFolder)
{
    folders = {dataFolder, userFolder, fontsFolder};
}

bool ZavokConstructionMaterialsPanel::SetBackgroundColour(const wxColour& colour)
{
    if (m_texturePanel)
        m_texturePanel->SetBackgroundColour(colour);
    return ZavokConstructionMaterialsPanelBase::SetBackgroundColour(colour);
}

wxBitmapButton* ZavokConstructionMaterialsPanel::toolButton(int tool) const
{
    switch (tool)
    {
    case toolAssign:
        return m_assignMaterialsButton;
    case toolModify:
        return m_modifyMaterialButton;
    case toolGet:
        return m_getMaterialsButton;
    case toolErase:
        return m_eraseMaterialsButton;
    case toolEraseSegment:
        return m_eraseSegmentMaterialsButton;
    default:
        return m_eraseAllMaterialsButton;
    }
}

bool ZavokConstructionMaterialsPanel::toolHighlighted(int tool) const
{
    const wxBitmapButton* button = toolButton(tool);
    return button->UseBackgroundColour() && !button->IsEnabled();
}

void ZavokConstructionMaterialsPanel::highlightTool(int tool)
{
    for (int t = toolAssign; t <= toolEraseSegment; ++t)
    {
        toolButton(t)->SetBackgroundColour(wxNullColour);
        toolButton(t)->Enable(true);
    }
    toolButton(tool)->SetBackgroundColour(wxColour(150, 150, 255));
    toolButton(tool)->Enable(false);
}

wxWindow* ZavokConstructionMaterialsPanel::cellWindow(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(cellWindows.size()) || column < 0 ||
        column >= static_cast<int>(cellWindows[static_cast<std::size_t>(row)].size()))
        return nullptr;
    return cellWindows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::vector<std::string> ZavokConstructionMaterialsPanel::visibleKeys() const
{
    const int type = material->type;
    std::vector<std::string> conductivity;
    const bool single = material->isotropic || type == Material::gas;
    if (!material->constant_conductivity && initialised)
        conductivity = single ? std::vector<std::string>{"dy_conductivity_x"}
                              : std::vector<std::string>{"dy_conductivity_x", "dy_conductivity_y"};
    else
        conductivity = single ? std::vector<std::string>{"conductivity_x"}
                              : std::vector<std::string>{"conductivity_x", "conductivity_y"};
    std::vector<std::string> keys;
    auto add = [&keys](std::initializer_list<const char*> list)
    {
        for (const char* k : list)
            keys.push_back(k);
    };
    auto later = [&](std::initializer_list<const char*> list)
    {
        if (initialised)
            add(list);
    };
    switch (type)
    {
    case Material::standard:
        add({"name", "isotropic"});
        later({"constant_conductivity"});
        keys.insert(keys.end(), conductivity.begin(), conductivity.end());
        later({"volumetric_mass", "specific_thermal_capacity"});
        add({"emissivity", "vapour_diffusion", "color", "texture", "thickness", "notes"});
        break;
    case Material::standard_segment:
    case Material::rsb_segment_10077:
        add({"name", "emissivity", "vapour_diffusion", "color", "layer_thickness", "notes"});
        break;
    case Material::insulation_10077:
        add({"name"});
        later({"specific_thermal_capacity"});
        add({"color", "texture", "thickness", "notes"});
        break;
    case Material::cavity:
        add({"cavity_type", "flow_direction", "name"});
        later({"specific_thermal_capacity"});
        add({"color", "texture", "thickness", "notes"});
        break;
    case Material::gas:
        add({"name", "volumetric_mass", "dynamic_viscosity", "gas_conductivity",
             "specific_thermal_capacity", "vapour_diffusion", "color", "texture", "thickness",
             "notes"});
        break;
    case Material::screw_13947:
        add({"name", "screw_eq_conductivity"});
        later({"specific_thermal_capacity"});
        add({"color", "texture", "thickness", "notes"});
        break;
    default: // adiabatic, transparent
        add({"name", "color", "texture", "thickness", "notes"});
        break;
    }
    return keys;
}

void ZavokConstructionMaterialsPanel::layoutRows()
{
    const int selected = m_typeChoice->GetSelection();
    if (selected >= 0 && selected < static_cast<int>(typeCodes.size()))
        material->type = static_cast<Material::Type>(typeCodes[static_cast<std::size_t>(selected)]);
    const wxString conductivity = material->isotropic || material->type == Material::gas
                                      ? _("Conductivity")
                                      : _("Conductivity X");
    m_conductivityLabel->SetLabel(conductivity + ":");
    m_conductivityCurveLabel->SetLabel(conductivity + ":");

    m_propertiesSizer->Clear(false);
    for (const auto& row : cellWindows)
        for (wxWindow* w : row)
            if (w)
                w->Hide();
    int display = 0;
    for (const std::string& key : visibleKeys())
    {
        const auto found = keyRows.find(key);
        if (found == keyRows.end())
            continue;
        const auto& row = cellWindows[static_cast<std::size_t>(found->second)];
        for (std::size_t c = 0; c < row.size();)
        {
            std::size_t span = 1;
            while (c + span < row.size() && row[c + span] == row[c])
                ++span;
            if (wxWindow* w = row[c])
            {
                w->Show();
                int flags = 0;
                if (c <= 1)
                    flags |= wxALL;
                if (span > 1 || c == 1)
                    flags |= wxEXPAND;
                else
                    flags |= wxALIGN_CENTER_VERTICAL;
                m_propertiesSizer->Add(w, wxGBPosition(display, static_cast<int>(c)),
                                       wxGBSpan(1, static_cast<int>(span)), flags, 5);
            }
            c += span;
        }
        ++display;
    }
    Layout();
    if (m_mainSizer)
        m_mainSizer->Fit(this);
    if (layoutChanged)
        layoutChanged();
}

namespace
{
bool isNewerCavityType(int code)
{
    return code == Material::cavity_10077_2012_unventilated ||
           code == Material::cavity_10077_rsb_unventilated ||
           code == Material::cavity_10077_rsb_slightly_ventilated;
}
} // namespace

void ZavokConstructionMaterialsPanel::fillTypeChoice()
{
    m_typeChoice->Clear();
    typeCodes.clear();
    std::fill(typeIndex.begin(), typeIndex.end(), -1);
    for (const MaterialTypeRow& row : materialTypeRows)
        if ((offeredTypes & row.maskBit) &&
            (showRsbSegmentType || row.code != Material::rsb_segment_10077))
        {
            typeIndex[static_cast<std::size_t>(row.code)] = static_cast<int>(typeCodes.size());
            typeCodes.push_back(row.code);
            m_typeChoice->Append(wxGetTranslation(row.label));
        }
}

void ZavokConstructionMaterialsPanel::fillCavityChoice()
{
    m_cavityTypeChoice->Clear();
    cavityCodes.clear();
    std::fill(cavityIndex.begin(), cavityIndex.end(), -1);
    for (const auto& entry : cavityEntries)
        if (showNewerCavityTypes || !isNewerCavityType(entry.second))
        {
            cavityIndex[static_cast<std::size_t>(entry.second)] =
                static_cast<int>(cavityCodes.size());
            cavityCodes.push_back(entry.second);
            m_cavityTypeChoice->Append(wxGetTranslation(entry.first));
        }
}

void ZavokConstructionMaterialsPanel::hideChoiceEntries(bool newerCavityTypes, bool rsbSegmentType)
{
    if (newerCavityTypes == showNewerCavityTypes && rsbSegmentType == showRsbSegmentType)
        return;
    showNewerCavityTypes = newerCavityTypes;
    showRsbSegmentType = rsbSegmentType;
    // The choices map positions to stored codes through the index tables, so a material keeps
    // its codes; one whose code is no longer offered shows no selection until the user picks.
    fillTypeChoice();
    fillCavityChoice();
    if (initialised)
        writeControls();
    else
    {
        auto select = [](wxChoice* choice, const std::vector<int>& index, int code)
        {
            const bool known = code >= 0 && code < static_cast<int>(index.size());
            choice->SetSelection(known ? index[static_cast<std::size_t>(code)] : wxNOT_FOUND);
        };
        select(m_typeChoice, typeIndex, material->type);
        select(m_cavityTypeChoice, cavityIndex, material->cavity_type);
    }
    if (layoutChanged)
        layoutChanged();
}

void ZavokConstructionMaterialsPanel::showNumbers()
{
    unitsManager->setValue(m_conductivityText, material->conductivity.x);
    unitsManager->setValue(m_conductivityYText, material->conductivity.y);
    unitsManager->setValue(m_eqConductivityText, material->conductivity.x);
    unitsManager->setValue(m_volumetricMassText, material->volumetricMass);
    unitsManager->setValue(m_dynamicViscosityText, material->dynamicViscosity);
    unitsManager->setValue(m_gasConductivityText, material->gasConductivity);
    unitsManager->setValue(m_specificHeatText, material->specificThermalCapacity);
    unitsManager->setValue(m_thicknessText, material->thickness);
    unitsManager->setValue(m_layerThicknessText, material->layer_thickness);
    showFieldText(m_emissivityText, wxString::FromCDouble(material->emissivity, 3));
    showFieldText(m_vapourDiffusionText,
                  ky::heat_conduction_2d::vapourDiffusionGiven(*material)
                      ? wxString::FromCDouble(material->vapourDiffusion, 3)
                      : wxString());
    showFieldText(m_textureSizeText, wxString::FromCDouble(material->textureSize, 2));
}

void ZavokConstructionMaterialsPanel::writeControls()
{
    Freeze();
    auto choose = [](wxChoice* choice, const std::vector<int>& index, int code)
    {
        const int position = code >= 0 && code < static_cast<int>(index.size())
                                 ? index[static_cast<std::size_t>(code)]
                                 : -1;
        choice->SetSelection(position < 0 ? wxNOT_FOUND : position);
    };
    choose(m_cavityTypeChoice, cavityIndex, material->cavity_type);
    choose(m_flowDirectionChoice, flowIndex, material->flow_direction);
    m_nameText->ChangeValue(wxString(material->name));
    const bool constantBefore = m_constConductivityCheck->GetValue();
    const bool isotropicBefore = m_isotropicCheck->GetValue();
    m_isotropicCheck->SetValue(material->isotropic);
    m_constConductivityCheck->SetValue(material->constant_conductivity);

    showNumbers();

    auto channel = [](float v)
    { return static_cast<unsigned char>(std::min(255.f, std::max(0.f, v * 255.f))); };
    m_colourPicker->SetColour(wxColour(channel(material->color.x), channel(material->color.y),
                                       channel(material->color.z), 255));
    showTexture();
    m_notesText->ChangeValue(wxString(material->notes));

    const int type = material->type;
    if (type >= 0 && type < static_cast<int>(typeIndex.size()) &&
        typeIndex[static_cast<std::size_t>(type)] >= 0)
    {
        const int before = m_typeChoice->GetSelection();
        m_typeChoice->SetSelection(typeIndex[static_cast<std::size_t>(type)]);
        // The isotropic flag decides between one and two conductivity rows as much as the
        // constant-conductivity flag does between numbers and curves.
        if (before != m_typeChoice->GetSelection() ||
            constantBefore != m_constConductivityCheck->GetValue() ||
            isotropicBefore != m_isotropicCheck->GetValue())
            layoutRows();
    }
    else
    {
        // Not offered: no selection, so that laying out the rows keeps the stored type.
        m_typeChoice->SetSelection(wxNOT_FOUND);
    }
    Thaw();
}

void ZavokConstructionMaterialsPanel::showOtherMaterial()
{
    // What was refused belonged to the material before: a field showing the same number for
    // this one would otherwise keep the mark.
    std::vector<wxWindow*> windows{this};
    for (std::size_t i = 0; i < windows.size(); ++i)
    {
        if (auto* field = dynamic_cast<wxTextCtrl*>(windows[i]))
            clearRefused(field);
        for (wxWindow* child : windows[i]->GetChildren())
            if (!child->IsTopLevel())
                windows.push_back(child);
    }
    writeControls();
}

bool ZavokConstructionMaterialsPanel::textureValid(const Material& m) const
{
    const int library = m.textureLibraryID;
    if (library < 0 || library >= static_cast<int>(imageLibraries.size()) || m.textureID < 0)
        return false;
    const auto& lib = imageLibraries[static_cast<std::size_t>(library)].library;
    return lib && m.textureID < lib->size() && lib->isSlotUsed(m.textureID);
}

void ZavokConstructionMaterialsPanel::showTexture()
{
    const wxSize size = m_textureButton->GetSize();
    const int w = std::max(size.x - 8, 16), h = std::max(size.y - textureFrameHeight, 16);
    if (textureValid(*material))
    {
        const auto& image = imageLibraries[static_cast<std::size_t>(material->textureLibraryID)]
                                .library->getImage(material->textureID)
                                .image;
        const int bytes = ky::image::bmp_image::bytesPerPixel(image.format());
        const long long pixels = static_cast<long long>(image.width()) * image.height();
        if (bytes >= 3 && pixels > 0 &&
            static_cast<long long>(image.pixels().size()) >= pixels * bytes)
        {
            wxImage picture(image.width(), image.height(), false);
            unsigned char* rgb = picture.GetData();
            for (long long i = 0; i < pixels; ++i)
                std::memcpy(rgb + 3 * i, image.pixels().data() + bytes * i, 3);
            picture.Rescale(w, h, wxIMAGE_QUALITY_NORMAL);
            m_textureButton->SetBitmap(wxBitmap(picture));
            placeholderShown = false;
            return;
        }
    }
    m_textureButton->SetBitmap(placeholder);
    placeholderShown = true;
}

void ZavokConstructionMaterialsPanel::moveTextureToCurrentLibrary(Material& m) const
{
    if (m.textureLibraryID == -1 || m.textureID == -1 || currentImageLibrary < 0 ||
        currentImageLibrary >= static_cast<int>(imageLibraries.size()))
        return;
    int id = -1;
    const auto& target = imageLibraries[static_cast<std::size_t>(currentImageLibrary)].library;
    if (textureValid(m) && target)
    {
        const auto& entry =
            imageLibraries[static_cast<std::size_t>(m.textureLibraryID)].library->getImage(
                m.textureID);
        id = target->addImage(entry.image, entry.identity, false);
    }
    // A texture that cannot be carried over is dropped, never left pointing elsewhere.
    m.textureLibraryID = id < 0 ? -1 : currentImageLibrary;
    m.textureID = id;
}

// ---- messages and reading ------------------------------------------------------------------

namespace
{
// The range the material descriptors give `key`: every door stores what these allow.
std::pair<double, double> rangeOf(const char* key)
{
    std::pair<double, double> range(-HUGE_VAL, HUGE_VAL);
    if (const auto* d = ky::heat_conduction_2d::materialValueDescriptorOf(key))
    {
        ky::getDoubleParameter("min", *d, range.first);
        ky::getDoubleParameter("max", *d, range.second);
    }
    return range;
}
} // namespace

void ZavokConstructionMaterialsPanel::refuse(const wxString& message)
{
    // The fields hold the material's values again before the box takes the focus: the focus
    // loss it brings finds nothing left to refuse, and the refusal shows one window.
    writeControls();
    wxMessageBox(message, _("Error"), wxOK | wxCENTRE);
}

bool ZavokConstructionMaterialsPanel::unitValue(wxTextCtrl* text, double& value)
{
    return unitsManager->getValue(text, value) && std::isfinite(value);
}

void ZavokConstructionMaterialsPanel::storeConductivity(wxTextCtrl* text, bool yDirection)
{
    double v = 0;
    if (!unitValue(text, v))
        return;
    if (!(v > 0))
    {
        refuse(_("The conductivity must be a positive number. Operation aborted."));
        return;
    }
    // The run fails on such an area as on zero: refused now, with its reason, rather than shown
    // as "0.00000" and failing later.
    using ky::heat_conduction_2d::ConductivityCheck;
    const ConductivityCheck check = ky::heat_conduction_2d::checkConductivity(v);
    if (check == ConductivityCheck::zero)
    {
        refuse(_("The conductivity must be above 0.000001 W/mK: the simulation takes one up to "
                 "that as zero. Operation aborted."));
        return;
    }
    const double largest = rangeOf("conductivity_x").second;
    if (v > largest)
    {
        refuse(wxString::Format(_("The conductivity must not be above %g W/mK: the solver cannot "
                                  "balance the flows beside a material that conducts more. "
                                  "Operation aborted."),
                                largest));
        return;
    }
    (yDirection ? material->conductivity.y : material->conductivity.x) = v;
}

void ZavokConstructionMaterialsPanel::storeInRange(wxTextCtrl* text, const char* key,
                                                   double& field)
{
    double v = 0;
    if (!unitValue(text, v))
        return;
    const std::pair<double, double> range = rangeOf(key);
    if (v < range.first)
    {
        refuse(range.first == 0 ? _("The value must not be negative. Operation aborted.")
                                : wxString::Format(_("The value must not be below %g. Operation "
                                                     "aborted."),
                                                   range.first));
        return;
    }
    if (v > range.second)
    {
        refuse(wxString::Format(_("The value must not be above %g. Operation aborted."),
                                range.second));
        return;
    }
    field = v;
}

void ZavokConstructionMaterialsPanel::storeEmissivity()
{
    double v = 0;
    if (!typedNumber(m_emissivityText->GetValue(), v))
    {
        refuseInPlace(m_emissivityText, wxString::FromCDouble(material->emissivity, 3));
        return;
    }
    const std::pair<double, double> range = rangeOf("emissivity");
    if (v < range.first || v > range.second)
    {
        material->emissivity = v < range.first ? range.first : range.second;
        wxMessageBox(_("Emissivity value must be between 0 and 1"), _("Error"), wxOK | wxCENTRE);
        return;
    }
    material->emissivity = v;
}

void ZavokConstructionMaterialsPanel::storeVapourDiffusion()
{
    const wxString typed = m_vapourDiffusionText->GetValue();
    double v = 0;
    const VapourFactorText read = readVapourFactorText(typed.ToStdWstring(), v);
    if (read == VapourFactorText::notGiven || read == VapourFactorText::given)
    {
        material->vapourDiffusion =
            read == VapourFactorText::given ? v : ky::heat_conduction_2d::vapourDiffusionNotGiven;
        return;
    }
    // A number below air's factor would otherwise be shown as "not given" and seem to vanish.
    const wxString held = ky::heat_conduction_2d::vapourDiffusionGiven(*material)
                              ? wxString::FromCDouble(material->vapourDiffusion, 3)
                              : wxString();
    const wxString reason =
        read == VapourFactorText::belowAir
            ? wxString::Format(_("\"%s\" is below 1, the vapour diffusion factor of air"), typed)
            : wxString();
    refuseInPlace(m_vapourDiffusionText, held, wxString(), reason);
}

void ZavokConstructionMaterialsPanel::storeTextureSize()
{
    double v = 0;
    if (!typedNumber(m_textureSizeText->GetValue(), v))
    {
        refuseInPlace(m_textureSizeText, wxString::FromCDouble(material->textureSize, 2));
        return;
    }
    if (!(v > 0))
    {
        refuse(_("The texture scale must be a positive number. Operation aborted."));
        return;
    }
    material->textureSize = v;
}

void ZavokConstructionMaterialsPanel::storeName()
{
    material->name = m_nameText->GetValue().ToStdWstring();
}

void ZavokConstructionMaterialsPanel::storeNotes()
{
    material->notes = m_notesText->GetValue().ToStdWstring();
}

// ---- tools and type --------------------------------------------------------------------------

void ZavokConstructionMaterialsPanel::OnAssignMaterials(wxCommandEvent& event)
{
    highlightTool(toolAssign);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnModifyMaterial(wxCommandEvent& event)
{
    highlightTool(toolModify);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnGetMaterials(wxCommandEvent& event)
{
    highlightTool(toolGet);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnEraseMaterials(wxCommandEvent& event)
{
    highlightTool(toolErase);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnEraseSegmentMaterials(wxCommandEvent& event)
{
    highlightTool(toolEraseSegment);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnTypeChoice(wxCommandEvent& event)
{
    event.Skip();
    const int selected = m_typeChoice->GetSelection();
    if (selected < 0 || selected >= static_cast<int>(typeCodes.size()))
        return;
    const int n = typeCodes[static_cast<std::size_t>(selected)];
    if (pickState && isSegmentType(n) != isSegmentType(material->type))
    {
        const int type = material->type;
        if (type >= 0 && type < static_cast<int>(typeIndex.size()))
            m_typeChoice->SetSelection(typeIndex[static_cast<std::size_t>(type)]);
        return;
    }
    Freeze();
    const double thickness = material->thickness;
    *material = Material();
    material->thickness = thickness;
    material->type = static_cast<Material::Type>(n);
    for (const MaterialTypeRow& row : materialTypeRows)
        if (row.code == n)
        {
            material->name = ky::translate(row.name);
            material->color = {row.colour[0], row.colour[1], row.colour[2], row.colour[3]};
        }
    if (n == Material::gas)
    {
        material->volumetricMass = 1.232;
        material->dynamicViscosity = 1.761e-05;
        material->gasConductivity = 0.02496;
        material->specificThermalCapacity = 1008.0;
    }
    material->textureLibraryID = -1;
    material->textureID = -1;
    showOtherMaterial();
    layoutRows();
    Thaw();
}

void ZavokConstructionMaterialsPanel::selectTypeByButton(int code, wxCommandEvent& event)
{
    event.Skip();
    const int position = typeIndex[static_cast<std::size_t>(code)];
    if (position < 0)
        return;
    wxCommandEvent choice(wxEVT_CHOICE, m_typeChoice->GetId());
    choice.SetEventObject(m_typeChoice);
    choice.SetInt(position);
    GetEventHandler()->AddPendingEvent(choice);
    m_typeChoice->SetSelection(position);
    OnTypeChoice(choice);
}

void ZavokConstructionMaterialsPanel::OnSelectStandardMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::standard, e);
}
void ZavokConstructionMaterialsPanel::OnSelectAdiabaticMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::adiabatic, e);
}
void ZavokConstructionMaterialsPanel::OnSelectInsulationPanelMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::insulation_10077, e);
}
void ZavokConstructionMaterialsPanel::OnSelectStandardSegmentMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::standard_segment, e);
}
void ZavokConstructionMaterialsPanel::OnSelectTransparentMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::transparent, e);
}
void ZavokConstructionMaterialsPanel::OnSelectCavityMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::cavity, e);
}
void ZavokConstructionMaterialsPanel::OnSelectGasMaterial(wxCommandEvent& e)
{
    selectTypeByButton(Material::gas, e);
}

// ---- texts -------------------------------------------------------------------------------------

// Focus losses climb one level so that the owner, listening on the panel, sees them; Enter
// runs the same code and travels on as command events do.
#define TERMIVO_TEXT_HANDLERS(Name, store)                                                         \
    void ZavokConstructionMaterialsPanel::On##Name##KillFocus(wxFocusEvent& event)                 \
    {                                                                                              \
        store;                                                                                     \
        showNumbers();                                                                             \
        event.ResumePropagation(1);                                                                \
        event.Skip();                                                                              \
    }                                                                                              \
    void ZavokConstructionMaterialsPanel::On##Name##Enter(wxCommandEvent& event)                   \
    {                                                                                              \
        store;                                                                                     \
        showNumbers();                                                                             \
        event.Skip();                                                                              \
    }

TERMIVO_TEXT_HANDLERS(Name, storeName())
TERMIVO_TEXT_HANDLERS(Conductivity, storeConductivity(m_conductivityText, false))
TERMIVO_TEXT_HANDLERS(EqConductivity, storeConductivity(m_eqConductivityText, false))
TERMIVO_TEXT_HANDLERS(ConductivityY, storeConductivity(m_conductivityYText, true))
TERMIVO_TEXT_HANDLERS(Emissivity, storeEmissivity())
TERMIVO_TEXT_HANDLERS(VolumetricMass, storeInRange(m_volumetricMassText, "volumetric_mass",
                                                  material->volumetricMass))
TERMIVO_TEXT_HANDLERS(DynamicViscosity, storeInRange(m_dynamicViscosityText, "dynamic_viscosity",
                                                    material->dynamicViscosity))
TERMIVO_TEXT_HANDLERS(GasConductivity, storeConductivity(m_gasConductivityText, false))
TERMIVO_TEXT_HANDLERS(SpecificHeat, storeInRange(m_specificHeatText, "specific_heat",
                                                material->specificThermalCapacity))
TERMIVO_TEXT_HANDLERS(VapourDiffusion, storeVapourDiffusion())
TERMIVO_TEXT_HANDLERS(Thickness, storeInRange(m_thicknessText, "thickness", material->thickness))
TERMIVO_TEXT_HANDLERS(LayerThickness, storeInRange(m_layerThicknessText, "layer_thickness",
                                                  material->layer_thickness))
TERMIVO_TEXT_HANDLERS(Notes, storeNotes())

#undef TERMIVO_TEXT_HANDLERS

// The scale text sits in the texture strip, one level below the panel: its focus loss climbs
// two levels to reach the owner, as the other texts' losses do with one.
void ZavokConstructionMaterialsPanel::OnTextureSizeKillFocus(wxFocusEvent& event)
{
    storeTextureSize();
    showNumbers();
    event.ResumePropagation(2);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnTextureSizeEnter(wxCommandEvent& event)
{
    storeTextureSize();
    showNumbers();
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnIsotropicCheck(wxCommandEvent& event)
{
    material->isotropic = m_isotropicCheck->GetValue();
    layoutRows();
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnConstConductivityCheck(wxCommandEvent& event)
{
    material->constant_conductivity = m_constConductivityCheck->GetValue();
    layoutRows();
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnCavityTypeChoice(wxCommandEvent& event)
{
    const int p = m_cavityTypeChoice->GetSelection();
    if (p >= 0 && p < static_cast<int>(cavityCodes.size()))
        material->cavity_type = cavityCodes[static_cast<std::size_t>(p)];
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnFlowDirectionChoice(wxCommandEvent& event)
{
    const int p = m_flowDirectionChoice->GetSelection();
    if (p >= 0 && p < static_cast<int>(flowCodes.size()))
        material->flow_direction = flowCodes[static_cast<std::size_t>(p)];
    event.ResumePropagation(1);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnColourChanged(wxColourPickerEvent& event)
{
    const wxColour c = m_colourPicker->GetColour();
    material->color = {c.Red() / 255.f, c.Green() / 255.f, c.Blue() / 255.f, 1.f};
    event.Skip();
}

// ---- calculators -----------------------------------------------------------------------------

bool ZavokConstructionMaterialsPanel::runCalculator(const ParameterVector& descriptors,
                                                    const wxString& title, parameter_map_t& values)
{
    ZavokParamsDlg dialog(nullptr, descriptors, parameter_map_t(), ControlsStyle(), L"", units);
    dialog.SetTitle(title);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    values = dialog.getValues();
    for (const ParamDescriptor& d : descriptors)
    {
        double v = 0;
        if (!ky::getDoubleParameter(getParameterString("bind", d).c_str(), values, v))
            return false;
    }
    return true;
}

void ZavokConstructionMaterialsPanel::conductivityFromResistance(bool yDirection)
{
    parameter_map_t v;
    if (!runCalculator(resistanceDescriptors, _("Conductivity"), v))
        return;
    const auto lambda =
        calculators::conductivityFromResistance(calculatorValue("s", v), calculatorValue("r", v));
    if (!lambda)
    {
        wxMessageBox(_("The values must be positive. Operation aborted."), _("Error"),
                     wxOK | wxCENTRE);
        return;
    }
    wxTextCtrl* text = yDirection ? m_conductivityYText : m_conductivityText;
    unitsManager->setValue(text, *lambda);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
    enter.SetEventObject(text);
    if (yDirection)
        OnConductivityYEnter(enter);
    else
        OnConductivityEnter(enter);
}

void ZavokConstructionMaterialsPanel::OnConductivityFromResistance(wxCommandEvent& event)
{
    conductivityFromResistance(false);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnConductivityYFromResistance(wxCommandEvent& event)
{
    conductivityFromResistance(true);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnScrewEqConductivity(wxCommandEvent& event)
{
    event.Skip();
    parameter_map_t v;
    if (!runCalculator(screwDescriptors, _("Screw Eq. Conductivity"), v))
        return;
    const auto lambda = calculators::screwEquivalentConductivity(
        calculatorValue("lambda", v), calculatorValue("ds", v), calculatorValue("ls", v));
    if (!lambda)
    {
        wxMessageBox(_("The values must be positive. Operation aborted."), _("Error"),
                     wxOK | wxCENTRE);
        return;
    }
    unitsManager->setValue(m_eqConductivityText, *lambda);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_eqConductivityText->GetId());
    OnEqConductivityEnter(enter);
}

void ZavokConstructionMaterialsPanel::OnVapourDiffusionFromSd(wxCommandEvent& event)
{
    event.Skip();
    parameter_map_t v;
    if (!runCalculator(airThicknessDescriptors, _("Hygroscopic resistance"), v))
        return;
    const auto mu = calculators::diffusionFactorFromAirThickness(calculatorValue("sd", v),
                                                                 calculatorValue("s", v));
    if (!mu)
    {
        wxMessageBox(_("The values must be positive. Operation aborted."), _("Error"),
                     wxOK | wxCENTRE);
        return;
    }
    showFieldText(m_vapourDiffusionText, wxString::FromCDouble(*mu, 3));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_vapourDiffusionText->GetId());
    OnVapourDiffusionEnter(enter);
}

void ZavokConstructionMaterialsPanel::OnVapourDiffusionFromPermeability(wxCommandEvent& event)
{
    event.Skip();
    parameter_map_t v;
    if (!runCalculator(permeabilityDescriptors, _("Hygroscopic resistance"), v))
        return;
    const auto mu = calculators::diffusionFactorFromPermeability(calculatorValue("delta", v));
    if (!mu)
    {
        wxMessageBox(_("The values must be positive. Operation aborted."), _("Error"),
                     wxOK | wxCENTRE);
        return;
    }
    showFieldText(m_vapourDiffusionText, wxString::FromCDouble(*mu, 3));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_vapourDiffusionText->GetId());
    OnVapourDiffusionEnter(enter);
}

void ZavokConstructionMaterialsPanel::editCurve(bool yDirection)
{
    ZCMPCurveEditorDlg dialog(
        this, yDirection ? material->dy_conductivity_y : material->dy_conductivity_x, 1, folders[2],
        units);
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (yDirection)
        material->setConductivityYCurve(dialog.getCurve());
    else
        material->setConductivityXCurve(dialog.getCurve());
}

void ZavokConstructionMaterialsPanel::OnEditConductivityCurve(wxCommandEvent& event)
{
    editCurve(false);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnEditConductivityYCurve(wxCommandEvent& event)
{
    editCurve(true);
    event.Skip();
}

// ---- textures and library --------------------------------------------------------------------

void ZavokConstructionMaterialsPanel::OnChangeTexture(wxCommandEvent& event)
{
    event.Skip();
    ZavokImageLibraryDlg dialog(this, [this](int l, int i) { onImageRemoved(l, i); });
    dialog.setLibraries(imageLibraries);
    int library = -1, image = -1;
    if (dialog.ShowModal() == wxID_OK && dialog.getSelection(library, image) &&
        library < static_cast<int>(imageLibraries.size()) &&
        imageLibraries[static_cast<std::size_t>(library)].library &&
        imageLibraries[static_cast<std::size_t>(library)].library->isSlotUsed(image))
    {
        if ((library == 1 || library == 2) && !imageLibraries.empty() &&
            imageLibraries[0].library && library < static_cast<int>(imageLibraries.size()) &&
            imageLibraries[static_cast<std::size_t>(library)].library)
        {
            const auto& entry =
                imageLibraries[static_cast<std::size_t>(library)].library->getImage(image);
            image = imageLibraries[0].library->addImage(entry.image, entry.identity, false);
            library = 0;
        }
        if (image >= 0)
        {
            material->textureLibraryID = library;
            material->textureID = image;
            material->color = {1.f, 1.f, 1.f, 1.f};
        }
    }
    writeControls();
}

void ZavokConstructionMaterialsPanel::queueEnter(wxTextCtrl* text)
{
    wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
    enter.SetEventObject(text);
    GetEventHandler()->AddPendingEvent(enter);
}

void ZavokConstructionMaterialsPanel::OnTextureSizeDown(wxSpinEvent& event)
{
    if (material->textureSize > 0.01)
        material->textureSize *= 0.5;
    showFieldText(m_textureSizeText, wxString::FromCDouble(material->textureSize, 2));
    queueEnter(m_textureSizeText);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnTextureSizeUp(wxSpinEvent& event)
{
    material->textureSize *= 2;
    showFieldText(m_textureSizeText, wxString::FromCDouble(material->textureSize, 2));
    queueEnter(m_textureSizeText);
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnClearTexture(wxCommandEvent& event)
{
    m_textureButton->SetBitmap(placeholder);
    placeholderShown = true;
    material->textureLibraryID = -1;
    material->textureID = -1;
    event.Skip();
}

void ZavokConstructionMaterialsPanel::onImageRemoved(int library, int image)
{
    auto forget = [library, image](Material& m)
    {
        if (m.textureLibraryID == library && m.textureID == image)
        {
            m.textureLibraryID = -1;
            m.textureID = -1;
        }
    };
    forget(*material);
    if (libraryWindow)
        libraryWindow->forEachLibraryMaterial(forget);
    if (imageRemoved)
        imageRemoved(library, image);
}

void ZavokConstructionMaterialsPanel::setImageLibraries(
    const std::vector<ImageLibraryEntry>& libraries, int currentLibrary)
{
    imageLibraries = libraries;
    currentImageLibrary = currentLibrary;
}

void ZavokConstructionMaterialsPanel::openLibrary(const std::vector<ImageLibraryEntry>& libraries,
                                                  int currentLibrary)
{
    // Where the file is the same, the new window takes the old one's roots as they are in
    // memory: read back from the disk, they would lose the edits whose write failed.
    ZavokConstructionMaterials* old = libraryWindow.get();
    setImageLibraries(libraries, currentLibrary);
    auto* window = new ZavokConstructionMaterials(
        this, folders[0], folders[1], imageLibraries,
        [this](const Material& m) { applyMaterial(m); },
        [this](Material& m) { return currentMaterial(m); },
        [this](std::vector<Material>& list) { projectMaterials(list); },
        old ? &old->libraryFiles() : nullptr);
    if (old)
    {
        old->handOver(*window, failureTeller);
        old->Hide();
        delete old;
    }
    libraryWindow = window;
    // Placed beside the panel when it is first shown: only then is the panel surely on the
    // screen (a notebook page behind another counts as shown, at no place of its own).
    libraryWindowPlaced = false;
}

void ZavokConstructionMaterialsPanel::placeLibraryWindow()
{
    if (!libraryWindow)
        return;
    // Beside the panel, centred on it vertically, and whole on the screen.
    libraryWindow->Centre(wxBOTH);
    wxRect box = libraryWindow->GetRect();
    box.x = GetScreenPosition().x + GetSize().x;
    const wxRect screen = wxDisplay(this).GetClientArea();
    box.x = std::max(screen.x, std::min(box.x, screen.GetRight() + 1 - box.width));
    box.y = std::max(screen.y, std::min(box.y, screen.GetBottom() + 1 - box.height));
    libraryWindow->Move(box.GetPosition());
    libraryWindowPlaced = true;
}

void ZavokConstructionMaterialsPanel::hideLibrary()
{
    if (libraryWindow)
        libraryWindow->Hide();
}

bool ZavokConstructionMaterialsPanel::saveLibrary(bool tell)
{
    return !libraryWindow || libraryWindow->saveUserMaterials(tell, failureTeller);
}

void ZavokConstructionMaterialsPanel::setLibraryOption(int sendOnSelect)
{
    if (libraryWindow)
        libraryWindow->setSendOnSelect(sendOnSelect != 0);
}

void ZavokConstructionMaterialsPanel::applyMaterial(const Material& m)
{
    *material = m;
    showOtherMaterial();
    if (materialTakenFromLibrary)
        materialTakenFromLibrary();
}

bool ZavokConstructionMaterialsPanel::currentMaterial(Material& m)
{
    m = *material;
    moveTextureToCurrentLibrary(m);
    return true;
}

void ZavokConstructionMaterialsPanel::projectMaterials(std::vector<Material>& materials)
{
    if (projectMaterialsCallback)
        projectMaterialsCallback(materials);
    for (Material& m : materials)
        moveTextureToCurrentLibrary(m);
}

void ZavokConstructionMaterialsPanel::OnOpenLibrary(wxCommandEvent& event)
{
    if (libraryWindow && !libraryWindow->IsShown())
    {
        if (!libraryWindowPlaced)
            placeLibraryWindow();
        libraryWindow->Show();
    }
    event.Skip();
}

void ZavokConstructionMaterialsPanel::OnOK(wxCommandEvent& event)
{
    static Material scratch;
    if (m_sameNameCheck->GetValue() && applyToSameName)
    {
        scratch = *material;
        applyToSameName(scratch);
    }
    if (m_sameColourOrTextureCheck->GetValue() && applyToSameAppearance)
    {
        scratch = *material;
        applyToSameAppearance(scratch);
    }
    if (m_thicknessToAllCheck->GetValue() && applyThicknessToAll)
        applyThicknessToAll();
    refreshControls();
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
