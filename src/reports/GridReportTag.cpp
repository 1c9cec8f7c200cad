/*
 * Writes a list of parameter maps into a rich text control as one or more bordered tables. The
 * columns are chosen first, then the texts of all cells are formatted into one grid whose row 0 is
 * the header, and that grid is measured for the column widths. Only then is it cut into tables, so
 * split tables share the same widths. Colour values that have no text are shown as swatch
 * pictures. The caret ends behind the last table, where an enclosing tag picks it up.
 */
#include "reports/GridReportTag.h"

#include "core/DescriptorList.h"
#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "reports/ReportImage.h"
#include "reports/RichTextInsertion.h"
#include "reports/ViewPicture.h"

#include <wx/richtext/richtextctrl.h>

#include <algorithm>

namespace Termivo
{
namespace
{

// Includes the header row, so a table holds at most four data rows.
const int maxRowsPerTable = 5;

// Tests the values of the arguments and ignores their keys. The bind is widened char by char
// without decoding, so the comparison is meant for plain ASCII names.
bool selectedByArguments(const std::string& bind, const ReportTagArguments& arguments)
{
    std::wstring wideBind(bind.begin(), bind.end());
    for (const auto& argument : arguments)
        if (argument.second == wideBind)
            return true;
    return false;
}

void setPixels(wxTextAttrDimension& dimension, int value)
{
    dimension.SetValue(value, wxTEXT_ATTR_UNITS_PIXELS);
}

void setAllPixels(wxTextAttrDimensions& dimensions, int value)
{
    setPixels(dimensions.GetLeft(), value);
    setPixels(dimensions.GetTop(), value);
    setPixels(dimensions.GetRight(), value);
    setPixels(dimensions.GetBottom(), value);
}

// A colour component 0..1 as a byte; anything outside (NaN included) is clamped.
unsigned char colourByte(float component)
{
    // NaN fails the first comparison and becomes 0. The product is then truncated, not rounded:
    // 0.5 gives 127.
    const float v = component >= 0.0f ? (component <= 1.0f ? component : 1.0f) : 0.0f;
    return static_cast<unsigned char>(v * 255.0f);
}

// Clears the cell first, so it ends up with exactly one paragraph. The style is copied because
// AddParagraph takes a non-const pointer.
void setCellText(wxRichTextCell* cell, const wxString& text, const wxRichTextAttr& style)
{
    cell->Clear();
    wxRichTextAttr paragraphStyle(style);
    cell->AddParagraph(text, &paragraphStyle);
}

} // namespace

void GridReportTag::insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments)
{
    RichTextInsertion insertion(ctrl, false, true);

    // `columns` holds pointers into `allColumns`, which therefore has to stay alive and unchanged
    // until the tables are written.
    ky::DescriptorList allColumns = ky::DescriptorList::fromParameter("grid_cols", descriptor);
    std::vector<const parameter_map_t*> columns;
    if (!arguments.empty())
        for (unsigned c = 0; c < allColumns.size(); ++c)
            if (selectedByArguments(::getParameterString("bind", allColumns[c]), arguments))
                columns.push_back(&allColumns[c]);
    // Reached with no arguments, and also when no argument names a column: in both cases the whole
    // grid is shown.
    if (columns.empty())
        for (unsigned c = 0; c < allColumns.size(); ++c)
            columns.push_back(&allColumns[c]);
    // A table needs at least one column.
    if (columns.empty())
    {
        insertion.writeStyled(L"-");
        return;
    }

    ky::DescriptorList rows(value);
    const std::size_t columnCount = columns.size();
    // Data row r of `rows` is stored at r + 1, behind the header. Later code has to keep this
    // shift in mind when it goes back from a cell to its source row.
    std::vector<std::vector<std::wstring>> cells(rows.size() + 1,
                                                 std::vector<std::wstring>(columnCount));
    for (std::size_t c = 0; c < columnCount; ++c)
    {
        std::wstring header = programName(*columns[c]);
        std::wstring unit = ::getParameterWString("unit", *columns[c]);
        if (!unit.empty())
            header += L" [" + (unitsManager ? unitsManager->getUnitName(unit) : unit) + L"]";
        cells[0][c] = L" " + header;
    }
    for (unsigned r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columnCount; ++c)
        {
            // A missing or unformattable value leaves the cell empty. For a colour column this
            // empty text is what later leads to the swatch.
            const auto found = rows[r].find(::getParameterString("bind", *columns[c]));
            std::wstring text;
            if (found != rows[r].end() &&
                formatValue(found->second, *columns[c], ReportTagArguments(), text, false))
                cells[r + 1][c] = L" " + text;
        }

    // Column widths and row heights from the texts in the insertion font.
    const wxFont font = insertion.style.GetFont();
    std::vector<int> columnWidth(columnCount, 0);
    std::vector<int> rowHeight(cells.size(), 0);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < columnCount; ++c)
        {
            int tw = 0, th = 0;
            ctrl.GetTextExtent(cells[r][c], &tw, &th, nullptr, nullptr,
                               font.IsOk() ? &font : nullptr);
            const int lines =
                1 + static_cast<int>(std::count(cells[r][c].begin(), cells[r][c].end(), L'\n'));
            const int h = lines * th;
            columnWidth[c] = std::max(columnWidth[c], tw + tw / 10 + 2);
            rowHeight[r] = std::max(rowHeight[r], h + h / 10);
        }

    wxRichTextAttr tableAttr;
    tableAttr.SetTextColour(*wxBLACK);
    if (font.IsOk())
        tableAttr.SetFont(font);
    setAllPixels(tableAttr.GetTextBoxAttr().GetMargins(), 0);
    setAllPixels(tableAttr.GetTextBoxAttr().GetPadding(), 0);
    // Copied before the border is set, so cells share the table's font, colour and zero spacing,
    // but only they get a border. `border` refers into `cellAttr`, so the setters below change it
    // directly.
    wxRichTextAttr cellAttr(tableAttr);
    wxTextAttrBorders& border = cellAttr.GetTextBoxAttr().GetBorder();
    border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    border.SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    border.SetColour(*wxBLACK);

    // Every table of a split grid starts with the header row, so that a table continued on
    // the next page still names its columns.
    const std::size_t dataPerTable = maxRowsPerTable - 1;
    int tables = 0;
    // With nine data rows `firstData` runs 1, 5, 9 and gives tables of 5, 5 and 2 rows, headers
    // included. The test for no tables yet lets an empty list still produce one table with just
    // its header.
    for (std::size_t firstData = 1; tables == 0 || firstData < cells.size();
         firstData += dataPerTable)
    {
        if (tables > 0)
            insertion.writeStyled(L"\n");
        const int chunk = 1 + static_cast<int>(std::min<std::size_t>(
                                  dataPerTable, cells.size() - firstData));
        // WriteTable inserts at the caret, so the caret has to be moved to the tracked position
        // first.
        ctrl.SetInsertionPoint(insertion.position);
        wxRichTextTable* table =
            ctrl.WriteTable(chunk, static_cast<int>(columnCount), tableAttr, cellAttr);
        ++tables;
        insertion.position += 1;
        if (!table)
            break;
        for (int r = 0; r < chunk; ++r)
        {
            // Maps a table row to its grid row: in the second table, where `firstData` is 5, row 0
            // is the header again and row 1 is grid row 5.
            const std::size_t row = r == 0 ? 0 : firstData + r - 1;
            for (std::size_t c = 0; c < columnCount; ++c)
            {
                wxRichTextCell* cell = table->GetCell(r, static_cast<int>(c));
                if (!cell)
                    continue;
                wxRichTextAttr attr(cellAttr);
                setPixels(attr.GetTextBoxAttr().GetWidth(), columnWidth[c]);
                const std::wstring& text = cells[row][c];
                if (row == 0)
                {
                    setPixels(attr.GetTextBoxAttr().GetHeight(), rowHeight[0]);
                    attr.SetBackgroundColour(wxColour(192, 192, 192));
                    cell->SetAttributes(attr);
                    setCellText(cell, text, tableAttr);
                    continue;
                }
                ky::math::vec4<float> colour;
                // `row - 1` undoes the header shift to reach the source map. If no colour can be
                // read, the cell falls through to the plain text branch and stays empty.
                if (text.empty() && ::getParameterString("type", *columns[c]) == "color" &&
                    ky::getColorParameter(::getParameterString("bind", *columns[c]).c_str(),
                                          rows[static_cast<unsigned>(row - 1)], colour))
                {
                    const wxColour shown(colourByte(colour.x), colourByte(colour.y),
                                         colourByte(colour.z));
                    attr.SetBackgroundColour(shown);
                    cell->SetAttributes(attr);
                    // An empty cell's background is not drawn: a swatch picture shows the colour
                    // in the window, the preview, the printed page and the saved HTML alike.
                    wxImage swatch(std::max(4, columnWidth[c] - 6), std::max(4, rowHeight[row] / 2));
                    // The size leaves a little room inside the cell and never drops below 4
                    // pixels: a column of 112 and a row of 22 give a swatch of 106 by 11.
                    swatch.SetRGB(wxRect(swatch.GetSize()), shown.Red(), shown.Green(),
                                  shown.Blue());
                    // Outlined: a white or pale material (the default colour) is still seen.
                    frameImage(swatch, 1);
                    cell->Clear();
                    wxRichTextAttr paragraphStyle(tableAttr);
                    cell->AddImage(swatch, &paragraphStyle);
                    // AddImage wraps the picture in a paragraph of its own at the end of the cell,
                    // so the image object is the first child of the cell's last child.
                    const size_t last = cell->GetChildCount();
                    auto* paragraph = last > 0 ? wxDynamicCast(cell->GetChild(last - 1),
                                                               wxRichTextCompositeObject)
                                               : nullptr;
                    if (paragraph && paragraph->GetChildCount() > 0)
                        useReportImage(paragraph->GetChild(0));
                    // Going on to setCellText would clear the cell and remove the swatch.
                    continue;
                }
                cell->SetAttributes(attr);
                setCellText(cell, text, tableAttr);
            }
        }
    }

    // Removes paragraph spacing over the whole inserted range, separators between tables included.
    wxRichTextAttr finish(insertion.style);
    finish.SetParagraphSpacingBefore(0);
    finish.SetParagraphSpacingAfter(0);
    ctrl.SetStyleEx(wxRichTextRange(insertion.start, insertion.position), finish,
                    wxRICHTEXT_SETSTYLE_NONE);
    ctrl.SetInsertionPoint(insertion.position);
    ctrl.Invalidate();
}

} // namespace Termivo
