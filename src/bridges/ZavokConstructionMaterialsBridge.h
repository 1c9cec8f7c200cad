#pragma once
// The bridge of the Areas page: the material panel's tools choose what a click does to the
// areas, the material edited in the panel becomes the area manager's current material, a
// picked area's material is shown in the panel, and the apply-to options change many areas
// at once. Also serves the scripting method that updates every area of a named material.

#include "bridges/ZavokGraph2DBridge.h"
#include "core/ParameterMap.h"

#include <boost/function.hpp>

#include <list>

namespace ky
{
namespace heat_conduction_2d
{
class Material;
}
} // namespace ky

class wxColourPickerEvent;
class wxFocusEvent;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionMaterialsPanel;

class ZavokConstructionMaterialsBridge : public ZavokGraph2DBridge<double>
{
public:
    typedef ky::heat_conduction_2d::Material Material;
    typedef boost::function<bool(const Material&, const Material&)> comparison_t;

    explicit ZavokConstructionMaterialsBridge(ZavokConstructionMaterialsPanel* panel_);
    ~ZavokConstructionMaterialsBridge() override;

    void setGUIManager(boost::shared_ptr<manager_t> manager) override;
    void undo() override;
    void redo() override;

    void onPanelButton(wxCommandEvent& event);
    void onPanelChoice(wxCommandEvent& event);
    void onPanelEdit(wxFocusEvent& event);
    void onPanelColour(wxColourPickerEvent& event);
    void onPanelTextEnter(wxCommandEvent& event);

    /// The panel's material becomes the manager's current one (and the modified area's).
    void pushMaterial();
    void onModifyStarted();
    /// Image `image` of library `library` is gone: areas and segment materials lose it.
    void onTextureRemoved(int library, int image);
    void applyThicknessToAll();
    void applyToMaterialsWithSameName(const Material& material);
    void applyToMaterialsWithSameAppearance(const Material& material);
    /// The scripting method: every area and segment named like the map's "name" ("Material"
    /// without one) receives the map's values only. The number of areas and segments changed.
    std::size_t assignMaterial(const parameter_map_t& map);

    static bool sameMaterialName(const Material& area, const Material& reference);
    /// Textured areas match by texture ids, untextured ones by colour.
    static bool sameMaterialAppearance(const Material& area, const Material& reference);

private:
    ZavokConstructionMaterialsPanel* materialsPanel() const;
    void applyMatching(const comparison_t& compare, const Material& material);
    void runUndoStep(bool redoStep);
};

} // namespace ZavokInteractiveWidgets
