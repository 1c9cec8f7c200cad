#pragma once
// The editing manager of the result views: selects, drags and reshapes the view labels of one
// boundary variant, creates, clones and deletes them, and keeps the per-layer visibility that
// decides which labels are shown and can be hit. Labels live in the variant's dictionary node,
// group "labels", which the manager reaches through its results manager. Labels have no undo:
// every change goes to the label node, which invalidates itself.
//
// GUI thread only, except invalidateAllLabels (a validate callback that may run on a worker
// while the canvas is disabled; it only invalidates nodes).

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "editing/Graph2DGUIManagerBase.h"
#include "labels/LabelValidator.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <set>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{
class SimulationResultGUIManager;
}
} // namespace ky

namespace Termivo
{

class Camera2DGUIManager;
class ReportTagFactory;

class LabelGUIManager : public ky::geometry::Graph2DGUIManagerBase<double>,
                        public boost::enable_shared_from_this<LabelGUIManager>
{
public:
    typedef ky::geometry::Graph2DGUIManagerBase<double> base_t;
    typedef ky::heat_conduction_2d::SimulationResultGUIManager results_manager_t;
    typedef ky::DictionaryAlgorithmValidator::Group labels_t;
    typedef std::set<LabelValidatorPtr> selection_t;
    /// Told after the labels or the selection changed (the label tool refreshes itself).
    typedef boost::function<void(parameter_map_t&)> label_callback_t;

    LabelGUIManager(boost::shared_ptr<ky::UnitsManager> units,
                    boost::weak_ptr<ReportTagFactory> reportTags,
                    boost::shared_ptr<results_manager_t> resultsManager);
    ~LabelGUIManager() override;

    // ---- canvas operations ---------------------------------------------------------------
    void reset() override;
    void undo() override {}
    void redo() override {}
    void cancel() override;
    void invalidateRenderingData() override {}
    void graphReplaced() override {}
    void* getHighlightedItem() override { return nullptr; }
    std::vector<point_t>& getPreviewPoints() override { return previewPoints; }
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    bool onLeftDown(const point_t& p, double tolerance) override;
    bool onLeftDoubleClick(const point_t&, double) override { return false; }
    bool onRightDown(const point_t&, double) override { return false; }
    bool onLeftUp(const point_t& p, double tolerance) override;
    bool onRightClick(const point_t&, double) override { return false; }
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override { return false; }
    bool moveSelectionLeft() override { return false; }
    bool moveSelectionRight() override { return false; }
    bool moveSelectionUp() override { return false; }
    bool moveSelectionDown() override { return false; }

    // ---- labels --------------------------------------------------------------------------
    /// The group "labels" of the dictionary (name to label), or an empty group.
    const labels_t& getLabels() const;
    /// One of "__screen__", "__world__", "__world_directed__", "__world_dimension__",
    /// "__world_sample__"; null for any other kind or without a dictionary. The new label
    /// becomes the only selected one.
    LabelValidatorPtr createLabel(const std::string& kind);
    /// The translated "label" and " <n>" with the smallest n whose text no label of the
    /// dictionary uses as node name, display name or entry name.
    static void makeUniqueLabelName(std::wstring& out,
                                    const ky::DictionaryAlgorithmValidator& dictionary);
    /// Clones take fresh names and are not selected; the selection ends empty.
    void cloneSelectedLabels();
    void deleteSelectedLabels();
    /// Marks every label stale (their texts may show result values).
    void invalidateAllLabels();

    /// The flag of `layer`; false for a negative layer or one beyond the list.
    bool isLayerVisible(int layer) const;
    void setLayerVisibility(const std::vector<bool>& visible) { layerVisible = visible; }
    const std::vector<bool>& getLayerVisibility() const { return layerVisible; }

    /// With the Shift lock `d` becomes its projection on the unit `dir` (true); otherwise the
    /// manager's axis lock applies.
    bool projectOnDirection(point_t& d, const point_t& dir) const;

    // ---- set by the canvas ---------------------------------------------------------------
    /// The camera is not owned; the canvas clears it (null) before it goes.
    void setCamera(Camera2DGUIManager* camera_, const LabelValidator::Fonts& fonts_)
    {
        camera = camera_;
        fonts = fonts_;
    }
    Camera2DGUIManager* getCamera() const { return camera; }
    const LabelValidator::Fonts& getFonts() const { return fonts; }
    void setLabelCallback(label_callback_t callback) { labelCallback = std::move(callback); }
    /// Called after every edit of the labels (created, cloned, deleted, moved), not for a
    /// change of the selection; the scene set-up marks the project modified with it.
    void setEditCallback(boost::function<void()> callback) { editCallback = std::move(callback); }
    /// Reports an edit made to the labels from outside (the label tool's parameter panel).
    void notifyEdited()
    {
        if (editCallback)
            editCallback();
    }

    const selection_t& getSelection() const { return selection; }
    /// Replaces the selected set (the label tool's list picks labels this way).
    void setSelection(const selection_t& labels) { selection = labels; }
    bool isSelected(const LabelValidatorPtr& label) const { return selection.count(label) != 0; }
    /// A press on a label is being dragged.
    bool isPlacing() const { return dragState == 1; }
    int getGrabbedHandle() const { return grabbedHandle; }
    const boost::shared_ptr<results_manager_t>& getResultsManager() const { return resultsManager; }
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> getDictionary() const;

private:
    /// The screen point (window pixels, y down; depth in z) of a world point.
    ky::math::vec3<double> toScreen(const point_t& p) const;
    bool labelShown(const LabelValidator& label) const { return isLayerVisible(label.getLayer()); }
    void notifyChanged();

    selection_t selection;
    int grabbedHandle = -1;
    boost::shared_ptr<results_manager_t> resultsManager;
    Camera2DGUIManager* camera = nullptr;
    LabelValidator::Fonts fonts;
    int dragState = 0;
    std::vector<ky::math::vec3<double>> pressScreenPoint;
    std::vector<ky::math::vec3<double>> pressWorldPoint;
    std::vector<point_t> previewPoints;
    labels_t emptyLabels;
    std::vector<bool> layerVisible{true};
    boost::weak_ptr<ReportTagFactory> reportTags;
    label_callback_t labelCallback;
    boost::function<void()> editCallback;
};

} // namespace Termivo
