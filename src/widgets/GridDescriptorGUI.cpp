/*
 * Turns a list of row maps into the cells of a wxGrid, one column for each entry of "grid_cols".
 * createControls comes first and makes a grid with headings but no rows; setValue then normalises
 * the incoming value, formats each row through setCell into `cells`, sorts, and sizes the grid to
 * its content. `cells` is the state behind the display: sorting permutes it and rewrites the grid
 * through showCell, while the stored `value` keeps the order it came in. A click on a heading
 * changes the grid's sorting column and runs the same sort again.
 */
#include "widgets/GridDescriptorGUI.h"

#include "core/DescriptorCompare.h"
#include "core/DescriptorWalk.h"
#include "core/ParameterMap.h"
#include "core/Text.h"
#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "heat_conduction_2d/ImageBmp.h"
#include "widgets/NumericFormat.h"

#include <wx/dc.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace ZavokInteractiveWidgets
{

GridSortKey::GridSortKey(const wxString& text_) : text(text_)
{
    // Cells print numbers in the C locale, whatever the interface language.
    wxString trimmed = text;
    // Blanks are cut from the copy only: " 7.5 " counts as 7.5, while `text` keeps them for
    // breaking ties.
    trimmed.Trim(true).Trim(false);
    // ToCDouble succeeds only when the whole string is a number, so "12 mm" stays a text.
    double parsed = 0.0;
    // NaN has no place in an order; it sorts as text.
    if (!trimmed.empty() && trimmed.ToCDouble(&parsed) && !std::isnan(parsed))
    {
        isNumber = true;
        number = parsed;
    }
}

bool lessByCellText(const GridSortKey& a, const GridSortKey& b)
{
    // A number comes before a text whatever their characters: ascending order gives "9", "10",
    // "-", with the dash of a cell without a value last.
    if (a.isNumber != b.isNumber)
        return a.isNumber;
    // Equal numbers fall through to their texts, so "1.0" comes before "1.00" instead of tying
    // with it.
    if (a.isNumber && a.number != b.number)
        return a.number < b.number;
    return a.text.compare(b.text) < 0;
}

bool greaterByCellText(const GridSortKey& a, const GridSortKey& b)
{
    // The arguments are swapped rather than the result negated: two equal keys must compare false
    // both ways, or std::stable_sort has no valid order to work with.
    return lessByCellText(b, a);
}

bool getBmpImageParameter(const char* key, const parameter_map_t& map, ky::image::bmp_image& out)
{
    return getParameter(key, map, out);
}

namespace
{

// Draws a cell's picture scaled into the cell, over its background.
class ImageCellRenderer : public wxGridCellStringRenderer
{
public:
    // wxImage counts references, so the renderer and its clones share one set of pixels with the
    // cell.
    explicit ImageCellRenderer(const wxImage& image_) : image(image_) {}
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        // Calls the root class, not wxGridCellStringRenderer: that paints the background without
        // drawing the cell's text.
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        if (!image.IsOk() || rect.width < 2 || rect.height < 2)
            return;
        // The smaller ratio keeps the proportions and leaves a pixel on each side. A 100x50
        // picture in a 52x42 cell gets min(0.5, 0.8) = 0.5, so it is drawn 50x25 at offset (1, 8).
        // Small pictures are enlarged the same way.
        const double scale = std::min(double(rect.width - 2) / image.GetWidth(),
                                      double(rect.height - 2) / image.GetHeight());
        // Scaling to a zero side is not allowed: a 400x2 picture at scale 0.1 would come out 0
        // pixels high, so each side is at least 1.
        const int w = std::max(1, int(image.GetWidth() * scale));
        const int h = std::max(1, int(image.GetHeight() * scale));
        dc.DrawBitmap(wxBitmap(image.Scale(w, h)), rect.x + (rect.width - w) / 2,
                      rect.y + (rect.height - h) / 2);
    }
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override
    {
        // The caps keep automatic sizing from growing a row or column to a large picture: one of
        // 200x40 asks for 66x42.
        return image.IsOk()
                   ? wxSize(std::min(image.GetWidth(), 64) + 2, std::min(image.GetHeight(), 64) + 2)
                   : wxSize(8, 8);
    }
    wxGridCellRenderer* Clone() const override { return new ImageCellRenderer(image); }

private:
    wxImage image;
};

/// The picture of a byte RGB or RGBA image; empty for any other image or one whose pixels
/// do not fill width x height.
wxImage toImage(const ky::image::bmp_image& source)
{
    const int w = source.width(), h = source.height();
    const int format = source.format();
    if (w <= 0 || h <= 0 || source.type() != ky::image::bmp_image::type_unsigned_byte ||
        (format != ky::image::bmp_image::format_rgb && format != ky::image::bmp_image::format_rgba))
        return wxImage();
    const std::size_t bpp = format == ky::image::bmp_image::format_rgb ? 3 : 4;
    const std::size_t count = std::size_t(w) * std::size_t(h);
    // Division rounds an incomplete last pixel away: a 2x2 RGB picture with 11 bytes has 11 / 3 =
    // 3 whole pixels, fewer than 4, and is refused. The loop below relies on this check for its
    // reads.
    if (source.pixels().size() / bpp < count)
        return wxImage();
    // The pixels are not cleared first, because the loop writes every one of them.
    wxImage image(w, h, false);
    // Allocates the alpha plane. Without this call GetAlpha returns null, which is how the loop
    // recognises an RGB source.
    if (bpp == 4)
        image.SetAlpha();
    const unsigned char* p = source.pixels().data();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    // The source holds the channels of a pixel side by side, whereas wxImage keeps colours and
    // alpha in separate planes; hence `p` moves by 3 or 4 bytes and `rgb` by 3.
    for (std::size_t i = 0; i < count; ++i, p += bpp)
    {
        rgb[3 * i] = p[0];
        rgb[3 * i + 1] = p[1];
        rgb[3 * i + 2] = p[2];
        if (alpha)
            alpha[i] = p[3];
    }
    return image;
}

unsigned char channel(float v)
{
    const double scaled = double(v) * 255.0;
    // Written as a negation so that NaN also gives 0; converting NaN to an integer type is
    // undefined.
    if (!(scaled > 0.0))
        return 0;
    // Clamped before the cast and then truncated: 0.5 gives 127, and 2.0 gives 255.
    return static_cast<unsigned char>(std::min(scaled, 255.0));
}

/// The rows of a normalised value.
ParameterVector rowsOf(const boost::any& value)
{
    ParameterVector rows;
    boost::any copy = value;
    ky::DescriptorList list(copy);
    for (unsigned i = 0; i < list.size(); ++i)
        rows.push_back(list[i]);
    return rows;
}

} // namespace

