#pragma once
// How results are drawn: label colours and backgrounds, cavities, triangulation and
// transparency, the colour-scale extents of the temperature and heat-flux fields, the isotherm
// sequence and custom isotherms, the dew/mould isotherms and the height of the 3-D graphs. Six
// tabbed groups: "general", "areas", "temperature", "flow", "isotherms" (itself "general",
// "sequence", "custom") and "condensation".
//
// One node per construction-lines group, registered in the dictionary under group "settings",
// name "rendering"; every reader finds it with findRenderingSettings.

#include "core/ParameterMapAlgorithmValidator.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace ky
{
class DictionaryAlgorithmValidator;

namespace heat_conduction_2d
{

class RenderingSettingsValidator : public ParameterMapAlgorithmValidator
{
public:
    /// The archive loader's form: descriptors and defaults, no name.
    RenderingSettingsValidator();
    /// The graph names it "rendering_settings".
    explicit RenderingSettingsValidator(const std::string& name);
    ~RenderingSettingsValidator() override;

    bool isStoppable() override { return false; }
    void stop() override {}
    int progressWeight() override { return 0; }

    /// Replaces the descriptors by the current list and repairs the map: missing keys get
    /// their defaults, stored values stay, except that a value of the wrong type or a choice
    /// that is not offered returns to its default and a number outside its descriptor's
    /// limits is clamped to them (values come from files).
    void buildDescriptors();
    /// Every value back to its default (keepExisting false) or only the missing ones; the node
    /// is then not valid until validate() runs. The changed flag is left alone.
    void resetToDefaults(bool keepExisting);
};

/// The rendering-settings node of a dictionary ("settings" / "rendering"); empty when there is
/// none or it holds no parameter map.
boost::shared_ptr<ParameterMapAlgorithmValidator>
findRenderingSettings(const DictionaryAlgorithmValidator& dictionary);

} // namespace heat_conduction_2d
} // namespace ky
