/*
 * Publishes the results of a group's section elements as parameter maps, together with the
 * descriptors that lay them out. buildSectionElementResults checks the group and the mode,
 * describes one page per element, then fills the matching result pages through elementPage. That
 * method reads the layers once and uses them for the figures, the layer table and, in mode 2, the
 * analyses. A monthly Glaser analysis is worked out on the spot, while the other analyses are
 * queued in fieldInputs as shared objects that the page also holds. Descriptors and results meet
 * through their bind strings, so both sides must use the same keys.
 */
#include "heat_conduction_2d/simulation/SectionElementResults.h"

#include "core/Descriptor.h"
#include "core/DescriptorList.h"
#include "core/Translate.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "heat_conduction_2d/simulation/GlaserTables.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SectionElementLayers.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef std::vector<boost::any> row_list_t;

// The page's bind is the key of the analysis in the element's results, and the button's
// "show_results" is the key inside that analysis. addAnalysisPages writes under the same two keys,
// so a change here needs one there.
ParamDescriptor showResultsPage(const char* label, const char* bind, const char* tag,
                                const char* descriptorName)
{
    ParamDescriptor button;
    button["name"] = std::wstring(translate("Show results"));
    button["bind"] = std::string("show_results");
    button["__tag__"] = std::string("res");
    button["type"] = std::string("section_line_result_dlg");
    // An empty pointer of the type that addAnalysisPages stores under this key; a plain nullptr
    // would give the value another type.
    button["default"] = section_element_results_input_ptr_t();

    ParamDescriptor page;
    page["name"] = std::wstring(translate(label));
    page["bind"] = std::string(bind);
    page["__tag__"] = std::string(tag);
    page["__descriptor_name__"] = std::string(descriptorName);
    page["type"] = std::string("parameter_map");
    page["parameter_map_style"] = std::string("in_place");
    page["parameter_map"] = ParameterVector{button};
    return page;
}

std::wstring monthName(int month)
{
    static const char* const names[12] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    // Months count from 0, so 0 gives January and 11 December. A number outside gives an empty
    // text instead of a read beyond the table.
    if (month < 0 || month > 11)
        return std::wstring();
    return translate(names[month]);
}

std::wstring boundaryName(const BoundarySolver* solver, int index)
{
    // A negative index is ruled out before the cast, because -1 as std::size_t would be a huge
    // number. -1 is also what the layer list holds when the line ends at no boundary, which is
    // then shown as "-".
    if (!solver || index < 0 || static_cast<std::size_t>(index) >= solver->getBoundaries().size())
        return L"-";
    std::wstring name;
    getWStringParameter("name", solver->getBoundaries()[index], name);
    return name;
}

/// A figure as the views and the report take it: one that is not finite (an element from a
/// damaged file) is +DBL_MAX, which they show as "-".
double shownFigure(double value)
{
    return std::isfinite(value) ? value : DBL_MAX;
}

/// The "Element" page descriptor of a group in `mode`, with the pages of the analyses in mode 2.
ParamDescriptor elementPageDescriptor(int mode)
{
    ParamDescriptor page;
    layerTableDescriptor(page);
    // The entries are copied out of the page so that they can be changed, and stored back at the
    // end.
    ParameterVector entries;
    DescriptorList view = DescriptorList::fromParameter("parameter_map", page);
    for (unsigned i = 0; i < view.size(); ++i)
        entries.push_back(view[i]);
    if (mode == 2)
    {
        DescriptorList list(entries);
        // elementPage writes these four figures in modes 1 and 3, so in mode 2 their entries would
        // have no value to show.
        for (const char* bind : {"length", "r", "u", "l2d"})
            removeDescriptor(bind, list, std::string());
        // These entries are added for the whole group; elementPageDescriptorOf later drops the
        // ones a given element does not use.
        condensationSummaryDescriptor(entries);
        glaserResultButtonDescriptor(entries);
        temperatureResultButtonDescriptor(entries);
        flowResultButtonDescriptor(entries);
    }
    page["parameter_map"] = entries;
    return page;
}

