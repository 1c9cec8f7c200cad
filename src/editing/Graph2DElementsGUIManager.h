#pragma once
// The editor of an elements group: the cyclic editor of its elements graph plus the section
// elements, rectangles laid across a base segment (analysis strips, insulation panels). The
// tools place an element by its base segment, delete one, drag one of its seven handles or edit
// its parameters; every change is one undo step and is announced to the change listeners.
// While no section-element tool is chosen the manager is the cyclic editor it derives from.
//
// The elements live in the elements graph's own parameter map under "section_elements" (a
// section_element_vector_t in a boost::any), so they are saved with the graph; their order is
// the order of hit testing and drawing. GUI thread only.

#include "editing/Graph2DCyclicGUIManager.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SectionElement.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <vector>

namespace ky
{
namespace geometry
{

class Graph2DElementsGUIManager;

/// Insert (0) or remove (1) of section elements, or their new (2) or old (3) values. A record
/// without elements is a cyclic record of the elements graph.
class Graph2DElementsOperationResult
    : public Graph2DCyclicOperationResult<ky::heat_conduction_2d::elements_graph_t>
{
public:
    typedef ky::heat_conduction_2d::elements_graph_t graph_t;
    typedef ky::heat_conduction_2d::SectionElement SectionElement;
    typedef Graph2DCyclicOperationResult<graph_t> base_t;

    Graph2DElementsOperationResult(Graph2DOperationResultRoot::OperationType type_,
                                   boost::shared_ptr<graph_t> graph_,
                                   boost::weak_ptr<Graph2DElementsGUIManager> manager_);

    bool apply() override;
    bool isEmpty() const override;

    std::vector<boost::shared_ptr<SectionElement>> elements;
    std::vector<SectionElement> oldValues;
    std::vector<SectionElement> newValues;

private:
    boost::weak_ptr<Graph2DElementsGUIManager> elementsManager;
};

class Graph2DElementsGUIManager
    : public Graph2DCyclicGUIManager<lines_graph_t, ky::heat_conduction_2d::elements_graph_t>
{
public:
    typedef Graph2DCyclicGUIManager<lines_graph_t, ky::heat_conduction_2d::elements_graph_t> base_t;
    typedef ky::heat_conduction_2d::elements_graph_t graph_t;
    typedef ky::heat_conduction_2d::SectionElement SectionElement;
    typedef boost::shared_ptr<SectionElement> element_ptr_t;
    typedef ky::heat_conduction_2d::section_element_vector_t element_vector_t;
    typedef Graph2DElementsOperationResult record_t;
    /// Shows the map for editing; true when the user confirmed (the map then holds the edits).
    typedef boost::function<bool(parameter_map_t&)> parameters_editor_t;

    enum SectionElementTool
    {
        Inherited = 10,
        Place = 11,
        Delete = 12,
        Edit = 13,
        Properties = 14,
    };

    /// Codes of the drag handles.
    enum SectionElementHandle
    {
        NoHandle = -1,
        Center = 0,
        Start = 1,
        End = 2,
        OuterEdge = 3,
        InnerEdge = 4,
        BaseLine = 5,
        Slide = 6,
    };

    Graph2DElementsGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                              boost::shared_ptr<lines_graph_t> linesGraph_,
                              boost::shared_ptr<graph_t> elementsGraph_, int historyCapacity);
    ~Graph2DElementsGUIManager() override;

    // ---- Graph2DGUIManagerBase -----------------------------------------------------------
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    /// The Place tool throws ZeroSize for a second press on the first point.
    bool onLeftDown(const point_t& p, double tolerance) override;
    /// Opens the parameters of an element under the cursor in every tool; otherwise the
    /// cyclic editor's double click.
    bool onLeftDoubleClick(const point_t& p, double tolerance) override;
    bool onLeftUp(const point_t& p, double tolerance) override;
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;

    // ---- section elements ----------------------------------------------------------------
    void setParametersEditor(parameters_editor_t editor) { parametersEditor = std::move(editor); }
    /// The graph's element list, created empty when missing (or of another type).
    element_vector_t* getSectionElements();
    /// Appends an element from script values: a width not above DBL_EPSILON becomes half the
    /// base length; `map` overlays the default parameters. One undo step; the listeners are
    /// told. False, changing nothing, when the values break the rule the tools keep
    /// (SectionElement.h: placeSectionElement).
    bool addSectionElement(const point_t& v1, const point_t& v2, double lengthOffset, double width,
                           double widthOffset, const parameter_map_t& map);
    /// The first handle strictly within `tolerance` of p: elements in list order, handles in
    /// the order Start, End, OuterEdge, InnerEdge, Center, BaseLine, Slide (the four that
    /// move the base only when the element affects the heat flow). -1 and -1 when none.
    bool hitTestSectionElements(const point_t& p, double tolerance, int& index, int& handle);
    /// Position of a handle of an element.
    static point_t handlePosition(const SectionElement& element, int handle);

    void insertSectionElement(const element_ptr_t& element);
    /// Removes the first entry naming this element; nothing when there is none.
    void removeSectionElement(const element_ptr_t& element);
    /// Copies every field of `values` into the listed element; nothing when it is not listed.
    void setSectionElementValues(const element_ptr_t& element, const SectionElement& values);

    /// Runs the parameters editor on a copy of the element's map; on confirmation the element
    /// takes it, as one undo step when `record`, and the listeners are told. False (nothing
    /// changed) when the user cancels or no editor is set.
    bool editSectionElementParameters(const element_ptr_t& element, bool record);
    /// The parameters of the element under p; false when none is hit.
    bool openSectionElementProperties(const point_t& p, double tolerance);
    /// Ends the Place gesture: asks for the parameters of a new element and inserts it from
    /// the two points when confirmed and checkSectionElement lets it stand. True when an
    /// element was placed.
    bool finishSectionElementPlacement();
    /// The value new areas of the elements graph receive (records apply it unrecorded).
    void setCurrentElement(const ky::heat_conduction_2d::Element& element, bool record);

    int selectedElement = -1;
    int selectedHandle = NoHandle;
    parameters_editor_t parametersEditor;

private:
    boost::shared_ptr<record_t> makeElementsRecord(Graph2DOperationResultRoot::OperationType type);
    /// The handle's drag effect on `element`.
    static void dragHandle(SectionElement& element, int handle, const point_t& delta);
    /// The end point of the line a handle is dragged along.
    static point_t snapAnchorOf(const SectionElement& element, int handle, const point_t& start);
    bool runParametersEditor(parameter_map_t& map);
    bool validSelection();
};

} // namespace geometry
} // namespace ky
