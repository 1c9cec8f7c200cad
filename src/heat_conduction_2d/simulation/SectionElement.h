#pragma once
// A section element: a base segment v1 -> v2 (normally along a surface of the construction)
// with a band across it. The band's centre line, from its outer to its inner edge, is the line
// along which the layers of the construction are read; the base length is the length of
// construction the element stands for. Elements live in their elements group's parameter map
// under "section_elements", always owned through shared pointers.
//
// With L = |v2 - v1|, d = (v2 - v1) / L, n = (-d.y, d.x) (left normal), M the base midpoint:
// the centre is C = M + length_offset d; the outer edge centre C + (width_offset + width/2) n,
// the inner edge centre C + (width_offset - width/2) n.
//
// The editing operations keep -L/2 <= length_offset <= L/2 and keep the base line inside the
// band; checkSectionElement is that rule, with finite numbers within the drawing's reach, for
// every door that makes or moves an element (the tools, scripts). Values loaded from a file are
// not checked. Edited on the GUI thread, read by the simulation thread.

#include "core/ParameterMap.h"
#include "core/Vec.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SectionElement
{
public:
    typedef math::vec2<double> point_t;

    /// Every number 0; parameter_map holds the defaults of sectionElementDescriptor.
    SectionElement();
    SectionElement(const SectionElement&) = default;
    SectionElement& operator=(const SectionElement&) = default;
    virtual ~SectionElement();

    // Geometric queries.

    /// L, the base length.
    double length() const;
    /// Writes d and n and returns L; zero vectors and 0 when L is 0.
    double direction(point_t& d, point_t& n) const;
    /// C.
    point_t center() const;
    /// (v1 + C) / 2.
    point_t startHandle() const;
    /// (outer edge centre + C) / 2.
    point_t labelAnchor() const;
    point_t outerEdgeCenter() const;
    point_t innerEdgeCenter() const;
    /// The boolean parameter "affect_heat_flow"; true when absent or not a number.
    bool affectsHeatFlow() const;

    // Editing operations; each takes a displacement.

    /// Moves v1, then pulls length_offset into [-L/2, L/2].
    void moveStart(const point_t& delta);
    /// Moves v2, then pulls length_offset into [-L/2, L/2].
    void moveEnd(const point_t& delta);
    /// Slides the band along the base by the part of delta along d.
    void slideAlongBase(const point_t& delta);
    /// Moves the base line across the band by the part of delta along n; the band's edges
    /// keep their places as far as the base line may stay inside it.
    void moveAcross(const point_t& delta);
    /// Moves the inner edge. With resizeOnly, by the part of delta along n (stopping at the
    /// base line); otherwise the element first turns about its outer edge centre towards the
    /// dragged point (base length and split kept), then resizes.
    void dragInnerEdge(const point_t& delta, bool resizeOnly);
    /// Mirror of dragInnerEdge for the outer edge (turning about the inner edge centre).
    void dragOuterEdge(const point_t& delta, bool resizeOnly);

    // Stored, in this order.
    point_t v1;
    point_t v2;
    double width = 0.0;         ///< band width, along n
    double length_offset = 0.0; ///< band centre line from the base midpoint, along d
    double width_offset = 0.0;  ///< band middle from the base line, along n
    parameter_map_t parameter_map;

private:
    void clampLengthOffset();
    void resizeInner(double c);
    void resizeOuter(double b);
};

/// Metres: no coordinate, base length or band width of a section element goes beyond it. Far
/// beyond any construction section, and near enough that the band's points keep their
/// millimetres and every figure of the element stays finite.
constexpr double sectionElementReach = 1e6;

/// Why an element cannot stand in a drawing.
struct SectionElementFault
{
    enum Kind
    {
        none,
        notFinite,    ///< NaN or an infinity
        outOfReach,   ///< beyond sectionElementReach
        sameEnds,     ///< the base has no length
        lengthOffset, ///< the band's centre beyond an end of the base
        widthOffset,  ///< the base line outside the band
    };
    /// The numbers of an element in the order a script gives them.
    enum Argument
    {
        x1,
        y1,
        x2,
        y2,
        lengthOffsetArgument,
        widthArgument,
        widthOffsetArgument,
    };
    Kind kind = none;
    int argument = -1; ///< an Argument; -1 with none
};

/// The rule the tools keep and scripts are held to; none when the element may stand.
SectionElementFault checkSectionElement(const SectionElement& element);

/// An element's geometry from a script's numbers: a width not above DBL_EPSILON stands for half
/// the base length. `element` takes them only when the result is none.
SectionElementFault placeSectionElement(const math::vec2<double>& v1, const math::vec2<double>& v2,
                                        double lengthOffset, double width, double widthOffset,
                                        SectionElement& element);

typedef boost::shared_ptr<SectionElement> section_element_ptr_t;
/// The value held under an elements group's "section_elements".
typedef std::vector<section_element_ptr_t> section_element_vector_t;

/// The descriptors of an element's parameter map ("name", "affect_heat_flow", "auto_u", "u",
/// "psi" and the three analysis maps). Built on the first call (labels translated then) and
/// kept for the program's lifetime; safe to call first from several threads.
const ParameterVector& sectionElementDescriptor();

/// The descriptors of an elements group's parameters: three alternative "element" kinds
/// ("__bridge_section_elements__" first, the default; "__bridge_areas__";
/// "__10077-2_insulation_panel__") and the hidden "section_elements". Built once, like
/// sectionElementDescriptor.
const ParameterVector& sectionElementsDescriptor();

/// The kind of an elements group: the "__descriptor_name__" of its "element" map, or of the
/// default "element" of sectionElementsDescriptor when the group has none.
std::string elementsGroupKind(const parameter_map_t& groupParameters);

/// The elements held under "section_elements"; null when absent or of another type.
const section_element_vector_t* findSectionElements(const parameter_map_t& groupParameters);

} // namespace heat_conduction_2d
} // namespace ky
