/*
 * Brings a second project file into the open one in two phases. The constructor loads the file
 * into a scratch project, applies the chosen transformation and has the merger insert the
 * construction lines; validate() later runs the merge itself. `prepared` links the phases: it is
 * set only once the lines are in and cleared when a merge fails, so a changed scratch project is
 * not merged again.
 */
#include "merge/MergeValidator.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include <boost/make_shared.hpp>

namespace Termivo
{

MergeValidator::MergeValidator(
    const std::wstring& path_, const parameter_map_t& transformation_, int targetGroup_,
    int targetElementsGroup_, int targetFill_, int targetVariant_, bool removeAdiabaticOutlines,
    const std::vector<ky::math::vec2<double>>& referencePoints_, load_project_t loadProject_,
    Merger::message_callback_t messageCallback, boost::shared_ptr<ProjectData> target_,
    boost::shared_ptr<ReportTagFactory> reportTags_,
    boost::shared_ptr<Merger::lines_manager_t> linesManager,
    boost::shared_ptr<Merger::areas_manager_t> areasManager, MergeServices services)
    : ky::AlgorithmValidator("Merge"), path(path_), transformation(transformation_),
      targetGroup(targetGroup_), targetElementsGroup(targetElementsGroup_),
      targetFill(targetFill_), targetVariant(targetVariant_), referencePoints(referencePoints_),
      loadProject(std::move(loadProject_)), target(std::move(target_)),
      reportTags(std::move(reportTags_))
{
    source = boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                             Settings(), ky::math::vec2<double>(2.0, 2.0));
    source->reset(true);
    if (loadProject && loadProject(path, source))
    {
        if (services.applyTransformation)
            services.applyTransformation(source, sourceGroup, transformation, referencePoints);
        // `services` is moved away here, so the transformation above has to run first. `target`
        // and `reportTags` are the members, already filled from the parameters.
        merger = boost::make_shared<Merger>(target, source, reportTags, std::move(linesManager),
                                            std::move(areasManager), removeAdiabaticOutlines,
                                            std::move(messageCallback), std::move(services));
        merger->insertConstructionLines(targetGroup, sourceGroup);
        prepared = true;
    }
    // Leaves the node invalid, so that the first validate() does not stop at its `valid` shortcut.
    invalidate();
}

MergeValidator::~MergeValidator() = default;

bool MergeValidator::validate()
{
    if (!validateInputs())
        return false;
    // A merge appends to the target, so a second run after a success would insert the same
    // elements again.
    if (valid)
        return true;
    failure.clear();
    if (!prepared || !merger)
    {
        failure = "the file to merge could not be read";
        return false;
    }
    // The merger passes this on to the target's PSLG-boundary node, and only while the merge runs.
    merger->setProgressCallback(progressCallback);
    if (!merger->mergeSection(targetGroup, targetElementsGroup, targetFill, targetVariant,
                              sourceGroup, sourceElementsGroup, sourceFill, sourceVariant))
    {
        failure = merger->failureReason();
        // The scratch project may have been moved and renumbered: it cannot be merged again.
        prepared = false;
        return false;
    }
    return ky::AlgorithmValidator::validate();
}

bool MergeValidator::isStoppable()
{
    return false;
}

void MergeValidator::stop() {}

int MergeValidator::progressWeight()
{
    return 1;
}

} // namespace Termivo