row_list_t summaryRows(const ElementLayerList& layers,
                       const SectionElementResultsInputGlaser13788& input)
{
    // Interfaces touching the first or the last layer are the surfaces: not listed. An analysis
    // that found its input invalid has no per-interface values, hence no rows.
    row_list_t rows;
    const std::size_t n = layers.size();
    // Interface i lies between layers i - 1 and i. With 5 layers z takes 1 and 2, which gives
    // interface 2 (layers 1 and 2) and interface 3 (layers 2 and 3); with 3 layers or fewer there
    // is no row. The bound is z + 3 <= n because n - 3 would wrap around for a short list.
    for (std::size_t z = 1; z + 3 <= n; ++z)
    {
        const std::size_t interface = z + 1;
        // A row reads from all three lists, so the shortest of them ends the table.
        if (interface >= input.condensation_maximum.size() ||
            interface >= input.condensation_maximum_month.size() ||
            interface >= input.condensation_balance.size())
            break;
        parameter_map_t row;
        row["name"] = layers.names[z] + L" / " + layers.names[z + 1];
        row["max_gc"] = input.condensation_maximum[interface];
        // An interface where nothing ever condenses has no month of its largest amount.
        row["max_gc_month"] = input.condensation_maximum[interface] > 0.0
                                  ? monthName(input.condensation_maximum_month[interface])
                                  : std::wstring();
        row["total_gc"] = input.condensation_balance[interface];
        rows.push_back(row);
    }
    return rows;
}

// Builds the message from the general text, the reason and the layer names joined by commas:
// layers A and B end it with "A, B".
void markInvalid(const std::vector<std::wstring>& layerNames, const char* reason,
                 SectionElementResultsInput& input)
{
    std::wstring names;
    for (const std::wstring& name : layerNames)
        names += (names.empty() ? L"" : L", ") + name;
    input.result_type = "invalid_input";
    input.result = translate("Invalid result; please check documentation");
    input.result += L" ";
    input.result += translate(reason);
    input.result += L" " + names;
}

// A layer without conductivity gives the one-dimensional temperature line no meaning, and one
// without vapour factor the vapour pressure line of either analysis: say so instead of
// assessing a wrong profile. True when the input was marked.
bool markInvalidLayers(const ElementLayerList& layers, bool temperatureLine,
                       SectionElementResultsInput& input)
{
    // A missing conductivity is reported first and ends the check, so a list that lacks both
    // values names just the layers without conductivity. The vapour factor is tested whatever
    // temperatureLine says.
    if (temperatureLine && layers.has_invalid_layer)
        markInvalid(layers.invalid_layer_names, "A layer has no thermal conductivity:", input);
    else if (!layers.no_vapour_factor_names.empty())
        markInvalid(layers.no_vapour_factor_names,
                    "A layer has no vapour diffusion factor:", input);
    else
        return false;
    return true;
}

// Bundles what the analyses of one element share. It holds references and a plain pointer, not
// copies, so it must not outlive the element, the layer list or the image library; elementPage
// keeps it on the stack beside the list.
struct ElementContext
{
    const SectionElement& element;
    const ElementLayerList& layers;
    const image::ImageLibrary* library;
    int flowDirection;
};

// The options come separately because they differ from analysis to analysis, while the layers and
// boundaries stay the same for the element.
void fill(const ElementContext& c, const parameter_map_t& options,
          const section_element_results_input_ptr_t& input)
{
    fillSectionElementResultsInput(
        c.element, options, c.layers.start_boundary, c.layers.end_boundary, c.layers.thicknesses,
        c.layers.extremities, c.layers.resistances, c.layers.vapour_diffusions, c.layers.materials,
        c.library, c.flowDirection, input);
}