GridDescriptorGUI::GridDescriptorGUI(const ParamDescriptor& descriptor_,
                                     change_callback_t changeCallback_,
                                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                     int selectorMode_)
    : ParamDescriptorGUI(descriptor_, std::move(changeCallback_), std::move(unitsManager_),
                         selectorMode_)
{
}

GridDescriptorGUI::~GridDescriptorGUI() = default;

wxGrid* GridDescriptorGUI::getGrid() const
{
    // The weak reference becomes null when the window is destroyed, so callers test the result.
    // The cast holds because createControls stores nothing but a wxGrid here.
    return static_cast<wxGrid*>(grid.get());
}

ParameterVector GridDescriptorGUI::columnDescriptors()
{
    // createControls and setValue both index columns by their position in this list, so the
    // headings and the cells agree only while "grid_cols" stays the same.
    return rowsOf(descriptor.count("grid_cols") ? descriptor.at("grid_cols") : boost::any());
}

void GridDescriptorGUI::normalizeValue(boost::any& v)
{
    // The pointer form of any_cast gives null on another type or an empty value instead of
    // throwing.
    if (boost::any_cast<ParameterVector>(&v) || boost::any_cast<std::vector<boost::any>>(&v))
        return;
    // Starts empty, so `v` ends up holding a list type in this branch even when the descriptor has
    // no "default".
    ParameterVector fallback;
    getParameter("default", descriptor, fallback);
    v = fallback;
}

void GridDescriptorGUI::getPosition(wxPoint& position)
{
    // Without a label the caller's position is left untouched.
    if (label)
        position = label->GetPosition();
}

