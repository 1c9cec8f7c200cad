/*
 * Turns mouse gestures on the drawing into selecting, moving and reshaping labels, and creates,
 * clones and deletes the labels held in the dictionary of the results manager. A gesture runs
 * press, move, release: the press stores the hit label, its handle and two reference points, moves
 * only rebuild preview lines, and the release applies the whole offset to the labels at once.
 * Snapping reads the same selection, handle and press point to find the anchor for a locked
 * direction. Edits made here report first through notifyEdited and then through notifyChanged.
 */
#include "views/LabelGUIManager.h"

#include "core/Descriptor.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "editing/Snapping.h"
#include "labels/ScreenLabelValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldSampleLabelValidator.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/SimulationResultGUIManager.h"

#include <cwchar>

namespace Termivo
{

using ky::math::vec2;
using ky::math::vec3;

namespace
{

// Group entries are weak, so the result is null both when the node is gone and when it is not a
// label; callers have to test it.
LabelValidatorPtr labelOf(const boost::weak_ptr<ky::AlgorithmValidator>& entry)
{
    return boost::dynamic_pointer_cast<LabelValidator>(entry.lock());
}

} // namespace

LabelGUIManager::LabelGUIManager(boost::shared_ptr<ky::UnitsManager> units,
                                 boost::weak_ptr<ReportTagFactory> reportTags_,
                                 boost::shared_ptr<results_manager_t> resultsManager_)
    : base_t(std::move(units)), resultsManager(std::move(resultsManager_)),
      reportTags(std::move(reportTags_))
{
}

LabelGUIManager::~LabelGUIManager() = default;

boost::shared_ptr<ky::DictionaryAlgorithmValidator> LabelGUIManager::getDictionary() const
{
    if (!resultsManager)
        return {};
    return resultsManager->getSharedContext();
}

void LabelGUIManager::reset()
{
    base_t::reset();
    cancel();
    // An empty list hides each layer, so no label is shown or hit after a reset until
    // setLayerVisibility is called again.
    layerVisible.clear();
}

// Labels are not moved before the release, so dropping the gesture state is enough and nothing has
// to be rolled back. The selection goes too, without a call of the label callback.
void LabelGUIManager::cancel()
{
    clearHints();
    dragState = 0;
    grabbedHandle = -1;
    pressScreenPoint.clear();
    pressWorldPoint.clear();
    previewPoints.clear();
    selection.clear();
}

// Layers past the end count as hidden: the initial list {true} shows layer 0 only.
bool LabelGUIManager::isLayerVisible(int layer) const
{
    return layer >= 0 && static_cast<std::size_t>(layer) < layerVisible.size() &&
           layerVisible[static_cast<std::size_t>(layer)];
}

const LabelGUIManager::labels_t& LabelGUIManager::getLabels() const
{
    const auto dictionary = getDictionary();
    // The fallback is a member because a reference is returned and must outlive this call.
    return dictionary ? dictionary->getGroup("labels") : emptyLabels;
}

// Needs a camera; callers check for null first. The drawing is the plane z = 0, and in the 2D case
// the depth is simply 0.
vec3<double> LabelGUIManager::toScreen(const point_t& p) const
{
    if (camera->is3D())
        return camera->projectToScreen(vec3<double>(p.x, p.y, 0.0));
    const vec2<double> s = camera->worldToScreen(p.x, p.y);
    return vec3<double>(s.x, s.y, 0.0);
}

void LabelGUIManager::notifyChanged()
{
    if (labelCallback)
    {
        // The callback takes a non-const reference, so it needs a named map even though there is
        // nothing to pass.
        parameter_map_t map;
        labelCallback(map);
    }
}

// ---- gestures ------------------------------------------------------------------------------

bool LabelGUIManager::onLeftDown(const point_t& p, double tolerance)
{
    // This comes before the early returns so that a press that hits no label is marked as well;
    // onLeftUp tests the mark.
    markPress();
    // Without a camera there is no screen to hit labels on.
    const auto dictionary = getDictionary();
    if (!camera || !dictionary)
        return false;
    const vec3<double> S = toScreen(p);
    // The tolerance arrives as a world length, while the hit test compares in pixels.
    const double pixels = camera->worldToScreenLength(tolerance);
    const LabelValidator::Matrix& view = camera->getModelViewProjection();

    LabelValidatorPtr hit;
    int handle = -1;
    LabelValidator::vec2f hitPoint;
    // The first hit in the order of the group wins, so of two overlapping labels the one listed
    // earlier is taken. Labels on hidden layers cannot be hit.
    for (const auto& entry : dictionary->getGroup("labels"))
    {
        const LabelValidatorPtr label = labelOf(entry.second);
        if (!label || !labelShown(*label))
            continue;
        int h = -1;
        LabelValidator::vec2f at;
        if (label->hitTest(vec2<double>(S.x, S.y), pixels, fonts, view, h, at))
        {
            hit = label;
            handle = h;
            hitPoint = at;
            break;
        }
    }
    if (!hit)
    {
        // A press on empty space drops the selection, but listeners are told only if there was
        // one. Returning false leaves the press unconsumed.
        if (!selection.empty())
        {
            selection.clear();
            notifyChanged();
        }
        return false;
    }

    grabbedHandle = handle;
    // Pressing the body of a selected label keeps the group, so with A and B selected a drag on B
    // moves both. An unselected label replaces the selection unless Ctrl is held. A handle press
    // always leaves one label, because the handle index belongs to that label alone.
    if ((!selection.count(hit) && modifier != Ctrl) || handle != -1)
        selection.clear();
    selection.insert(hit);

    vec3<double> world(p.x, p.y, 0.0);
    if (camera->is3D())
        camera->unprojectAtPixel(
            vec2<int>(static_cast<int>(hitPoint.x), static_cast<int>(hitPoint.y)), world);
    else
        camera->screenToWorld(hitPoint.x, hitPoint.y, world);
    // The two references differ: the world point comes from the hit point on the label, the screen
    // point from the cursor. If the hit point lies at x = 10, the press at 10.2 and the release at
    // 15, the world offset in x is 5, not 4.8.
    pressWorldPoint.assign(1, world);
    pressScreenPoint.assign(1, S);
    previewPoints.clear();
    dragState = 1;
    notifyChanged();
    return true;
}

bool LabelGUIManager::onMouseMove(const point_t& p, bool, bool, double tolerance)
{
    if (dragState != 1 || !camera || pressScreenPoint.empty())
        return false;
    const vec3<double> S = toScreen(p);
    const point_t d(S.x - pressScreenPoint[0].x, S.y - pressScreenPoint[0].y);
    previewPoints.clear();
    // A dragged handle gives the most points per label: 2 for the connecting line and 8 for the
    // square. A dragged box gives 8.
    previewPoints.reserve(10 * selection.size());
    const LabelValidator::Matrix& view = camera->getModelViewProjection();
    for (const auto& label : selection)
    {
        if (!labelShown(*label))
            continue;
        LabelValidator::vec2f anchor, content, origin, size;
        if (!label->hitPoint(fonts, view, anchor, content, origin, size, true, grabbedHandle, 1.0))
            continue;
        if (grabbedHandle == -1)
        {
            const point_t a(origin.x, origin.y), b(origin.x + size.x, origin.y),
                c(origin.x + size.x, origin.y + size.y), e(origin.x, origin.y + size.y);
            // Points are stored as pairs, two per edge, so each inner corner appears twice. The
            // preview is in window pixels, hence the plain offset d with y pointing down.
            for (const point_t& q : {a, b, b, c, c, e, e, a})
                previewPoints.push_back(q + d);
            continue;
        }
        // The other point of a two-point label, else the box anchor, stays where it is.
        const int other = label->getAnchorCount() >= 2 ? 1 - grabbedHandle : -1;
        LabelValidator::vec2f otherAnchor, c2, o2, s2;
        // Without a second point the line starts at the handle's own position before the drag.
        if (!label->hitPoint(fonts, view, otherAnchor, c2, o2, s2, true, other, 1.0))
            otherAnchor = anchor;
        const point_t h = point_t(anchor.x, anchor.y) + d;
        // Half the side of the square around the handle: a tolerance of 5 pixels gives r = 10 and
        // a square 20 pixels wide.
        const double r = 2.0 * camera->worldToScreenLength(tolerance);
        previewPoints.push_back(point_t(otherAnchor.x, otherAnchor.y));
        previewPoints.push_back(h);
        const point_t a(h.x - r, h.y - r), b(h.x + r, h.y - r), c(h.x + r, h.y + r),
            e(h.x - r, h.y + r);
        for (const point_t& q : {a, b, b, c, c, e, e, a})
            previewPoints.push_back(q);
    }
    return true;
}

bool LabelGUIManager::onLeftUp(const point_t& p, double)
{
    // A release without a marked press belongs to no gesture here, so a leftover drag state is
    // dropped and the event is passed on.
    if (!pressMarked)
    {
        dragState = 0;
        return false;
    }
    if (!isPressDragRelease())
    {
        // A click selects; only a release that ends a label press is consumed, so that a
        // quick click of the box manager still reaches it.
        const bool consumed = dragState == 1;
        previewPoints.clear();
        dragState = 0;
        return consumed;
    }
    if (dragState != 1 || !camera || pressScreenPoint.empty() || pressWorldPoint.empty())
        return false;
    // Window y is flipped for the label offset: a press at y = 300 and a release at y = 280 give
    // +20, which is upwards.
    const vec3<double> S = toScreen(p);
    // The drawing lies in z = 0: a world offset stays in that plane.
    const vec3<double> worldDelta(p.x - pressWorldPoint[0].x, p.y - pressWorldPoint[0].y, 0.0);
    // Labels take screen offsets with y pointing up; window y points down.
    const LabelValidator::vec2f screenDelta(static_cast<float>(S.x - pressScreenPoint[0].x),
                                            static_cast<float>(pressScreenPoint[0].y - S.y));
    const LabelValidator::vec3f worldDeltaF(static_cast<float>(worldDelta.x),
                                            static_cast<float>(worldDelta.y),
                                            static_cast<float>(worldDelta.z));
    // The selection can mix screen and world labels, so each label gets both offsets. Selected
    // labels on hidden layers stay put, as they do in the preview.
    for (const auto& label : selection)
        if (labelShown(*label))
            label->moveBy(screenDelta, worldDeltaF, grabbedHandle);
    previewPoints.clear();
    dragState = 0;
    grabbedHandle = -1;
    notifyEdited();
    notifyChanged();
    return true;
}

// ---- snapping ------------------------------------------------------------------------------

bool LabelGUIManager::projectOnDirection(point_t& d, const point_t& dir) const
{
    if (axisLock == LockShift)
    {
        // Correct only for a unit dir: d = (3, 4) on (1, 0) gives (3, 0), but on (2, 0) it would
        // give (12, 0).
        d = dir * d.dot(dir);
        return true;
    }
    return applyAxisLock(d);
}

// Tries to snap the point constrained by the lock first, then the free cursor. Without a results
// manager or graph it returns false and leaves working and marker untouched.
bool LabelGUIManager::snap(const point_t& P, const point_t& G, point_t& working, point_t& marker,
                           double radius, double angleTolerance, bool grid, bool vertices,
                           bool lines, bool intersections, bool ortho, bool* perpendicular)
{
    if (!resultsManager)
        return false;
    const boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t> graph =
        resultsManager->getBoundaryGraph();
    if (!graph)
        return false;

    bool hasAnchor = false, hasDirection = false;
    point_t anchor, dir;
    // When one handle of a single directed label is dragged, the lock works relative to the
    // label's other point and along the line between the two.
    if (selection.size() == 1 && (grabbedHandle == 0 || grabbedHandle == 1))
    {
        if (const auto* directed =
                dynamic_cast<const WorldDirectedLabelValidator*>(selection.begin()->get()))
        {
            LabelValidator::vec3f dragged, other;
            const bool twoPoints = directed->getAnchorCount() >= 2;
            const bool found = directed->findPoint(grabbedHandle, dragged) &&
                               (twoPoints ? directed->findPoint(1 - grabbedHandle, other)
                                          : directed->getPoint(0, other));
            if (found)
            {
                anchor = point_t(other.x, other.y);
                const point_t v(dragged.x - other.x, dragged.y - other.y);
                const double len = v.length();
                hasAnchor = true;
                // Coinciding points have no direction; the plain axis lock is used then, and the
                // division by zero is avoided.
                if (len > 0)
                {
                    dir = v / len;
                    hasDirection = true;
                }
            }
        }
    }
    // In the other cases offsets are measured from the world point of the press, if there is one.
    if (!hasAnchor && !pressWorldPoint.empty())
    {
        anchor = point_t(pressWorldPoint[0].x, pressWorldPoint[0].y);
        hasAnchor = true;
    }

    point_t d = hasAnchor ? P - anchor : point_t(0, 0);
    bool locked = false;
    if (hasAnchor)
    {
        // An anchor matters only while a lock is active. Without one it is dropped, so C is the
        // cursor itself and the length is 0.
        locked = hasDirection ? projectOnDirection(d, dir) : applyAxisLock(d);
        if (!locked)
            hasAnchor = false;
    }
    // With anchor (1, 1), cursor (4, 5) and a Shift lock along (1, 0), d goes from (3, 4) to (3,
    // 0), so C is (4, 1) and the length is 3.
    const point_t C = hasAnchor ? anchor + d : P;
    const double length = hasAnchor ? d.length() : 0.0;
    const point_t snapDir = length > 0 ? d / length : point_t(0, 0);

    point_t out = working;
    if (ky::geometry::snapToGraph(*graph, C, anchor, G, snapDir, length, out, radius,
                                  angleTolerance, grid, vertices, lines, intersections, ortho,
                                  hasAnchor, perpendicular))
    {
        working = out;
        marker = out;
        return true;
    }
    if (!locked)
    {
        // No lock and no snap: the marker follows the cursor, and working keeps the caller's
        // value.
        marker = P;
        return false;
    }
    // Second try, from the raw cursor and without the anchor constraint. The marker shows the free
    // result while working gets its projection on the lock: anchor (0, 0), direction (1, 0) and a
    // free point (5, 3) give marker (5, 3) and working (5, 0).
    point_t free = P;
    const bool snapped = ky::geometry::snapToGraph(*graph, P, anchor, G, snapDir, length, free,
                                                   radius, angleTolerance, grid, vertices, lines,
                                                   intersections, ortho, false, perpendicular);
    marker = free;
    point_t e = free - anchor;
    const bool lockApplied = hasDirection ? projectOnDirection(e, dir) : applyAxisLock(e);
    working = anchor + e;
    return snapped || lockApplied;
}

// ---- label commands ------------------------------------------------------------------------

void LabelGUIManager::makeUniqueLabelName(std::wstring& out,
                                          const ky::DictionaryAlgorithmValidator& dictionary)
{
    const std::wstring prefix = ky::translate("label");
    const labels_t& labels = dictionary.getGroup("labels");
    // Each label takes at most three names, so a free number lies within that many tries.
    const std::size_t limit = 3 * labels.size() + 1;
    for (std::size_t n = 0;; ++n)
    {
        const std::wstring candidate = prefix + L" " + std::to_wstring(n);
        bool taken = false;
        for (const auto& entry : labels)
        {
            // The entry key is compared before the label is looked up, so the key of an entry
            // whose label is gone still blocks its number.
            std::wstring text;
            ky::toWide(entry.first, text);
            if (text == candidate)
                taken = true;
            else if (const LabelValidatorPtr label = labelOf(entry.second))
            {
                ky::toWide(label->getName(), text);
                if (text == candidate)
                    taken = true;
                else
                {
                    label->getDisplayName(text);
                    taken = text == candidate;
                }
            }
            if (taken)
                break;
        }
        if (!taken || n >= limit)
        {
            out = candidate;
            return;
        }
    }
}

LabelValidatorPtr LabelGUIManager::createLabel(const std::string& kind)
{
    const auto dictionary = getDictionary();
    if (!dictionary)
        return {};
    // The name is chosen before the label joins the dictionary, and it serves both as node name
    // and, narrowed, as entry key.
    std::wstring name;
    makeUniqueLabelName(name, *dictionary);

    LabelValidatorPtr label;
    if (kind == "__screen__")
        label = boost::make_shared<ScreenLabelValidator>(name);
    else if (kind == "__world__")
        label = boost::make_shared<WorldLabelValidator>(name);
    else if (kind == "__world_directed__")
        label = boost::make_shared<WorldDirectedLabelValidator>(name);
    else if (kind == "__world_dimension__")
        label = boost::make_shared<WorldDimensionLabelValidator>(name);
    else if (kind == "__world_sample__")
    {
        auto sample = boost::make_shared<WorldSampleLabelValidator>(name);
        sample->setSampleSource(resultsManager);
        label = sample;
    }
    else
        return {};
    label->setUnitsManager(unitsManager);
    label->setReportTagFactory(reportTags);

    // The parameters are edited in a local map and handed back in one call below, so the label
    // sees the kind, name and defaults together.
    parameter_map_t params = label->getParameterMap();
    parameter_map_t* sub = ky::findParameterMap("label", params);
    if (!sub)
    {
        params["label"] = parameter_map_t();
        sub = ky::findParameterMap("label", params);
    }
    const ParameterVector& descriptors = label->getDescriptors();
    const unsigned index = ky::findDescriptorByName(kind, descriptors);
    if (sub && index < descriptors.size())
    {
        // Defaults go in first; the text, name and descriptor name written afterwards therefore
        // stand.
        ky::applyDescriptorDefaults(*sub, ky::getSubDescriptors(descriptors[index]), false, true);
        if (kind == "__world_sample__")
        {
            (*sub)["text"] = std::wstring();
            (*sub)["name"] = name;
        }
        (*sub)["__descriptor_name__"] = kind;
    }
    label->setParameterMap(params, true);
    std::string key;
    ky::toNarrow(name, key);
    dictionary->add(label, "labels", key);

    // Screen labels, and labels made without a camera, are not moved from their initial position.
    if (camera && kind != "__screen__")
    {
        const vec3<double>& c = camera->getActiveCamera().center;
        // World length of 50 pixels, so the spread follows the current zoom.
        const float d = static_cast<float>(camera->screenToWorldLength(50));
        const float cx = static_cast<float>(c.x), cy = static_cast<float>(c.y);
        const LabelValidator::vec2f none(0, 0);
        label->moveBy(none, LabelValidator::vec3f(cx, cy, 0), -1);
        // Handle 0 gets its own offset on top of the whole move: with centre (10, 5) and d = 2
        // that is (8, 5).
        if (kind == "__world_directed__" || kind == "__world_sample__")
            label->moveBy(none, LabelValidator::vec3f(cx - d, cy, 0), 0);
        // The whole move already carried both dimension points to the centre: they only
        // spread from there (adding the centre again would put them off the view).
        if (kind == "__world_dimension__")
        {
            // With centre (10, 5) and d = 2 the two points receive (8, 5) and (12, 5) in total.
            label->moveBy(none, LabelValidator::vec3f(-d, 0, 0), 0);
            label->moveBy(none, LabelValidator::vec3f(d, 0, 0), 1);
        }
    }
    selection.clear();
    selection.insert(label);
    notifyEdited();
    notifyChanged();
    return label;
}

void LabelGUIManager::cloneSelectedLabels()
{
    const auto dictionary = getDictionary();
    if (!dictionary)
        return;
    for (const auto& label : selection)
    {
        std::wstring name;
        // Has to run inside the loop, after the previous copy was added; otherwise two clones
        // would get the same name.
        makeUniqueLabelName(name, *dictionary);
        const LabelValidatorPtr copy = label->clone();
        if (!copy)
            continue;
        copy->setNodeName(name);
        std::string key;
        ky::toNarrow(name, key);
        dictionary->add(copy, "labels", key);
    }
    // Read before the selection is cleared, as it decides whether an edit is reported.
    const bool cloned = !selection.empty();
    selection.clear();
    if (cloned)
        notifyEdited();
    notifyChanged();
}

void LabelGUIManager::deleteSelectedLabels()
{
    const auto dictionary = getDictionary();
    if (!dictionary)
        return;
    // Removal goes by label pointer, not by key, so renamed labels are handled too. The selection
    // keeps its pointers until it is cleared below.
    for (const auto& label : selection)
        dictionary->removeValidator("labels", label);
    const bool removed = !selection.empty();
    selection.clear();
    if (removed)
        notifyEdited();
    notifyChanged();
}

void LabelGUIManager::invalidateAllLabels()
{
    const auto dictionary = getDictionary();
    if (!dictionary)
        return;
    // No cast to a label is needed, since invalidating works on the base node. The lock skips
    // expired entries and holds the node during the call.
    for (const auto& entry : dictionary->getGroup("labels"))
        if (const auto node = entry.second.lock())
            node->invalidate();
}

} // namespace Termivo