// An element gets at most one Glaser page, since "type" picks one, and one page each for
// temperature and flow when active. Field inputs are appended in the order Glaser simulation,
// temperature, flow.
void addAnalysisPages(const ElementContext& c, const boost::shared_ptr<BoundarySolver>& solver,
                      parameter_map_t& page, section_element_results_input_list_t& fieldInputs)
{
    const parameter_map_t& params = c.element.parameter_map;
    if (const parameter_map_t* glaser = findParameterMap("glaser_analysis", params))
    {
        const std::string type = getParameterString("type", *glaser);
        if (type == "montly_13788")
        {
            auto input = boost::make_shared<SectionElementResultsInputGlaser13788>();
            fill(c, *glaser, input);
            // The check comes first and a marked input skips the analysis, so its message is not
            // overwritten. The result text and the summary rows are read from the input
            // afterwards, hence this order.
            if (!markInvalidLayers(c.layers, true, *input))
                monthlyGlaserAnalysis(solver, *input);
            parameter_map_t analysis;
            analysis["__descriptor_name__"] = std::string("__13788_glaser_analysis__");
            analysis["result"] = input->result;
            // Converted to the common pointer type before storing, as the map keeps a value by its
            // exact type and a reader asks for this one, not for the derived class.
            analysis["show_results"] = section_element_results_input_ptr_t(input);
            analysis["summary_table"] = summaryRows(c.layers, *input);
            page["13788_glaser_analysis"] = analysis;
        }
        else if (type == "simulation")
        {
            auto input = boost::make_shared<SectionElementResultsInputGlaserSimulation>();
            fill(c, *glaser, input);
            // The field gives the temperatures; only the vapour line needs the layers.
            if (!markInvalidLayers(c.layers, false, *input))
                fieldInputs.push_back(input);
            // The page is made for a marked input too, although that one is not queued, so its
            // message can be reached through "show_results". A queued input is the same object as
            // the page's, so values written to it through fieldInputs appear in the page without
            // copying.
            parameter_map_t analysis;
            analysis["__descriptor_name__"] = std::string("__simulation_glaser_analysis__");
            analysis["show_results"] = section_element_results_input_ptr_t(input);
            page["simulation_glaser_analysis"] = analysis;
        }
    }

    // The first text is the key of the options in the element's parameters and of the page in the
    // results; the second is the result type given to the input.
    const std::pair<const char*, const char*> profiles[] = {{"temperature_analysis", "temperature"},
                                                            {"flow_analysis", "flow"}};
    for (const auto& profile : profiles)
    {
        const parameter_map_t* options = findParameterMap(profile.first, params);
        // Starts as false, so missing options or a missing "active" count as switched off.
        bool active = false;
        if (!options || !getBoolParameter("active", *options, active) || !active)
            continue;
        auto input = boost::make_shared<SectionElementResultsInputSample>();
        fill(c, *options, input);
        input->result_type = profile.second;
        fieldInputs.push_back(input);
        parameter_map_t analysis;
        analysis["show_results"] = section_element_results_input_ptr_t(input);
        page[profile.first] = analysis;
    }
}

/// The analysis pages `element` publishes in mode 2 (see addAnalysisPages).
std::vector<std::string> publishedAnalyses(const SectionElement& element)
{
    // Repeats the conditions of addAnalysisPages without running anything, because the descriptors
    // are built before the results. The two must change together: a bind missing here hides a page
    // that has results, and one too many shows an empty box.
    std::vector<std::string> binds;
    const parameter_map_t& params = element.parameter_map;
    if (const parameter_map_t* glaser = findParameterMap("glaser_analysis", params))
    {
        const std::string type = getParameterString("type", *glaser);
        if (type == "montly_13788")
            binds.push_back("13788_glaser_analysis");
        else if (type == "simulation")
            binds.push_back("simulation_glaser_analysis");
    }
    for (const char* profile : {"temperature_analysis", "flow_analysis"})
    {
        const parameter_map_t* options = findParameterMap(profile, params);
        bool active = false;
        if (options && getBoolParameter("active", *options, active) && active)
            binds.push_back(profile);
    }
    return binds;
}

