#pragma once
// Element groups: elements of one kind together with their quadrature rule. Groups of one family
// are held in boost::variant (DomainGroup, BoundaryGroup); every operation on elements is a
// visitor applied to a whole group, so the element type and rule are fixed inside the loop.

#include <boost/variant.hpp>

#include <vector>

namespace sim
{
namespace fem
{

template <class Element, class Rule> struct element_group
{
    using element_type = Element;
    using rule_type = Rule;
    static_assert(Element::order == Rule::order, "element and rule orders differ");

    /// Elements in the order in which they were added.
    std::vector<Element> elements;

    element_group() = default;
    explicit element_group(std::vector<Element> e) : elements(std::move(e)) {}
};

/// Calls the visitor's operator for the group the variant holds.
template <class Visitor, class... Groups>
void apply(Visitor& visitor, const boost::variant<Groups...>& group)
{
    boost::apply_visitor(visitor, group);
}

} // namespace fem
} // namespace sim
