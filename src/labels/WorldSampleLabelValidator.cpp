/*
 * Samples a result at the x and y of the anchored point and keeps the formatted value as text.
 * validate checks the inputs first, returns early when still valid, then locks the weakly held
 * manager for the time of the sampling. getText joins the stored sample to the caption and does no
 * sampling, so it shows the value of the last validation that got through.
 */
#include "labels/WorldSampleLabelValidator.h"

#include "heat_conduction_2d/Material.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Termivo
{

WorldSampleLabelValidator::WorldSampleLabelValidator()
{
    parameter_map["text"] = std::wstring();
}

WorldSampleLabelValidator::WorldSampleLabelValidator(const std::wstring& name_)
    : WorldDirectedLabelValidator(name_)
{
    parameter_map["name"] = name_;
    parameter_map["text"] = std::wstring();
}

// The source is left out of the initialisers, so a clone that has gone stale cannot validate until
// setSampleSource is called on it.
WorldSampleLabelValidator::WorldSampleLabelValidator(const WorldSampleLabelValidator& other)
    : WorldDirectedLabelValidator(other), sampleText(other.sampleText),
      composedText(other.composedText)
{
}

WorldSampleLabelValidator::~WorldSampleLabelValidator() = default;

boost::shared_ptr<LabelValidator> WorldSampleLabelValidator::clone() const
{
    return boost::make_shared<WorldSampleLabelValidator>(*this);
}

void WorldSampleLabelValidator::setSampleSource(const boost::shared_ptr<ResultManager>& manager)
{
    sampleSource = manager;
}

bool WorldSampleLabelValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;
    // The local shared pointer keeps the manager alive until the sampling is done, even if its
    // other owners let go meanwhile.
    const boost::shared_ptr<ResultManager> manager = sampleSource.lock();
    if (!manager)
        return false;
    parameter_map_t* label = getLabelMap();
    vec3f* point = nullptr;
    if (!label || !findParameter("point_position_0", *label, point))
    {
        // Nothing to sample at: no value rather than a value from somewhere else.
        sampleText = L"-";
        return AlgorithmValidator::validate();
    }
    std::string type;
    ky::getStringParameter("sample_type", *label, type);
    // Two decimals apply when the map holds no usable figure count.
    int figures = 2;
    getParameterInt("decimal_figures", *label, figures);
    figures = std::clamp(figures, 0, 15);
    const bool autoHeight = ky::boolParameter("auto_height", *label);
    const ky::math::vec2<double> at(point->x, point->y);

    // Turns a value into a relief height relative to the lowest value. With height 2, valueMin 10
    // and valueScale 0.05, a value of 20 gives 2 * 10 * 0.05 = 1. Both entries are edited in
    // place, and only their z changes, so the next sample is taken at the same x and y.
    const auto lift = [&](double value, const ky::heat_conduction_2d::SimulationSubRenderingData& d)
    {
        const float z = static_cast<float>(d.height * (value - d.valueMin) * d.valueScale);
        point->z = z;
        vec3f* position = nullptr;
        if (findParameter("position", *label, position))
            position->z = z;
    };

    // The manager writes the text and returns the raw number, so the lift works with the unrounded
    // value. A type that matches none of the branches leaves the sample empty.
    if (type == "temperature")
    {
        const double t = manager->formatTemperatureAt(at, figures, sampleText);
        if (autoHeight)
            lift(t, manager->getTemperatureMapData());
    }
    else if (type == "flow")
    {
        const double q = manager->formatHeatFluxAt(at, figures, sampleText);
        if (autoHeight)
            lift(q, manager->getFluxSurfaceData());
    }
    else if (type == "material")
    {
        ky::heat_conduction_2d::Material material;
        sampleText = manager->getMaterialAt(at, material) ? material.name : std::wstring(L"-");
        if (autoHeight)
            point->z = 0.0f;
    }
    else
        sampleText.clear();
    return AlgorithmValidator::validate();
}

const std::wstring& WorldSampleLabelValidator::getText(const parameter_map_t& label)
{
    // The caption "Steel: " with the sample "-" gives "Steel: -". The joined text lives in a
    // member because a reference is returned; the next call with a caption overwrites it.
    const std::wstring& caption = LabelValidator::getText(label);
    if (caption.empty())
        return sampleText;
    composedText = caption + sampleText;
    return composedText;
}

} // namespace Termivo