/// `page` without the boxes of the analyses that `element` does not make: an empty box
/// would read as an analysis without result.
ParamDescriptor elementPageDescriptorOf(const ParamDescriptor& page, const SectionElement& element)
{
    // A copy is changed, since the same page description serves the other elements of the group.
    ParamDescriptor d = page;
    ParameterVector entries;
    if (!getParameter("parameter_map", d, entries))
        return d;
    const std::vector<std::string> published = publishedAnalyses(element);
    ParameterVector kept;
    for (const ParamDescriptor& entry : entries)
    {
        const std::string bind = getParameterString("bind", entry);
        // Entries other than these four are kept for every element. One with just the flow
        // analysis active keeps "flow_analysis" and loses the other three where present.
        const bool analysis = bind == "13788_glaser_analysis" ||
                              bind == "simulation_glaser_analysis" ||
                              bind == "temperature_analysis" || bind == "flow_analysis";
        if (!analysis || std::find(published.begin(), published.end(), bind) != published.end())
            kept.push_back(entry);
    }
    d["parameter_map"] = kept;
    return d;
}

parameter_map_t elementPage(const SectionElement& element, int mode,
                            const boundary_graph_t& boundaryGraph,
                            const boost::shared_ptr<BoundarySolver>& solver,
                            const image::ImageLibrary* library, int flowDirection,
                            section_element_results_input_list_t& fieldInputs)
{
    parameter_map_t page;
    // Read once, so that the figures, the table and the analyses rest on the same layers.
    const ElementLayerList layers = sectionElementLayers(element, solver, boundaryGraph);

    if (mode == 1 || mode == 3)
    {
        double u = 0.0, l2d = 0.0;
        elementUAndL2D(element, layers, u, l2d);
        // psi does not come from the layers: it is the element's own parameter, and 0 when that is
        // absent.
        double psi = 0.0;
        getDoubleParameter("psi", element.parameter_map, psi);
        page["length"] = shownFigure(element.length());
        page["r"] = shownFigure(layers.total_resistance);
        page["u"] = shownFigure(u);
        page["l2d"] = shownFigure(l2d);
        page["psi"] = shownFigure(psi);
    }

    // One layer of this type anywhere along the line is enough.
    bool insulationPanel = false;
    for (const Material& material : layers.materials)
        insulationPanel = insulationPanel || material.type == Material::insulation_10077;
    page["10077_insulation_panel"] = insulationPanel;
    page["start_boundary"] = layers.start_boundary;
    page["start_boundary_name"] = boundaryName(solver.get(), layers.start_boundary);
    page["end_boundary"] = layers.end_boundary;
    page["end_boundary_name"] = boundaryName(solver.get(), layers.end_boundary);

    // A line that crosses no area has no layers, and its page then has no "section" entry at all.
    if (layers.size() > 0)
    {
        std::vector<double> sd, sdSum;
        layerDiffusionThicknesses(layers.thicknesses, layers.vapour_diffusions, layers.materials,
                                  sd, sdSum);
        row_list_t rows;
        for (std::size_t j = 0; j < layers.size(); ++j)
        {
            parameter_map_t row;
            row["name"] = layers.names[j];
            row["thickness"] = shownFigure(layers.thicknesses[j]);
            row["r"] = shownFigure(layers.resistances[j]);
            // The value for layer j stands at j + 1 in sd, so the index is shifted by one; where
            // the list is too short, 0 is shown.
            row["sd"] = shownFigure(j + 1 < sd.size() ? sd[j + 1] : 0.0);
            rows.push_back(row);
        }
        page["section"] = rows;
    }

    if (mode == 2)
    {
        const ElementContext context{element, layers, library, flowDirection};
        addAnalysisPages(context, solver, page, fieldInputs);
    }
    return page;
}

} // namespace

void glaserResultButtonDescriptor(ParameterVector& list)
{
    // The bind must equal the key used in addAnalysisPages and the name compared in
    // elementPageDescriptorOf, or the page would be neither filled nor filtered. The same goes for
    // the two methods below.
    list.push_back(showResultsPage("Glaser Analysis", "simulation_glaser_analysis", "glaser",
                                   "__simulation_glaser_analysis__"));
}

