/*
 * Decides whether two parameter maps agree by comparing, for each descriptor of a list, the values
 * both maps hold under its bind. compareParametersByDescriptors builds the key suffixes and hands
 * one descriptor at a time to compareDescriptorValues, which passes each pair of values to
 * equalByDescriptor. That function picks a rule from the type text; nested maps, grids and record
 * lists lead back into the map or record comparison, so the recursion follows the nesting of the
 * descriptors. The first difference ends the walk.
 */
#include "core/DescriptorCompare.h"

#include "core/Descriptor.h"
#include "core/Text.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{
class SectionElementResultsInput;
class SectionElementResultsInputGlaser13788;
class SectionElementResultsInputGlaserSimulation;
class SectionElementResultsInputSample;
class DynamicLagResults;
} // namespace heat_conduction_2d

namespace
{

// The pointer form of any_cast gives null for another held type instead of throwing, so a mismatch
// or an empty value on either side yields false.
template <class T> bool sameHeld(const boost::any& a, const boost::any& b)
{
    const T* x = boost::any_cast<T>(&a);
    const T* y = boost::any_cast<T>(&b);
    return x && y && *x == *y;
}

// NaN is unequal to itself under ==, so without the isnan branch a stored NaN would differ from
// its own copy.
template <class T> bool sameHeldOrBothNaN(const boost::any& a, const boost::any& b)
{
    const T* x = boost::any_cast<T>(&a);
    const T* y = boost::any_cast<T>(&b);
    return x && y && (*x == *y || (std::isnan(*x) && std::isnan(*y)));
}

// Fills one of the two strings and tells which through isWide; the other string keeps its old
// content, so look at isWide before reading either.
bool heldText(const boost::any& value, std::wstring& wide, std::string& narrow, bool& isWide)
{
    if (const std::wstring* w = boost::any_cast<std::wstring>(&value))
    {
        wide = *w;
        isWide = true;
        return true;
    }
    if (const std::string* s = boost::any_cast<std::string>(&value))
    {
        narrow = *s;
        isWide = false;
        return true;
    }
    return false;
}

bool equalText(const boost::any& a, const boost::any& b)
{
    std::wstring wa, wb;
    std::string na, nb;
    bool wideA = false, wideB = false;
    if (!heldText(a, wa, na, wideA) || !heldText(b, wb, nb, wideB))
        return false;
    if (wideA == wideB)
        return wideA ? wa == wb : na == nb;
    // Mixed forms meet in the wide one: the narrow side is converted, while the other already sits
    // in its wide string.
    if (!wideA)
        toWide(na, wa);
    else
        toWide(nb, wb);
    return wa == wb;
}

// The string-list editor holds UTF-8 lists, stored settings and projects wide ones: a list
// compares equal to the same list in the other form.
bool heldTextList(const boost::any& value, std::vector<std::wstring>& out)
{
    if (const auto* wide = boost::any_cast<std::vector<std::wstring>>(&value))
    {
        out = *wide;
        return true;
    }
    if (const auto* narrow = boost::any_cast<std::vector<std::string>>(&value))
    {
        out.clear();
        out.reserve(narrow->size());
        for (const std::string& item : *narrow)
        {
            std::wstring w;
            toWide(item, w);
            out.push_back(std::move(w));
        }
        return true;
    }
    return false;
}

bool equalTextLists(const boost::any& a, const boost::any& b)
{
    if (const auto* x = boost::any_cast<std::vector<std::string>>(&a))
        if (const auto* y = boost::any_cast<std::vector<std::string>>(&b))
            return *x == *y;
    std::vector<std::wstring> x, y;
    return heldTextList(a, x) && heldTextList(b, y) && x == y;
}

// Null stands both for another held type and for an empty pointer, so callers test for null before
// they take equal addresses as a match.
template <class T> const void* sharedTarget(const boost::any& value)
{
    const boost::shared_ptr<T>* p = boost::any_cast<boost::shared_ptr<T>>(&value);
    return p ? static_cast<const void*>(p->get()) : nullptr;
}

// Keeps the first non-null address among the four result classes. Which class matched is not
// reported; equalByDescriptor has already required the same held type on both sides.
const void* sectionResultTarget(const boost::any& value)
{
    using namespace heat_conduction_2d;
    if (const void* p = sharedTarget<SectionElementResultsInput>(value))
        return p;
    if (const void* p = sharedTarget<SectionElementResultsInputGlaser13788>(value))
        return p;
    if (const void* p = sharedTarget<SectionElementResultsInputGlaserSimulation>(value))
        return p;
    return sharedTarget<SectionElementResultsInputSample>(value);
}

// A writable view is needed only to look; nothing below writes through it.
DescriptorList viewOf(const boost::any& value)
{
    return DescriptorList(const_cast<boost::any&>(value));
}

bool equalGrids(const boost::any& a, const boost::any& b, const ParamDescriptor& descriptor)
{
    const DescriptorList rowsA = viewOf(a);
    const DescriptorList rowsB = viewOf(b);
    // Testing a alone is enough because equalByDescriptor has already required equal held types.
    // Without this test two values that hold no list would both have size 0 and pass as equal
    // grids.
    if (!rowsA.vectorOfMaps && !rowsA.anyVector)
        return false;
    if (rowsA.size() != rowsB.size())
        return false;
    // The columns serve as the descriptors of each row map. If grid_cols is missing, the view is
    // empty, no cell is compared and grids with the same number of rows agree.
    const DescriptorList cols =
        DescriptorList::fromParameter("grid_cols", const_cast<ParamDescriptor&>(descriptor));
    for (unsigned i = 0; i < rowsA.size(); ++i)
    {
        if (!compareParametersByDescriptors(rowsA[i], rowsB[i], cols, false))
            return false;
    }
    return true;
}

// The two overloads let equalRecordLists serve both list forms. The any overload gives null when
// an element holds no map, which the caller counts as a difference.
const parameter_map_t* recordMap(const parameter_map_t& record)
{
    return &record;
}
const parameter_map_t* recordMap(const boost::any& record)
{
    return boost::any_cast<parameter_map_t>(&record);
}

template <class Record>
bool equalRecordLists(const std::vector<Record>& a, const std::vector<Record>& b,
                      const ParamDescriptor& valueDescriptor)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const parameter_map_t* x = recordMap(a[i]);
        const parameter_map_t* y = recordMap(b[i]);
        if (!x || !y || !compareNamedRecords(*x, *y, valueDescriptor))
            return false;
    }
    return true;
}

