#pragma once
// The carrier of one analysis of one section element: made by the section-element results
// builder, filled from the element's layers, analysed once (monthly Glaser, Glaser on the
// field, or a sampled profile) and then read by the result pages, the section-line result
// dialog and the report charts. Shared by shared pointer between all of them.
//
// The kinds are told apart by queryInterface. A handle to the object needs the object to be
// owned by a boost::shared_ptr: an object not owned that way answers no interface at all.

#include "core/Interfaces.h"
#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SectionElementResultsInput : public i_unknown_t,
                                   public boost::enable_shared_from_this<SectionElementResultsInput>
{
public:
    /// "{F253D1E2-27E5-4565-A4AA-DC4B07093C9A}", answered by every kind.
    static const interface_id_t& interfaceId();

    /// print_size (500, 250); every other number 0, every list and text empty.
    SectionElementResultsInput();
    SectionElementResultsInput(const SectionElementResultsInput&) = default;
    SectionElementResultsInput& operator=(const SectionElementResultsInput&) = default;
    ~SectionElementResultsInput() override;

    /// Answers the base id and the id of the object's own kind with a handle that points at
    /// that class (static-cast the void handle to it) and shares ownership of the object.
    bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) override;

    // Stored, in this order.
    int start_boundary = 0;          ///< boundary index at the start of the layer list, -1 none
    int end_boundary = 0;            ///< boundary index at its end, -1 none
    math::vec2<double> start;        ///< start of the section line (outer edge centre)
    math::vec2<double> end;          ///< end of the section line (inner edge centre)
    std::vector<double> thicknesses; ///< per layer, m
    /// Per layer, the distances of its two ends from `start` along the line, m.
    std::vector<std::pair<double, double>> extremities;
    std::vector<double> resistances;       ///< per layer, m²K/W
    std::vector<double> vapour_diffusions; ///< per layer, μ
    /// Running sum of the equivalent air-layer thicknesses, written by the Glaser analyses, m.
    std::vector<double> widths;
    std::vector<Material> materials; ///< per layer
    /// "temperature" or "flow" for a sample input; the Glaser verdict key otherwise.
    std::string result_type;
    math::vec2<int> print_size{500, 250}; ///< printed chart size, px
    ParameterVector materials_params;     ///< each material as a parameter map
    std::wstring result;                  ///< verdict text of an analysis

protected:
    /// The handle for `self` (this object seen as the asked class); false when the object is
    /// not owned by a shared pointer.
    bool answer(void* self, boost::shared_ptr<void>& out);
};

/// The monthly Glaser analysis of EN ISO 13788. Monthly lists hold 12 lists (months 0 to 11)
/// of one value per layer interface once analysed; empty on construction.
class SectionElementResultsInputGlaser13788 : public SectionElementResultsInput
{
public:
    /// "{E62A3BA3-6761-482e-8035-DC950CF2EC3E}".
    static const interface_id_t& interfaceId();

    SectionElementResultsInputGlaser13788();
    ~SectionElementResultsInputGlaser13788() override;

    bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) override;

    // Stored after the base, in this order.
    std::vector<std::vector<double>> temperatures;          ///< °C
    std::vector<std::vector<double>> pressures;             ///< saturation pressure, Pa
    std::vector<std::vector<double>> intersected_pressures; ///< partial pressure, Pa
    std::vector<std::vector<double>> humidity_produced;     ///< kg/m² per month
    std::vector<std::vector<double>> humidity_content;      ///< kg/m² at the month's end
    std::vector<double> per_month_humidity_content;         ///< 12 sums over the interfaces
    /// Equivalent air-layer thickness of each layer after a leading 0, m.
    std::vector<double> relative_widths;
    std::vector<double> condensation_balance; ///< per interface, kg/m²
    std::vector<double> condensation_maximum; ///< per interface, kg/m²
    double total_condensation = 0.0;
    double maximum_condensation = 0.0;
    int start_month = 0;
    int evaporation_month = 0;
    int worst_month = 0;
    int print_month = 0; ///< -2 worst, -1 every month, 0..11 one month
    int width_type = 0;
    int label_type = 0;
    std::vector<int> condensation_maximum_month; ///< per interface
    std::wstring condensation_unit;
};

/// The Glaser check made with the temperatures of the simulated field (one state).
class SectionElementResultsInputGlaserSimulation : public SectionElementResultsInput
{
public:
    /// "{0BD0BC89-CD44-44d0-9068-F69E0FEDE16C}".
    static const interface_id_t& interfaceId();

    SectionElementResultsInputGlaserSimulation();
    ~SectionElementResultsInputGlaserSimulation() override;

    bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) override;

    // Stored after the base, in this order.
    std::vector<double> temperatures;          ///< °C per interface
    std::vector<double> pressures;             ///< saturation pressure, Pa
    std::vector<double> intersected_pressures; ///< partial pressure, Pa
    std::vector<double> humidity_content;      ///< kg/m² per 30 days
    std::vector<double> relative_widths;       ///< sd per sub-layer after a leading 0, m
    double total_condensation = 0.0;
    double maximum_condensation = 0.0;
    /// Two ints kept only for the stored form (stored without names); no analysis sets them.
    int reserved_first = 0;
    int reserved_second = 0;
    std::wstring condensation_unit;
};

/// A temperature or heat-flux profile sampled along the element ("temperature" / "flow" in
/// result_type).
class SectionElementResultsInputSample : public SectionElementResultsInput
{
public:
    /// "{5F230038-B5A9-498e-BC0B-18FA2C60D29B}".
    static const interface_id_t& interfaceId();

    SectionElementResultsInputSample();
    ~SectionElementResultsInputSample() override;

    bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) override;

    /// One list of sampled values per layer (°C or W/m²).
    std::vector<std::vector<double>> samples;
};

typedef boost::shared_ptr<SectionElementResultsInput> section_element_results_input_ptr_t;
typedef std::vector<section_element_results_input_ptr_t> section_element_results_input_list_t;

/// The input seen as kind T (one of the four classes above) when it answers T's interface id;
/// null otherwise, also for a null input.
template <class T>
boost::shared_ptr<T> queryResultsInput(const boost::shared_ptr<SectionElementResultsInput>& input)
{
    boost::shared_ptr<void> handle;
    if (!input || !input->queryInterface(T::interfaceId(), handle))
        return boost::shared_ptr<T>();
    return boost::static_pointer_cast<T>(handle);
}

} // namespace heat_conduction_2d
} // namespace ky
