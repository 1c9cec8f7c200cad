#include "widgets/FloatVecDescriptorGUI.h"

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "widgets/NumericDescriptorGUI.h"

#include <wx/gbsizer.h>
#include <wx/stattext.h>

namespace ZavokInteractiveWidgets
{
namespace
{

const wchar_t* const componentNames[] = {L"X", L"Y", L"Z", L"W"};

std::wstring componentName(int i)
{
    return i >= 0 && i < 4 ? componentNames[i] : L"-";
}

} // namespace

FloatVecDescriptorGUI::FloatVecDescriptorGUI(const ParamDescriptor& descriptor_,
                                             change_callback_t changeCallback_,
                                             boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                             int selectorMode_, int componentCount_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_),
      componentCount(componentCount_)
{
    for (int i = 0; i < componentCount; ++i)
    {
        ParamDescriptor d = descriptor;
        d["type"] = std::string("float");
        d["name"] = componentName(i);
        d["bind"] = std::to_string(i);
        // The components live as long as this editor; a commit reports the whole vector.
        componentEditors.push_back(boost::shared_ptr<FloatDescriptorGUI>(new FloatDescriptorGUI(
            d, [this](const std::string&) { notifyChanged(); }, unitsManager, -1, true)));
        // A refusal names the vector and the component: "Second corner X".
        componentEditors.back()->setRefusalName(descriptorText(descriptor, "name") + L" " +
                                                componentName(i));
    }
}

FloatVecDescriptorGUI::~FloatVecDescriptorGUI() = default;

void FloatVecDescriptorGUI::getPosition(wxPoint& position)
{
    if (vectorLabel)
        position = vectorLabel->GetPosition();
}

void FloatVecDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                           const ControlsStyle& style, int row, int column)
{
    auto* text = new wxStaticText(parent, wxID_ANY, descriptorText(descriptor, "name"),
                                  wxPoint(0, -100), wxDefaultSize, 0, "staticText");
    auto* labelGrid = new wxGridBagSizer(0, 0);
    labelGrid->Add(text, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL,
                   style.border);
    sizer->Add(labelGrid, wxGBPosition(row, column), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL, 0);
    vectorLabel = text;

    int e = selectorMode == 1 ? 2 : 1;
    for (std::size_t i = 0; i < componentEditors.size(); ++i)
    {
        auto* grid = new wxGridBagSizer(0, 0);
        componentEditors[i]->createControls(parent, grid, style, 0, 0);
        int flags = wxALIGN_CENTER_VERTICAL;
        if (i == 0)
            flags |= wxALIGN_RIGHT;
        sizer->Add(grid, wxGBPosition(row, column + e), wxGBSpan(1, 1), flags, 0);
        ++e;
    }
    rows = 1;
    columns = e;
}

void FloatVecDescriptorGUI::showComponents(const float* components)
{
    if (int(componentEditors.size()) != componentCount)
        return;
    for (int i = 0; i < componentCount; ++i)
        componentEditors[std::size_t(i)]->setValue(components[i]);
}

void FloatVecDescriptorGUI::readComponents(float* components) const
{
    if (int(componentEditors.size()) != componentCount)
        return;
    for (int i = 0; i < componentCount; ++i)
        if (const float* held =
                boost::any_cast<float>(&componentEditors[std::size_t(i)]->getValue()))
            components[i] = *held;
}

// ---------------------------------------------------------------- vec2

FloatVec2DescriptorGUI::FloatVec2DescriptorGUI(const ParamDescriptor& descriptor_,
                                               change_callback_t changeCallback_,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                               int selectorMode_)
    : FloatVecDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                            selectorMode_, 2)
{
}

void FloatVec2DescriptorGUI::normalizeValue(boost::any& v)
{
    typedef ky::math::vec2<float> vec_t;
    if (boost::any_cast<vec_t>(&v))
        return;
    vec_t fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void FloatVec2DescriptorGUI::setValue(const boost::any& newValue)
{
    typedef ky::math::vec2<float> vec_t;
    boost::any copy = newValue;
    normalizeValue(copy);
    const vec_t& v = boost::any_cast<const vec_t&>(copy);
    const float components[2] = {v.x, v.y};
    showComponents(components);
    value = copy;
}

void FloatVec2DescriptorGUI::notifyChanged()
{
    typedef ky::math::vec2<float> vec_t;
    vec_t v;
    getParameter("default", descriptor, v);
    float components[2] = {v.x, v.y};
    readComponents(components);
    value = vec_t(components[0], components[1]);
    ParamDescriptorGUI::notifyChanged();
}

// ---------------------------------------------------------------- vec3

FloatVec3DescriptorGUI::FloatVec3DescriptorGUI(const ParamDescriptor& descriptor_,
                                               change_callback_t changeCallback_,
                                               boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                               int selectorMode_)
    : FloatVecDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                            selectorMode_, 3)
{
}

void FloatVec3DescriptorGUI::normalizeValue(boost::any& v)
{
    typedef ky::math::vec3<float> vec_t;
    if (boost::any_cast<vec_t>(&v))
        return;
    vec_t fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void FloatVec3DescriptorGUI::setValue(const boost::any& newValue)
{
    typedef ky::math::vec3<float> vec_t;
    boost::any copy = newValue;
    normalizeValue(copy);
    const vec_t& v = boost::any_cast<const vec_t&>(copy);
    const float components[3] = {v.x, v.y, v.z};
    showComponents(components);
    value = copy;
}

void FloatVec3DescriptorGUI::notifyChanged()
{
    typedef ky::math::vec3<float> vec_t;
    vec_t v;
    getParameter("default", descriptor, v);
    float components[3] = {v.x, v.y, v.z};
    readComponents(components);
    value = vec_t(components[0], components[1], components[2]);
    ParamDescriptorGUI::notifyChanged();
}

} // namespace ZavokInteractiveWidgets