bool equalParameterVectors(const boost::any& a, const boost::any& b,
                           const ParamDescriptor& descriptor)
{
    // Here parameter_map holds a single descriptor, shared by the values of all records, and not a
    // list. Without it there is no rule to compare by, and the vectors count as different.
    parameter_map_t* valueDescriptor = nullptr;
    if (!getParameterMapPointer("parameter_map", const_cast<ParamDescriptor&>(descriptor),
                                valueDescriptor))
        return false;
    typedef std::vector<boost::any> AnyVector;
    if (const AnyVector* x = boost::any_cast<AnyVector>(&a))
    {
        const AnyVector* y = boost::any_cast<AnyVector>(&b);
        return y && equalRecordLists(*x, *y, *valueDescriptor);
    }
    if (const ParameterVector* x = boost::any_cast<ParameterVector>(&a))
    {
        const ParameterVector* y = boost::any_cast<ParameterVector>(&b);
        return y && equalRecordLists(*x, *y, *valueDescriptor);
    }
    return false;
}

bool equalPlots(const boost::any& a, const boost::any& b)
{
    const parameter_map_t* x = boost::any_cast<parameter_map_t>(&a);
    const parameter_map_t* y = boost::any_cast<parameter_map_t>(&b);
    if (!x || !y)
        return false;
    // Two equal integer seeds settle the matter without a look at the other keys. Otherwise the
    // addresses decide: a map equals itself, while a copy without a seed differs from its source.
    int seedA = 0, seedB = 0;
    if (getParameterInt("__seed__", *x, seedA) && getParameterInt("__seed__", *y, seedB) &&
        seedA == seedB)
        return true;
    return x == y;
}

} // namespace

