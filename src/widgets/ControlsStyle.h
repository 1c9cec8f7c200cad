#pragma once
// Layout settings of a parameter form. A panel fills one at construction and hands copies
// to its creator and, through it, to every editor's createControls.

namespace ZavokInteractiveWidgets
{

struct ControlsStyle
{
    /// 0: editors follow one another downwards; 1: to the right.
    int orientation = 0;
    /// How a nested map whose descriptor names no style is shown: 0 in place, 1 tabbed,
    /// 2 popup.
    int parameterMapStyle = 0;
    /// 1: tree navigation (panel) or tree presentation (nested map); 0 otherwise.
    int controlType = 0;
    /// Pixels on all sides of labels, controls and choice selectors.
    int border = 5;
    /// Pixels on all sides of the notebook of tabbed nested maps.
    int notebookBorder = 5;
    /// The panel centres its form between two stretchable spacers.
    bool centred = true;
    /// Read by the nested map editor for the pages it builds.
    bool padPages = true;
    /// Tabs of the nested-map notebook share one computed width.
    bool fixedWidthTabs = true;
    /// A nested map switched to another alternative starts empty.
    bool resetOnAlternative = true;
};

} // namespace ZavokInteractiveWidgets