void temperatureResultButtonDescriptor(ParameterVector& list)
{
    list.push_back(showResultsPage("Temperature analysis", "temperature_analysis", "temp",
                                   "__temperature_analysis__"));
}

void flowResultButtonDescriptor(ParameterVector& list)
{
    list.push_back(showResultsPage("Flow analysis", "flow_analysis", "flow", "__flow_analysis__"));
}

bool buildSectionElementResults(const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                                const boost::shared_ptr<elements_graph_t>& elementsGraph, int mode,
                                int groupIndex, const boost::shared_ptr<BoundarySolver>& solver,
                                const boost::shared_ptr<image::ImageLibrary>& imageLibrary,
                                int flowDirection, parameter_map_t& advancedResults,
                                ParameterVector& advancedDescriptors,
                                section_element_results_input_list_t& fieldInputs)
{
    // The early returns leave the output arguments untouched and still give true: a group with
    // nothing to publish does not count as a failure.
    if (!elementsGraph || !boundaryGraph)
        return true;
    const parameter_map_t& groupParameters = *elementsGraph->parameterMap;
    const std::string kind = elementsGroupKind(groupParameters);
    if (kind != "__bridge_section_elements__" && kind != "__10077-2_insulation_panel__")
        return true;
    // Modes 1 and 3 bring the heat flow figures and mode 2 the analyses; for other values nothing
    // is published.
    if (mode != 1 && mode != 2 && mode != 3)
        return true;
    const section_element_vector_t* elements = findSectionElements(groupParameters);
    if (!elements || elements->empty())
        return true;

    const ParamDescriptor pageDescriptor = elementPageDescriptor(mode);
    ParameterVector pageDescriptors;
    // k also counts null elements, which get no page. The loop that fills the results numbers them
    // the same way, so with a null in the middle of three elements both sides have element_0 and
    // element_2.
    for (std::size_t k = 0; k < elements->size(); ++k)
    {
        const section_element_ptr_t& element = (*elements)[k];
        if (!element)
            continue;
        const std::string index = std::to_string(k);
        ParamDescriptor d =
            mode == 2 ? elementPageDescriptorOf(pageDescriptor, *element) : pageDescriptor;
        d["bind"] = "element_" + index;
        d["__tag__"] = "e" + index;
        std::wstring name;
        getWStringParameter("name", element->parameter_map, name);
        d["name"] = name;
        pageDescriptors.push_back(d);
    }

    // groupIndex counts from 0 and the names from 1: group 0 gets the bind "elements_1" and the
    // descriptor name "__elements_1__".
    const std::string n = std::to_string(groupIndex + 1);
    const std::string bind = "elements_" + n;
    ParamDescriptor group;
    // One text with its number, so that a stored name is read back in the other language.
    std::wstring name = translate("Elements %d");
    // A translation without the placeholder is used as it stands. The digits are plain ASCII, so
    // widening them one by one is enough.
    const std::size_t number = name.find(L"%d");
    if (number != std::wstring::npos)
        name.replace(number, 2, std::wstring(n.begin(), n.end()));
    group["name"] = name;
    group["bind"] = bind;
    group["__tag__"] = bind;
    group["__descriptor_name__"] = "__" + bind + "__";
    group["type"] = std::string("parameter_map");
    group["parameter_map_style"] = std::string("tabbed");
    group["parameter_map"] = pageDescriptors;
    advancedDescriptors.push_back(group);

    parameter_map_t groupResults;
    for (std::size_t k = 0; k < elements->size(); ++k)
    {
        const section_element_ptr_t& element = (*elements)[k];
        if (!element)
            continue;
        // The inputs of the group's elements are gathered in one list, in element order, after
        // whatever the caller already had in it.
        groupResults["element_" + std::to_string(k)] = elementPage(
            *element, mode, *boundaryGraph, solver, imageLibrary.get(), flowDirection, fieldInputs);
    }
    // Stored under the bind of the group descriptor added above; the keys inside are the binds of
    // its element pages.
    advancedResults[bind] = groupResults;
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
