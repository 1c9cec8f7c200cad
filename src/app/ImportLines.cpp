/*
 * Loads a project file into a throwaway project and reduces its construction lines to plain points
 * and index pairs, which stay usable after that project is gone. validate() does the work, and the
 * getters give its result once it has returned true. Failed checks are thrown as exceptions, like
 * errors from loading, and one handler turns them into the error text.
 */
#include "app/ImportLines.h"

#include "app/ProjectCommandLogic.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"

#include <boost/make_shared.hpp>

#include <exception>
#include <map>

namespace Termivo
{

ImportLinesValidator::ImportLinesValidator(const std::wstring& path_)
    : ky::AlgorithmValidator("ImportLines"), path(path_)
{
    invalidate();
}

ImportLinesValidator::~ImportLinesValidator() = default;

bool ImportLinesValidator::validate()
{
    // valid is set only after a full read, so a file that failed is read again on the next call.
    if (valid)
        return true;
    points.clear();
    pairs.clear();
    error.clear();
    try
    {
        int kind = 0;
        detectProjectFileKind(path, kind);
        if (projectKindAction(kind) != ProjectKindAction::Read)
            throw std::runtime_error("Unknown file format");
        auto scratch =
            boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                            Settings(), ky::math::vec2<double>(2.0, 2.0));
        scratch->reset(true);
        const wchar_t last = path.empty() ? L'\0' : path.back();
        // A path ending in "p" or "P" is loaded with TextFormFlag; an empty path gives a null
        // character and no flag.
        loadProjectFile(*scratch, path, kind, last == L'p' || last == L'P' ? TextFormFlag : 0);
        const auto* lines = ky::geometry::graphOf<ky::geometry::lines_graph_t>(
            scratch->getValidatorGraph()->getConstructionLinesValidator(0).get());
        if (!lines || lines->arches.empty())
            throw std::runtime_error("No construction lines");
        // Maps node addresses to indices in points. Two lines that share their middle node give
        // three points and, with the nodes listed in line order, the pairs 0, 1, 1, 2.
        std::map<const void*, int> indexOf;
        for (const auto* node : lines->nodes)
        {
            indexOf[node] = static_cast<int>(points.size());
            points.push_back(node->position);
        }
        for (const auto* arch : lines->arches)
        {
            const auto start = indexOf.find(arch->startNode);
            const auto end = indexOf.find(arch->endNode);
            if (start == indexOf.end() || end == indexOf.end())
                throw std::runtime_error("Damaged project file");
            pairs.push_back(start->second);
            pairs.push_back(end->second);
        }
    }
    catch (const std::exception& e)
    {
        // Drops whatever was gathered before the failure, so no partial set of lines remains.
        points.clear();
        pairs.clear();
        error = e.what();
        return false;
    }
    valid = true;
    return true;
}

// Matches the empty stop() below: a read that has begun runs to its end.
bool ImportLinesValidator::isStoppable()
{
    return false;
}

void ImportLinesValidator::stop() {}

int ImportLinesValidator::progressWeight()
{
    return 1;
}

} // namespace Termivo