void GridDescriptorGUI::createControls(wxWindow* parent, wxGridBagSizer* sizer,
                                       const ControlsStyle& style, int row, int column)
{
    // createLabel hands its window back through a plain pointer, which the weak reference `label`
    // then takes over.
    wxWindow* made = nullptr;
    createLabel(descriptor, parent, sizer, style, row, column, false, true, 4, &made);
    label = made;
    auto* table =
        new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    table->CreateGrid(0, 0, wxGrid::wxGridSelectCells);
    table->EnableEditing(false);
    table->EnableGridLines(true);
    table->EnableDragGridSize(false);
    table->SetMargins(0, 0);
    table->EnableDragColMove(false);
    table->EnableDragColSize(true);
    table->SetColLabelSize(30);
    table->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    table->EnableDragRowSize(false);
    table->SetRowLabelSize(80);
    table->SetRowLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
    table->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
    grid = table;

    const ParameterVector cols = columnDescriptors();
    const std::string sortBind = getParameterString("sorting_col", descriptor);
    int sortColumn = -1;
    // The sorting column is named by its "bind" key, not by its index. The first match wins; with
    // no name or no match, sortColumn stays -1 and heading clicks are vetoed below.
    for (std::size_t j = 0; j < cols.size() && !sortBind.empty(); ++j)
        if (getParameterString("bind", cols[j]) == sortBind)
        {
            sortColumn = int(j);
            break;
        }
    // The columns have to exist before setColumnLabel can give them headings.
    table->AppendCols(int(cols.size()));
    // One unit in any column is enough to raise the whole heading row. With a character height of
    // 16 and both fonts at 10 points it becomes 2 * 16 * 10 / 10 + 6 = 38 pixels.
    bool twoLines = false;
    for (std::size_t j = 0; j < cols.size(); ++j)
    {
        setColumnLabel(int(j), cols[j]);
        twoLines = twoLines || !descriptorText(cols[j], "unit").empty();
    }
    // A heading with its unit below needs two lines of the label font.
    if (twoLines)
        table->SetColLabelSize(
            std::max(30, 2 * table->GetCharHeight() * table->GetLabelFont().GetPointSize() /
                                 std::max(1, table->GetFont().GetPointSize()) +
                             6));
    if (sortColumn >= 0)
    {
        bool ascending = true;
        ky::getBoolParameter("sorting_ascending", descriptor, ascending);
        table->SetSortingColumn(sortColumn, ascending);
        // The grid belongs to its parent window and may outlive this editor, so the handler holds
        // a weak reference instead of `this`.
        wxWeakRef<GridDescriptorGUI> self(this);
        table->Bind(wxEVT_GRID_COL_SORT,
                    [self](wxGridEvent& event)
                    {
                        if (self)
                            self->onColumnSort(event);
                        else
                            event.Skip();
                    });
    }
    else
        // Without a sorting column a heading click changes nothing.
        table->Bind(wxEVT_GRID_COL_SORT, [](wxGridEvent& event) { event.Veto(); });
    // The label has `row` and the table the row below it, across four columns; the `rows` and
    // `columns` set next state that same extent and must change with it.
    sizer->Add(table, wxGBPosition(row + 1, column), wxGBSpan(1, 4), wxALIGN_CENTER | wxALL,
               style.border);
    rows = 2;
    columns = 4;
}

void GridDescriptorGUI::setColumnLabel(int column, const ParamDescriptor& c)
{
    wxGrid* table = getGrid();
    if (!table)
        return;
    std::wstring text = descriptorText(c, "name");
    const std::wstring unit = descriptorText(c, "unit");
    // The unit goes on a second line, as in "Length" over "[m]". Without a units manager the
    // descriptor's own unit text is shown.
    if (!unit.empty())
        text += L"\n[" + (unitsManager ? unitsManager->getUnitName(unit) : unit) + L"]";
    table->SetColLabelValue(column, text);
}

