#pragma once
// A directed label whose anchored point samples the result shown in the view ("Sample label"):
// "sample_type" "temperature", "flow" or "material", with "decimal_figures" (clamped to
// 0..15); "auto_height" lifts label and point onto the relief of the temperature or flux
// payload. Its text is the label's own text directly followed by the sample.

#include "labels/WorldDirectedLabelValidator.h"

#include <boost/weak_ptr.hpp>

namespace ky
{
namespace heat_conduction_2d
{
class SimulationResultGUIManager;
}
} // namespace ky

namespace Termivo
{

class WorldSampleLabelValidator : public WorldDirectedLabelValidator
{
public:
    typedef ky::heat_conduction_2d::SimulationResultGUIManager ResultManager;

    /// Stores an empty wide "text" at the top level of the parameter map.
    WorldSampleLabelValidator();
    /// Also stores the name under the top-level "name".
    explicit WorldSampleLabelValidator(const std::wstring& name);
    /// Copies the base part and both texts; the copy has no sample source.
    WorldSampleLabelValidator(const WorldSampleLabelValidator& other);
    ~WorldSampleLabelValidator() override;

    /// Samples when stale. False, with nothing changed, without a live sample source.
    bool validate() override;
    boost::shared_ptr<LabelValidator> clone() const override;
    const std::wstring& getText(const parameter_map_t& label) override;

    /// The manager is kept weakly.
    void setSampleSource(const boost::shared_ptr<ResultManager>& manager);
    const std::wstring& getSampleText() const { return sampleText; }

private:
    boost::weak_ptr<ResultManager> sampleSource;
    std::wstring sampleText;
    std::wstring composedText;

    template <class Archive>
    friend void serializeSampleLabel(Archive& ar, WorldSampleLabelValidator& label,
                                     unsigned int version);
};

} // namespace Termivo
