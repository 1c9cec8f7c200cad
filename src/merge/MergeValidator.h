#pragma once
// The dataflow node "Merge" through which the main frame merges another project file into the
// open project as task 8 ("Merging project").
//
// The constructor prepares on the GUI thread: it reads the file into a scratch project (through
// `loadProject`, the main frame's synchronous read), places it with the chosen transformation
// and lets the merger insert its construction lines as the lines manager's selection. validate()
// runs later on the task's worker thread and merges once; it returns false, with the open
// project as it was, when the file could not be read, a placement is unusable or the merge
// failed (failureReason() tells why). Exceptions of `loadProject` and of the transformation
// leave the constructor.

#include "core/AlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "merge/MergeServices.h"
#include "merge/Merger.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Termivo
{

class ProjectData;
class ReportTagFactory;

class MergeValidator : public ky::AlgorithmValidator
{
public:
    /// Reads `path` into the project given; true on success.
    typedef boost::function<bool(const std::wstring&, boost::shared_ptr<ProjectData>)>
        load_project_t;

    /// The target placement is the main frame's current group, elements group, fill and
    /// boundary variant; the file is always taken from (0, 0, 0, 0). `referencePoints` are those
    /// the transformation may refer to (the current selection's positions).
    MergeValidator(const std::wstring& path, const parameter_map_t& transformation,
                   int targetGroup, int targetElementsGroup, int targetFill, int targetVariant,
                   bool removeAdiabaticOutlines,
                   const std::vector<ky::math::vec2<double>>& referencePoints,
                   load_project_t loadProject, Merger::message_callback_t messageCallback,
                   boost::shared_ptr<ProjectData> target,
                   boost::shared_ptr<ReportTagFactory> reportTags,
                   boost::shared_ptr<Merger::lines_manager_t> linesManager,
                   boost::shared_ptr<Merger::areas_manager_t> areasManager,
                   MergeServices services);
    ~MergeValidator() override;

    /// Merges once: true at once when already valid; false when not prepared or when the merge
    /// failed (then the node stays unprepared: the scratch project is spent).
    bool validate() override;
    /// False: a merge runs to its end or is put back as a whole.
    bool isStoppable() override;
    void stop() override;
    /// Always 1; the merge's steps come from the target's PSLG-boundary node.
    int progressWeight() override;

    bool isPrepared() const { return prepared; }
    const boost::shared_ptr<Merger>& getMerger() const { return merger; }
    /// Why the last validate() returned false; empty otherwise.
    const std::string& failureReason() const { return failure; }

private:
    std::wstring path;
    parameter_map_t transformation;
    int targetGroup, targetElementsGroup, targetFill, targetVariant;
    int sourceGroup = 0, sourceElementsGroup = 0, sourceFill = 0, sourceVariant = 0;
    std::vector<ky::math::vec2<double>> referencePoints;
    load_project_t loadProject;
    boost::shared_ptr<ProjectData> target;
    boost::shared_ptr<ProjectData> source;
    boost::shared_ptr<ReportTagFactory> reportTags;
    boost::shared_ptr<Merger> merger;
    bool prepared = false;
    std::string failure;
};

} // namespace Termivo