void GridDescriptorGUI::setCell(const parameter_map_t& r, const std::string& type,
                                const std::string& bind, const std::wstring& format,
                                const ParamDescriptor& c, int row, int column)
{
    // setValue must have sized `cells` before this call, as a position outside them is ignored.
    // The signs are tested first because a negative index cast to size_t would turn into a huge
    // one.
    if (row < 0 || column < 0 || std::size_t(row) >= cells.size() ||
        std::size_t(column) >= cells[std::size_t(row)].size())
        return;
    Cell& cell = cells[std::size_t(row)][std::size_t(column)];
    const char* key = bind.c_str();
    if (type == "string")
    {
        std::wstring text;
        // The other types follow the same order, except for pictures: the row's own value, then
        // the column's "default", then the initial value of the variable.
        if (!ky::getWStringParameter(key, r, text))
            ky::getWStringParameter("default", c, text);
        cell.text = text;
    }
    else if (type == "int")
    {
        int number = 0;
        if (!getParameterInt(key, r, number))
            getParameterInt("default", c, number);
        cell.text = printInt(L"%i", number);
    }
    else if (type == "choice")
    {
        std::string choiceKey;
        if (!ky::getStringParameter(key, r, choiceKey))
            ky::getStringParameter("default", c, choiceKey);
        std::vector<std::pair<std::wstring, std::string>> choices;
        ky::getDescriptorChoices(c, choices);
        // The row stores the key of a choice and the cell shows its caption; a key that matches no
        // choice leaves this dash.
        cell.text = "-";
        for (const auto& choice : choices)
            if (choice.second == choiceKey)
            {
                cell.text = choice.first;
                break;
            }
    }
    else if (type == "float" || type == "double")
    {
        const bool single = type == "float";
        double number = 0.0;
        auto it = r.find(bind);
        if (it == r.end() || !ky::anyToDouble(it->second, number))
        {
            auto def = c.find("default");
            if (def == c.end() || !ky::anyToDouble(def->second, number))
                number = 0.0;
        }
        // Rounding to float first makes the value comparable with FLT_MAX below, and shows a float
        // column at the precision it really has.
        if (single)
            number = double(float(number));
        // NaN and the largest finite value of the type, with either sign, stand for "no value" and
        // print as a dash. The test comes before the unit conversion, which could change that
        // value beyond recognition.
        const double largest = single ? double(FLT_MAX) : DBL_MAX;
        if (std::isnan(number) || std::fabs(number) == largest)
            cell.text = "-";
        else
        {
            // This is the unit the heading names, so the number and its heading change together.
            const std::wstring unit = descriptorText(c, "unit");
            if (unitsManager && !unit.empty())
                number = single ? double(unitsManager->convert(float(number), unit))
                                : unitsManager->convert(number, unit);
            cell.text = printFloating(format, number);
        }
    }
    else if (type == "color")
    {
        // Black when neither the row nor the column gives a colour; the alpha component is not
        // shown.
        ky::math::vec4<float> colour(0, 0, 0, 1);
        if (!ky::getColorParameter(key, r, colour))
            ky::getColorParameter("default", c, colour);
        cell.coloured = true;
        cell.colour = wxColour(channel(colour.x), channel(colour.y), channel(colour.z));
    }
    else if (type == "image")
    {
        // A picture has no default: when it is absent or cannot be converted, the image stays
        // invalid and showCell uses the ordinary renderer.
        ky::image::bmp_image picture;
        if (getBmpImageParameter(key, r, picture))
            cell.image = toImage(picture);
    }
    showCell(row, column);
}

void GridDescriptorGUI::showCell(int row, int column)
{
    // The grid is checked here, but `row` and `column` must already lie within `cells`.
    wxGrid* table = getGrid();
    if (!table || row >= table->GetNumberRows() || column >= table->GetNumberCols())
        return;
    const Cell& cell = cells[std::size_t(row)][std::size_t(column)];
    table->SetCellValue(row, column, cell.text);
    // The default colour is written out as well, since after a sort this position may still carry
    // the colour of the row shown here before.
    table->SetCellBackgroundColour(
        row, column, cell.coloured ? cell.colour : table->GetDefaultCellBackgroundColour());
    // The grid takes ownership of the new renderer. Null in the other branch removes a picture
    // renderer left by an earlier row.
    if (cell.image.IsOk())
        table->SetCellRenderer(row, column, new ImageCellRenderer(cell.image));
    else
        table->SetCellRenderer(row, column, nullptr);
}

