// The material library's CSV rows and its legacy table; the stored forms are in
// MaterialLibraryForms.cpp.

#include "widgets_core/MaterialLibrary.h"

#include "core/Text.h"
#include "heat_conduction_2d/MaterialValueCheck.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string>

namespace ZavokInteractiveWidgets
{

using ky::heat_conduction_2d::Material;

namespace
{

// The number at the start of a cell as the C library's wcstod reads it in the "C" locale:
// leading blanks skipped, the longest number prefix taken, 0 when there is none. The decimal
// point stays "." whatever locale the user interface set.
double cellNumber(const std::wstring& cell)
{
    std::string text;
    ky::toNarrow(cell, text);
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

bool atBlankLine(std::istream& in)
{
    const auto c = in.peek();
    return c == '\n' || c == '\r';
}

} // namespace

std::size_t TreeLibraryItemTraits<Material>::readCsv(std::istream& in, std::vector<Material>& rows)
{
    std::size_t skipped = 0;
    while (in)
    {
        while (atBlankLine(in))
            in.get();
        if (in.peek() == std::istream::traits_type::eof())
            break;
        // A fresh material per row: readCsvRow keeps the fields a row does not give.
        Material m;
        if (m.readCsvRow(in))
            rows.push_back(m);
        else
            ++skipped;
    }
    return skipped;
}

void TreeLibraryItemTraits<Material>::holdValues(Material& m, std::vector<std::wstring>& held)
{
    Material copy = m;
    std::vector<ky::heat_conduction_2d::HeldMaterialValue> changed;
    std::string key;
    if (!ky::heat_conduction_2d::holdMaterialValues(copy, changed, key))
    {
        std::string name;
        ky::toNarrow(m.name, name);
        throw std::runtime_error("A value in the file is not a number: material \"" + name +
                                 "\", " + key);
    }
    m = copy;
    for (const auto& c : changed)
        held.push_back(ky::heat_conduction_2d::heldValueLine(m.name, c.key, c.stored, c.now));
}

bool readLegacyMaterialTable(const std::wstring& path, MaterialLibraryFiles::NodePtr& folder)
{
    std::ifstream in(libraryFileName(path), std::ios::binary);
    if (!in || !folder)
        return false;
    std::vector<std::vector<std::wstring>> table;
    // A table cut short keeps the rows read completely before the damage.
    ky::readCountedVector(table, in);
    in.close();
    if (table.empty())
        return false;
    for (const auto& row : table)
    {
        if (row.size() < 4)
            continue;
        MaterialLibraryFiles::NodePtr item(new MaterialLibraryNode(false, false));
        Material& m = item->value;
        m.name = row[0];
        m.conductivity.x = m.conductivity.y = cellNumber(row[1]);
        m.emissivity = cellNumber(row[2]);
        m.vapourDiffusion = cellNumber(row[3]);
        folder->children.push_back(item);
    }
    return true;
}

} // namespace ZavokInteractiveWidgets