bool equalByDescriptor(const boost::any& a, const boost::any& b, const ParamDescriptor& descriptor)
{
    const std::string type = getParameterString("type", descriptor);
    // The branches below may rely on matching held types, apart from the two exempt ones, which
    // accept mixed narrow and wide text. "file" is not exempt: a narrow path differs from the same
    // path held wide, although it shares equalText with "string".
    if (type != "string" && type != "string_list" && a.type() != b.type())
        return false;

    if (isNestedMapType(type))
    {
        const parameter_map_t* x = boost::any_cast<parameter_map_t>(&a);
        const parameter_map_t* y = boost::any_cast<parameter_map_t>(&b);
        return x && y &&
               compareParametersByDescriptors(*x, *y, getSubDescriptors(descriptor),
                                              type == "multi_map");
    }
    if (type == "string" || type == "file")
        return equalText(a, b);
    if (type == "float")
        return sameHeldOrBothNaN<float>(a, b);
    if (type == "double")
        return sameHeldOrBothNaN<double>(a, b);
    if (type == "int")
        return sameHeld<int>(a, b);
    if (type == "bool")
        return sameHeld<bool>(a, b);
    if (type == "point2" || type == "vec2")
        return sameHeld<math::vec2<float>>(a, b);
    if (type == "vec3")
        return sameHeld<math::vec3<float>>(a, b);
    if (type == "color")
        return sameHeld<math::vec4<float>>(a, b);
    if (type == "gained_color")
        return sameHeld<std::pair<math::vec4<float>, float>>(a, b);
    if (type == "blackbody")
        return sameHeld<std::pair<float, float>>(a, b);
    if (type == "choice")
        return sameHeld<std::string>(a, b);
    if (type == "separator")
        return true;
    if (type == "string_list")
        return equalTextLists(a, b);
    if (type == "grid")
        return equalGrids(a, b, descriptor);
    if (type == "parameter_vector")
        return equalParameterVectors(a, b, descriptor);
    if (type == "section_line_result_dlg")
    {
        // The null test keeps two empty pointers, or two values of some other type, from matching
        // as null == null.
        const void* x = sectionResultTarget(a);
        return x && x == sectionResultTarget(b);
    }
    if (type == "hc2d_dynamic_lag_result_dlg")
    {
        const void* x = sharedTarget<heat_conduction_2d::DynamicLagResults>(a);
        return x && x == sharedTarget<heat_conduction_2d::DynamicLagResults>(b);
    }
    if (type == "plot")
        return equalPlots(a, b);
    // "irregular_spectrum" has no value form to compare; unknown types never match.
    return false;
}

void makeKeySuffixes(const parameter_map_t& a, const parameter_map_t& b, bool multi,
                     std::vector<std::string>& suffixes)
{
    suffixes.assign(1, std::string());
    if (!multi)
        return;
    // A map with n entries numbered from 1 without gaps cannot reach beyond n, so the larger entry
    // count is a sufficient limit. Maps with 3 and 2 entries give "", " 1", " 2" and " 3".
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 1; i <= n; ++i)
        suffixes.push_back(" " + std::to_string(i));
}

bool compareParametersByDescriptors(const parameter_map_t& a, const parameter_map_t& b,
                                    const DescriptorList& list, bool multi)
{
    std::vector<std::string> suffixes;
    // The suffixes depend on the two maps and not on a descriptor, so one set serves the whole
    // list.
    makeKeySuffixes(a, b, multi, suffixes);
    for (unsigned i = 0; i < list.size(); ++i)
    {
        if (!compareDescriptorValues(a, b, list[i], suffixes))
            return false;
    }
    return true;
}

bool compareDescriptorValues(const parameter_map_t& a, const parameter_map_t& b,
                             const ParamDescriptor& descriptor,
                             const std::vector<std::string>& suffixes)
{
    const std::string bind = getParameterString("bind", descriptor);
    for (const std::string& suffix : suffixes)
    {
        // The suffix brings its own leading space: bind "layer" with suffix " 1" looks up "layer
        // 1". A key missing from both maps is passed over, so gaps in the numbering do not stop
        // the loop.
        const std::string key = bind + suffix;
        auto x = a.find(key);
        auto y = b.find(key);
        const bool inA = x != a.end();
        const bool inB = y != b.end();
        if (inA != inB)
            return false;
        if (inA && !equalByDescriptor(x->second, y->second, descriptor))
            return false;
    }
    return true;
}

bool compareNamedRecords(const parameter_map_t& a, const parameter_map_t& b,
                         const ParamDescriptor& valueDescriptor)
{
    // A record without a name or a value is unequal even to itself.
    auto nameA = a.find("name");
    auto nameB = b.find("name");
    if (nameA == a.end() || nameB == b.end())
        return false;
    if (nameA->second.type() != nameB->second.type())
        return false;
    // At most one of the two casts can succeed; a name that holds neither text form fails both and
    // makes the records differ.
    if (!sameHeld<std::wstring>(nameA->second, nameB->second) &&
        !sameHeld<std::string>(nameA->second, nameB->second))
        return false;
    auto valueA = a.find("value");
    auto valueB = b.find("value");
    if (valueA == a.end() || valueB == b.end())
        return false;
    return equalByDescriptor(valueA->second, valueB->second, valueDescriptor);
}

bool sameDescriptorLayout(const DescriptorList& x, const DescriptorList& y)
{
    if (x.size() != y.size())
        return false;
    for (unsigned i = 0; i < x.size(); ++i)
    {
        const std::string type = getParameterString("type", x[i]);
        if (type != getParameterString("type", y[i]))
            return false;
        // The types are already known to be equal, so testing one side for a nested map covers
        // both. Two missing nested lists give empty views, which match.
        if (isNestedMapType(type) &&
            !sameDescriptorLayout(getSubDescriptors(x[i]), getSubDescriptors(y[i])))
            return false;
    }
    return true;
}

} // namespace ky
