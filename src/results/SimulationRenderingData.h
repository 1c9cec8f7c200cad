#pragma once
// The rendering payloads of one simulation step: arrays ready for the GL canvas, one payload
// per kind, each rebuilt only when dirty, with a byte estimate that the result manager adds to
// its memory budget.

#include "core/Vec.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// How the labels of a payload are drawn.
struct LabelSettings
{
    math::vec4<float> color{0, 0, 0, 1};
    math::vec4<float> backgroundColor{1, 1, 1, 1};
    bool background = false;
    double distance = 0;
};

/// One isotherm level; style 0 solid, 1 dot, 2 dot-line.
struct IsothermStyle
{
    double temperature = 0;
    math::vec4<float> color{0, 0, 0, 1};
    double width = 1;
    int style = 0;
    bool labels = true;
    LabelSettings labelSettings;
};

/// The colour range of a field map: automatic (from the analysis) or the user's extent.
struct FieldRangeSettings
{
    bool autoExtent = true;
    bool minimumTemperaturePoints = true;
    double extentMin = 0;
    double extentMax = 0;
    LabelSettings labelSettings;
};

/// Colours of the condensation overlay.
struct ResultDisplayColors
{
    math::vec4<float> dewColor{0.0f, 0.8f, 0.8f, 1.0f};
    math::vec4<float> moldColor{0.2f, 0.8f, 0.0f, 1.0f};
    LabelSettings labelSettings;
};

/// The payload kinds, in slot order.
enum RenderingDataKind
{
    MeshKind = 0,
    TemperatureMapKind = 1,
    IsothermsKind = 2,
    FluxSurfaceKind = 3,
    FluxMapKind = 4,
    CondensationKind = 5,
    CondensationIsothermsKind = 6,
    TriangleValueMapKind = 7,
    RenderingDataKindCount = 8,
};

class SimulationSubRenderingDataBase
{
public:
    virtual ~SimulationSubRenderingDataBase() = default;
    /// Empties the arrays, resets the own fields and marks the payload dirty.
    virtual void clear() = 0;
    /// The estimated size in bytes.
    virtual int memorySize() const = 0;
    virtual SimulationSubRenderingDataBase* clone() const = 0;

    bool dirty = true;
};

/// Kinds 0, 1, 3, 4 and 7: vertex arrays with one colour per position.
class SimulationSubRenderingData : public SimulationSubRenderingDataBase
{
public:
    void clear() override;
    /// 24 per position, 16 per colour, 4 per coefficient and index, plus 256.
    int memorySize() const override;
    SimulationSubRenderingData* clone() const override
    {
        return new SimulationSubRenderingData(*this);
    }

    std::vector<math::vec3<double>> positions;
    double heightTop = 0;
    std::vector<math::vec4<float>> colors;
    /// Kind 1: the triangle's polynomial per vertex, for the shaders.
    std::vector<float> coefficients;
    std::vector<std::uint32_t> indices;
    double valueMin = 0, valueMax = 0, valueScale = 0;
    double height = 0;
    double displayMin = 0, displayMax = 0, displayScale = 0;
    LabelSettings labelSettings;
};

/// Kinds 2 and 6: polylines per level.
class SimulationIsothermsSubRenderingData : public SimulationSubRenderingDataBase
{
public:
    typedef std::map<double, std::map<double, int>> lookup_t;
    struct LabelAnchor
    {
        double temperature, x, y, z;
    };

    void clear() override;
    int memorySize() const override;
    SimulationIsothermsSubRenderingData* clone() const override
    {
        return new SimulationIsothermsSubRenderingData(*this);
    }

    std::vector<std::vector<std::vector<math::vec3<double>>>> points;
    std::vector<std::vector<lookup_t>> xLookup;
    std::vector<std::vector<lookup_t>> yLookup;
    std::vector<std::vector<std::vector<math::vec4<float>>>> colors;
    std::vector<double> widths;
    std::vector<int> styles;
    double temperatureMin = 0, temperatureMax = 0, temperatureScale = 0, height = 0;
    std::vector<std::vector<std::vector<LabelAnchor>>> labelAnchors;
    LabelSettings labelSettings;

    /// Where a polyline's label goes when the place before its start is taken: its leftmost
    /// point with x >= corner.x, and of those the lowest with y >= corner.y (the corner is
    /// the view's lower-left world point). False when no point lies there or the level or
    /// polyline does not exist.
    bool alternativeLabelAnchor(std::size_t level, std::size_t polyline,
                                const math::vec2<double>& corner, math::vec3<double>& out) const;
};

/// Kind 5: condensation strips along the boundary, per chain.
class SimulationCondensationSubRenderingData : public SimulationSubRenderingDataBase
{
public:
    /// The line-index lists stay.
    void clear() override;
    int memorySize() const override;
    SimulationCondensationSubRenderingData* clone() const override
    {
        return new SimulationCondensationSubRenderingData(*this);
    }

    std::vector<std::vector<math::vec3<double>>> quads;
    std::vector<std::vector<int>> lineIndices;
    std::vector<std::vector<math::vec4<float>>> colors;
    LabelSettings labelSettings;
};

/// Scale of a range: 1 / (max − min) when the span exceeds 2^-52, else 0.
double rangeScale(double minimum, double maximum);

} // namespace heat_conduction_2d
} // namespace ky