void GridDescriptorGUI::setValue(const boost::any& newValue)
{
    boost::any n = newValue;
    normalizeValue(n);
    ParameterVector cols = columnDescriptors();
    const ParameterVector oldRows = rowsOf(value);
    const ParameterVector newRows = rowsOf(n);
    // `value` is empty until the first call, so that one always fills the table, even with a list
    // of no rows.
    if (!value.empty() && oldRows.size() == newRows.size())
    {
        bool same = true;
        for (std::size_t i = 0; same && i < oldRows.size(); ++i)
            same = ky::compareParametersByDescriptors(oldRows[i], newRows[i],
                                                      ky::DescriptorList(cols), false);
        // Leaving here keeps the order the user has sorted into and the column widths the user has
        // dragged.
        if (same)
            return;
    }
    value = n;
    // Fresh cells, so no colour or picture of the old value survives; setCell writes only the
    // fields its type uses.
    cells.assign(newRows.size(), std::vector<Cell>(cols.size()));
    wxGrid* table = getGrid();
    if (table)
    {
        // Holds back repainting until EndBatch. Each path that starts the batch has to reach its
        // end, which is why the return below is taken only without a grid.
        table->BeginBatch();
        if (table->GetNumberRows() > 0)
            table->DeleteRows(0, table->GetNumberRows());
        table->AppendRows(int(newRows.size()));
    }
    // Columns form the outer loop so that type, key and format are looked up once per column, not
    // once per cell.
    for (std::size_t j = 0; j < cols.size(); ++j)
    {
        const std::string type = getParameterString("type", cols[j]);
        const std::string bind = getParameterString("bind", cols[j]);
        const std::wstring format = descriptorText(cols[j], "format");
        for (std::size_t i = 0; i < newRows.size(); ++i)
            setCell(newRows[i], type, bind, format, cols[j], int(i), int(j));
    }
    if (!table)
        return;
    // Heights belong to grid positions, not to rows of data, so the rows take their places before
    // they are measured.
    sortRows();
    table->AutoSizeColumns(true);
    table->AutoSizeRows(true);
    int W = 0, H = 0;
    for (int j = 0; j < table->GetNumberCols(); ++j)
        W += table->GetColSize(j);
    for (int i = 0; i < table->GetNumberRows(); ++i)
        H += table->GetRowSize(i);
    // With no rows H is 0 and the table keeps the minimum size it had.
    if (W > 0 && H > 0)
    {
        H += table->GetColLabelSize();
        // Width is added just when the height is cut, that is, when the rows have to scroll.
        // Columns of 300, row labels of 80 and a total height of 638 give 408 x 500.
        table->SetMinSize(
            wxSize(W + table->GetRowLabelSize() + (H > 500 ? 28 : 0), std::min(H, 500)));
    }
    table->EndBatch();
    table->Layout();
}

void GridDescriptorGUI::sortRows()
{
    wxGrid* table = getGrid();
    if (!table)
        return;
    const int sortColumn = table->GetSortingColumn();
    if (sortColumn == wxNOT_FOUND || sortColumn < 0)
        return;
    // Batches nest, so when setValue calls this the grid still waits for the outer EndBatch.
    table->BeginBatch();
    // Indices are sorted instead of rows, so each text is parsed once and no cell moves during the
    // comparisons.
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::vector<GridSortKey> keys;
    keys.reserve(cells.size());
    // One key is added for every row, even one too short for the sorting column, because `order`
    // indexes `keys` and `cells` alike.
    for (const auto& row : cells)
        keys.emplace_back(std::size_t(sortColumn) < row.size() ? row[std::size_t(sortColumn)].text
                                                               : wxString());
    const bool ascending = table->IsSortOrderAscending();
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) {
                         return ascending ? lessByCellText(keys[a], keys[b])
                                          : greaterByCellText(keys[a], keys[b]);
                     });
    std::vector<std::vector<Cell>> sorted;
    sorted.reserve(cells.size());
    // Each index occurs once, so no row is moved from twice. An order of 2, 0, 1 puts the former
    // third row on top.
    for (std::size_t index : order)
        sorted.push_back(std::move(cells[index]));
    cells.swap(sorted);
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = 0; j < cells[i].size(); ++j)
            showCell(int(i), int(j));
    table->EndBatch();
}

void GridDescriptorGUI::onColumnSort(wxGridEvent& event)
{
    wxGrid* table = getGrid();
    if (!table)
        return;
    const int c = event.GetCol();
    // A second click on the sorting column reverses it, while a click on another column keeps the
    // present direction.
    const bool ascending =
        table->IsSortingBy(c) ? !table->IsSortOrderAscending() : table->IsSortOrderAscending();
    // Set before sorting, because sortRows reads both column and direction back from the grid.
    table->SetSortingColumn(c, ascending);
    sortRows();
    // Passed on: the grid then leaves the sorting column as set here.
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
