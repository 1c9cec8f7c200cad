#pragma once
// What a merge may change in the target project, recorded before its first change so that a
// failed merge can put it back: the valid flags, parameter maps and dictionary entries of every
// node of the project graph, the graphs of the merged group, its elements groups and the image
// library.
//
// Restoring keeps the identity of what editors hold: the construction lines get back the very
// nodes and arches they lost (the lines manager's selection and history point at them), the
// elements graphs lose only what was appended. The graphs the validators rebuild anyway (areas,
// boundaries, the PSLG stages) are read back from a stored copy; their managers must be told
// (graphReplaced) afterwards, as after any rebuild.

#include <boost/shared_ptr.hpp>

#include <memory>

namespace ky
{
namespace image
{
class ImageLibrary;
} // namespace image
namespace heat_conduction_2d
{
template <class T> class ValidatorGraph;
} // namespace heat_conduction_2d
} // namespace ky

namespace Termivo
{

class MergeSnapshot
{
public:
    /// Records the whole graph's node states and the data of `group`.
    MergeSnapshot(ky::heat_conduction_2d::ValidatorGraph<double>& graph, int group,
                  ky::image::ImageLibrary* imageLibrary);
    ~MergeSnapshot();
    MergeSnapshot(const MergeSnapshot&) = delete;
    MergeSnapshot& operator=(const MergeSnapshot&) = delete;

    /// Puts everything recorded back. Must not be called twice.
    void restore();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Termivo
