#pragma once
// Editors of "point2"/"vec2" and "vec3": one float field per component ("X", "Y", "Z"),
// each a float editor built from a copy of the own descriptor bound to the component's
// index. A commit in any field reports the whole vector.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/weakref.h>

#include <vector>

namespace ZavokInteractiveWidgets
{

class FloatDescriptorGUI;

class FloatVecDescriptorGUI : public ParamDescriptorGUI
{
public:
    FloatVecDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                          boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode,
                          int componentCount);
    ~FloatVecDescriptorGUI() override;

    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    const std::vector<boost::shared_ptr<FloatDescriptorGUI>>& getComponentEditors() const
    {
        return componentEditors;
    }

protected:
    /// The components of a normalised vector value.
    void showComponents(const float* components);
    /// The fields' values over "default" (or zeros) when the fields are complete.
    void readComponents(float* components) const;

    std::vector<boost::shared_ptr<FloatDescriptorGUI>> componentEditors;
    int componentCount;
    wxWeakRef<wxWindow> vectorLabel;
};

class FloatVec2DescriptorGUI : public FloatVecDescriptorGUI
{
public:
    FloatVec2DescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                           boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    /// A vec2<float> stays; anything else becomes "default" (a vec2<float>) or zeros.
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void notifyChanged() override;
};

class FloatVec3DescriptorGUI : public FloatVecDescriptorGUI
{
public:
    FloatVec3DescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                           boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    /// A vec3<float> stays; anything else becomes "default" (a vec3<float>) or zeros.
    void normalizeValue(boost::any& value) override;
    void setValue(const boost::any& value) override;
    void notifyChanged() override;
};

} // namespace ZavokInteractiveWidgets
