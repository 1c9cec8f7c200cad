#pragma once
// Editor of a "grid" descriptor: a read-only table of row maps under typed column
// descriptors ("grid_cols"), with unit headings, optional sorting by a clicked heading and
// a height that follows the content up to 500 pixels.

#include "widgets/ParamDescriptorGUI.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <vector>

class wxGrid;
class wxGridEvent;

namespace ky
{
namespace image
{
class bmp_image;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

/// What a row is sorted by: the text of its cell in the sorting column.
struct GridSortKey
{
    explicit GridSortKey(const wxString& text);
    bool isNumber = false;
    double number = 0.0;
    wxString text;
};

/// A strict weak order: numbers before texts, numbers by value (then text), texts by
/// character. A text is a number when all of it parses as one (NaN does not count).
bool lessByCellText(const GridSortKey& a, const GridSortKey& b);
bool greaterByCellText(const GridSortKey& a, const GridSortKey& b);

/// Copies an image held under `key`; false when absent or of another type.
bool getBmpImageParameter(const char* key, const parameter_map_t& map, ky::image::bmp_image& out);

class GridDescriptorGUI : public ParamDescriptorGUI
{
public:
    GridDescriptorGUI(const ParamDescriptor& descriptor, change_callback_t changeCallback,
                      boost::shared_ptr<ky::UnitsManager> unitsManager, int selectorMode);
    ~GridDescriptorGUI() override;

    /// A ParameterVector or a list of boost::any stays; anything else becomes "default".
    void normalizeValue(boost::any& value) override;
    /// Rebuilds and re-sorts the table unless every row is equal on every column.
    void setValue(const boost::any& value) override;
    void getPosition(wxPoint& position) override;
    void createControls(wxWindow* parent, wxGridBagSizer* sizer, const ControlsStyle& style,
                        int row, int column) override;

    void setColumnLabel(int column, const ParamDescriptor& columnDescriptor);
    /// Writes cell (row, column) of the table from a row map.
    void setCell(const parameter_map_t& rowMap, const std::string& type, const std::string& bind,
                 const std::wstring& format, const ParamDescriptor& columnDescriptor, int row,
                 int column);
    /// Orders the rows by the sorting column (stable); colours and pictures move along.
    void sortRows();
    void onColumnSort(wxGridEvent& event);

    wxGrid* getGrid() const;
    wxWindow* getLabel() const { return label.get(); }

    /// One cell as shown: text, background colour, picture.
    struct Cell
    {
        wxString text;
        bool coloured = false;
        wxColour colour;
        wxImage image;
    };

private:
    void showCell(int row, int column);
    ParameterVector columnDescriptors();

    wxWeakRef<wxWindow> grid;
    wxWeakRef<wxWindow> label;
    /// The table in display order; the grid shows it.
    std::vector<std::vector<Cell>> cells;
};

} // namespace ZavokInteractiveWidgets
