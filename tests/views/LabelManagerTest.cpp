// The label manager on fake labels: boxes in window pixels, moves recorded; a 2-D camera of
// 800 x 600 pixels; an injected clock. No display.

#include "views/LabelGUIManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/SimulationResultGUIManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <chrono>
#include <cmath>
#include <memory>

namespace label_manager_test
{

using Termivo::LabelGUIManager;
using Termivo::LabelValidator;
using Termivo::LabelValidatorPtr;
typedef LabelGUIManager::point_t point_t;

/// A label whose box is a fixed rectangle of window pixels (x, y top left, w, h).
class FakeLabel : public LabelValidator
{
public:
    FakeLabel(const std::wstring& name, float x, float y, int layer) : LabelValidator(name)
    {
        box = vec2f(x, y);
        if (parameter_map_t* label = getLabelMap())
            (*label)["layer"] = layer;
    }
    boost::shared_ptr<LabelValidator> clone() const override
    {
        return boost::make_shared<FakeLabel>(*this);
    }
    bool hitTest(const ky::math::vec2<double>& p, double, const Fonts&, const Matrix&, int& handle,
                 vec2f& hit) override
    {
        // Handle 0 stands 30 px above the box.
        if (std::abs(p.x - box.x) < 3 && std::abs(p.y - (box.y - 30)) < 3)
        {
            handle = 0;
            hit = vec2f(box.x, box.y - 30);
            return true;
        }
        if (p.x < box.x || p.x > box.x + 40 || p.y < box.y || p.y > box.y + 20)
            return false;
        handle = -1;
        hit = vec2f(static_cast<float>(p.x), static_cast<float>(p.y));
        return true;
    }
    bool hitPoint(const Fonts&, const Matrix&, vec2f& anchor, vec2f& content, vec2f& origin,
                  vec2f& size, bool, int index, double) override
    {
        if (index == 0)
        {
            anchor = origin = vec2f(box.x, box.y - 30);
            content = size = vec2f(0, 0);
            return true;
        }
        if (index != -1)
            return false;
        anchor = origin = box;
        content = size = vec2f(40, 20);
        return true;
    }
    void moveBy(const vec2f& screen, const vec3f& world, int handle) override
    {
        screenMoves.push_back(screen);
        worldMoves.push_back(world);
        handles.push_back(handle);
    }
    int getPointCount() const override { return 1; }
    bool getPoint(int, vec3f&) const override { return false; }
    void setPoint(int, const vec3f&) override {}
    bool getScreenPosition(const parameter_map_t&, const Matrix&, vec2f& out) override
    {
        out = box;
        return true;
    }

    vec2f box;
    std::vector<vec2f> screenMoves;
    std::vector<vec3f> worldMoves;
    std::vector<int> handles;
};

class LabelManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
        results =
            boost::make_shared<LabelGUIManager::results_manager_t>(nullptr, nullptr, dictionary);
        manager = boost::make_shared<LabelGUIManager>(
            nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), results);
        camera = std::make_unique<Termivo::Camera2DGUIManager>(2.0, 1.2, 0.01, 170.0, 0.005);
        camera->setViewportSize(800, 600);
        camera->blendDisplayedCamera(1.0); // the displayed camera of a finished frame
        manager->setCamera(camera.get(), {});
        manager->clock = [this] { return now; };
        manager->setLabelCallback([this](parameter_map_t&) { ++callbacks; });
    }

    boost::shared_ptr<FakeLabel> add(const std::string& key, float x, float y, int layer = 0)
    {
        auto label =
            boost::make_shared<FakeLabel>(std::wstring(key.begin(), key.end()), x, y, layer);
        dictionary->add(label, "labels", key);
        return label;
    }
    /// The world point of window pixel (x, y).
    point_t world(double x, double y) const
    {
        ky::math::vec3<double> w;
        camera->screenToWorld(x, y, w);
        return point_t(w.x, w.y);
    }
    void advance(int ms) { now += std::chrono::milliseconds(ms); }
    std::vector<std::string> labelKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& e : manager->getLabels())
            keys.push_back(e.first);
        return keys;
    }

    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary;
    boost::shared_ptr<LabelGUIManager::results_manager_t> results;
    boost::shared_ptr<LabelGUIManager> manager;
    std::unique_ptr<Termivo::Camera2DGUIManager> camera;
    LabelGUIManager::time_point_t now{std::chrono::hours(1)};
    int callbacks = 0;
};

TEST_F(LabelManagerTest, UniqueNamesReuseTheFirstGap)
{
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i)
    {
        const LabelValidatorPtr label = manager->createLabel("__screen__");
        ASSERT_TRUE(label);
        made.push_back(label->getName());
        EXPECT_EQ(manager->getSelection().size(), 1u);
        EXPECT_TRUE(manager->isSelected(label));
    }
    EXPECT_EQ(made, (std::vector<std::string>{"label 0", "label 1", "label 2"}));
    EXPECT_EQ(labelKeys(), made);

    // The selection is the last label made: deleting it frees "label 2".
    manager->deleteSelectedLabels();
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_EQ(labelKeys(), (std::vector<std::string>{"label 0", "label 1"}));
    EXPECT_EQ(manager->createLabel("__world__")->getName(), "label 2");
    // A gap at 0 is taken before the end.
    dictionary->remove("labels", "label 0");
    EXPECT_EQ(manager->createLabel("__world_directed__")->getName(), "label 0");
    EXPECT_EQ(manager->createLabel("__world_directed__")->getName(), "label 3");
}

TEST_F(LabelManagerTest, NameTakenByDisplayNameOrNodeName)
{
    // The entry key is free, but the node name or the display name uses the candidate.
    add("a", 0, 0)->setNodeName(L"label 0");
    auto b = add("b", 0, 0);
    b->setName(L"label 1");
    std::wstring name;
    LabelGUIManager::makeUniqueLabelName(name, *dictionary);
    EXPECT_EQ(name, L"label 2");
}

TEST_F(LabelManagerTest, CreateKinds)
{
    const struct
    {
        const char* kind;
        bool made;
    } cases[] = {{"__screen__", true},
                 {"__world__", true},
                 {"__world_directed__", true},
                 {"__world_dimension__", true},
                 {"__world_sample__", true},
                 {"__fake__", false},
                 {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const LabelValidatorPtr label = manager->createLabel(c.kind);
        ASSERT_EQ(static_cast<bool>(label), c.made);
        if (!label)
            continue;
        const parameter_map_t* map = label->getLabelMap();
        ASSERT_TRUE(map);
        std::string stored;
        EXPECT_TRUE(ky::getStringParameter("__descriptor_name__", *map, stored));
        EXPECT_EQ(stored, c.kind);
    }
}

TEST_F(LabelManagerTest, WithoutDictionaryNothingHappens)
{
    auto bare = boost::make_shared<LabelGUIManager>(
        nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(),
        boost::make_shared<LabelGUIManager::results_manager_t>(nullptr, nullptr, nullptr));
    bare->setCamera(camera.get(), {});
    EXPECT_FALSE(bare->createLabel("__world__"));
    EXPECT_TRUE(bare->getLabels().empty());
    EXPECT_FALSE(bare->onLeftDown(world(10, 10), 0.001));
    bare->cloneSelectedLabels();
    bare->deleteSelectedLabels();
    bare->invalidateAllLabels();
    point_t working(1, 1), marker(2, 2);
    // No boundary graph to snap to: false, nothing touched.
    EXPECT_FALSE(bare->snap(world(5, 5), world(5, 5), working, marker, 1, 0.2f, true, true, true,
                            true, true, nullptr));
    EXPECT_EQ(working, point_t(1, 1));
    EXPECT_EQ(marker, point_t(2, 2));
}

TEST_F(LabelManagerTest, PressBeforeTheCameraExists)
{
    add("a", 100, 100);
    auto fresh = boost::make_shared<LabelGUIManager>(
        nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), results);
    EXPECT_FALSE(fresh->onLeftDown(world(110, 110), 0.001));
    EXPECT_TRUE(fresh->getSelection().empty());
}

TEST_F(LabelManagerTest, LayersDecideWhatIsHit)
{
    const struct
    {
        std::vector<bool> visible;
        int layer;
        bool hit;
    } cases[] = {
        {{true}, 0, true},        {{true}, 1, false},       {{false, true}, 0, false},
        {{false, true}, 1, true}, {{true, true}, 5, false}, {{}, 0, false},
    };
    for (const auto& c : cases)
    {
        SetUp();
        auto label = add("a", 100, 100, c.layer);
        manager->setLayerVisibility(c.visible);
        EXPECT_EQ(manager->onLeftDown(world(110, 110), 0.001), c.hit) << c.layer;
        advance(300);
        manager->onLeftUp(world(150, 130), 0.001);
        EXPECT_EQ(label->screenMoves.size(), c.hit ? 1u : 0u) << c.layer;
    }
}

TEST_F(LabelManagerTest, DragMovesAllSelectedByOneOffset)
{
    auto a = add("a", 100, 100);
    auto b = add("b", 300, 200);
    auto c = add("c", 500, 400);
    ASSERT_TRUE(manager->onLeftDown(world(110, 110), 0.001));
    advance(20);
    EXPECT_TRUE(manager->onLeftUp(world(110, 110), 0.001));
    manager->modifier = LabelGUIManager::Ctrl;
    ASSERT_TRUE(manager->onLeftDown(world(310, 210), 0.001));
    advance(20);
    manager->onLeftUp(world(310, 210), 0.001);
    manager->modifier = LabelGUIManager::NoModifier;
    ASSERT_EQ(manager->getSelection().size(), 2u);

    // A plain press on a selected label keeps the group; drag by (+30, +20) window pixels.
    ASSERT_TRUE(manager->onLeftDown(world(110, 110), 0.001));
    EXPECT_TRUE(manager->isPlacing());
    EXPECT_TRUE(manager->onMouseMove(world(140, 130), true, false, 0.001));
    // Two box outlines of four segments each, moved by the offset.
    ASSERT_EQ(manager->getPreviewPoints().size(), 16u);
    advance(250);
    ASSERT_TRUE(manager->onLeftUp(world(140, 130), 0.001));
    EXPECT_FALSE(manager->isPlacing());
    EXPECT_TRUE(manager->getPreviewPoints().empty());
    for (const auto& label : {a, b})
    {
        ASSERT_EQ(label->screenMoves.size(), 1u);
        // y points up for the labels.
        EXPECT_NEAR(label->screenMoves[0].x, 30, 1e-3);
        EXPECT_NEAR(label->screenMoves[0].y, -20, 1e-3);
        const point_t w = world(140, 130) - world(110, 110);
        EXPECT_NEAR(label->worldMoves[0].x, w.x, 1e-6);
        EXPECT_NEAR(label->worldMoves[0].y, w.y, 1e-6);
        EXPECT_EQ(label->worldMoves[0].z, 0.f);
        EXPECT_EQ(label->handles[0], -1);
    }
    EXPECT_TRUE(c->screenMoves.empty());

    // A press on an unselected label without Ctrl replaces the selection; empty space clears.
    ASSERT_TRUE(manager->onLeftDown(world(510, 410), 0.001));
    EXPECT_EQ(manager->getSelection().size(), 1u);
    EXPECT_TRUE(manager->isSelected(c));
    EXPECT_FALSE(manager->onLeftDown(world(700, 10), 0.001));
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_GT(callbacks, 0);
}

TEST_F(LabelManagerTest, HandleDragMovesOnlyThatHandle)
{
    auto a = add("a", 100, 100);
    auto b = add("b", 300, 200);
    manager->modifier = LabelGUIManager::Ctrl;
    for (const point_t& p : {world(110, 110), world(310, 210)})
    {
        ASSERT_TRUE(manager->onLeftDown(p, 0.001));
        advance(10);
        manager->onLeftUp(p, 0.001);
    }
    manager->modifier = LabelGUIManager::NoModifier;
    ASSERT_EQ(manager->getSelection().size(), 2u);
    // A handle press selects only its label, even when it was part of a selection.
    ASSERT_TRUE(manager->onLeftDown(world(100, 70), 0.001));
    EXPECT_EQ(manager->getGrabbedHandle(), 0);
    EXPECT_EQ(manager->getSelection().size(), 1u);
    ASSERT_TRUE(manager->onMouseMove(world(120, 60), true, false, 0.001));
    // The leader from the fixed point, then the square around the moved handle.
    const auto& preview = manager->getPreviewPoints();
    ASSERT_EQ(preview.size(), 10u);
    EXPECT_NEAR(preview[1].x, 120, 1e-6);
    EXPECT_NEAR(preview[1].y, 60, 1e-6);
    advance(400);
    ASSERT_TRUE(manager->onLeftUp(world(120, 60), 0.001));
    ASSERT_EQ(a->handles.size(), 1u);
    EXPECT_EQ(a->handles[0], 0);
    EXPECT_NEAR(a->screenMoves[0].x, 20, 1e-3);
    EXPECT_NEAR(a->screenMoves[0].y, 10, 1e-3);
    EXPECT_TRUE(b->handles.empty());
}

TEST_F(LabelManagerTest, NewWorldLabelsStandAtTheCameraCentre)
{
    // Against the same kinds made without a camera (no placement).
    auto unplaced = boost::make_shared<LabelGUIManager>(
        nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), results);
    Termivo::CameraView centre = camera->getActiveCamera();
    centre.center = ky::math::vec3<double>(1.5, -2.0, 0);
    camera->setActiveCamera(centre);
    camera->blendDisplayedCamera(1.0);
    const float d = static_cast<float>(camera->screenToWorldLength(50));
    const struct
    {
        const char* kind;
        int point;
        float dx;
    } cases[] = {{"__world__", 0, 0},
                 {"__world_directed__", 0, 0},
                 {"__world_directed__", 1, -d},
                 {"__world_dimension__", 1, -d},
                 {"__world_dimension__", 2, d}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.point));
        const LabelValidatorPtr placed = manager->createLabel(c.kind);
        const LabelValidatorPtr plain = unplaced->createLabel(c.kind);
        ASSERT_TRUE(placed && plain);
        LabelValidator::vec3f p, q;
        ASSERT_TRUE(placed->getPoint(c.point, p));
        ASSERT_TRUE(plain->getPoint(c.point, q));
        EXPECT_NEAR(p.x - q.x, 1.5f + c.dx, 1e-5);
        EXPECT_NEAR(p.y - q.y, -2.0f, 1e-5);
    }
}

TEST_F(LabelManagerTest, QuickReleaseSelectsWithoutMoving)
{
    auto a = add("a", 100, 100);
    ASSERT_TRUE(manager->onLeftDown(world(110, 110), 0.001));
    manager->onMouseMove(world(160, 160), true, false, 0.001);
    advance(150);
    EXPECT_TRUE(manager->onLeftUp(world(160, 160), 0.001));
    EXPECT_TRUE(a->screenMoves.empty());
    EXPECT_TRUE(manager->isSelected(a));
    EXPECT_TRUE(manager->getPreviewPoints().empty());
    // A quick release that ended no label press is left to the other managers.
    EXPECT_FALSE(manager->onLeftDown(world(700, 10), 0.001));
    advance(50);
    EXPECT_FALSE(manager->onLeftUp(world(700, 10), 0.001));
    // A release long after a press on nothing is no drag either.
    EXPECT_FALSE(manager->onLeftDown(world(700, 10), 0.001));
    advance(500);
    EXPECT_FALSE(manager->onLeftUp(world(710, 10), 0.001));
    EXPECT_FALSE(manager->onMouseMove(world(720, 10), true, false, 0.001));
}

TEST_F(LabelManagerTest, CloneAndDelete)
{
    add("label 0", 10, 10);
    add("label 1", 100, 10);
    add("label 2", 200, 10);
    add("label 4", 300, 10);
    manager->modifier = LabelGUIManager::Ctrl;
    for (double x : {20.0, 110.0, 210.0})
    {
        ASSERT_TRUE(manager->onLeftDown(world(x, 20), 0.001));
        advance(10);
        manager->onLeftUp(world(x, 20), 0.001);
    }
    ASSERT_EQ(manager->getSelection().size(), 3u);
    manager->cloneSelectedLabels();
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_EQ(labelKeys(), (std::vector<std::string>{"label 0", "label 1", "label 2", "label 3",
                                                     "label 4", "label 5", "label 6"}));
    for (const char* key : {"label 3", "label 5", "label 6"})
        EXPECT_EQ(dictionary->get("labels", key).lock()->getName(), key);

    ASSERT_TRUE(manager->onLeftDown(world(20, 20), 0.001));
    manager->deleteSelectedLabels();
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_EQ(labelKeys().size(), 6u);
    EXPECT_TRUE(dictionary->get("labels", "label 0").expired());
}

TEST_F(LabelManagerTest, InvalidateAllLabels)
{
    auto a = add("a", 0, 0);
    auto b = add("b", 0, 0);
    a->validate();
    b->validate();
    ASSERT_TRUE(a->isValid() && b->isValid());
    manager->invalidateAllLabels();
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(b->isValid());
}

TEST_F(LabelManagerTest, ResetHidesEveryLayer)
{
    EXPECT_TRUE(manager->isLayerVisible(0));
    EXPECT_FALSE(manager->isLayerVisible(-1));
    EXPECT_FALSE(manager->isLayerVisible(1));
    add("a", 100, 100);
    ASSERT_TRUE(manager->onLeftDown(world(110, 110), 0.001));
    manager->reset();
    EXPECT_FALSE(manager->isLayerVisible(0));
    EXPECT_TRUE(manager->getSelection().empty());
    EXPECT_FALSE(manager->isPlacing());
    EXPECT_FALSE(manager->onLeftDown(world(110, 110), 0.001));
}

TEST_F(LabelManagerTest, ProjectOnDirection)
{
    const point_t dir(0.6, 0.8);
    const struct
    {
        int lock;
        point_t d;
        bool locked;
        point_t expected;
    } cases[] = {
        {LabelGUIManager::LockShift, {3, 1}, true, dir * 2.6},
        {LabelGUIManager::LockX, {3, 1}, true, {3, 0}},
        {LabelGUIManager::LockY, {3, 1}, true, {0, 1}},
        {LabelGUIManager::NoLock, {3, 1}, false, {3, 1}},
    };
    for (const auto& c : cases)
    {
        manager->axisLock = c.lock;
        point_t d = c.d;
        EXPECT_EQ(manager->projectOnDirection(d, dir), c.locked) << c.lock;
        EXPECT_NEAR(d.x, c.expected.x, 1e-12) << c.lock;
        EXPECT_NEAR(d.y, c.expected.y, 1e-12) << c.lock;
    }
}

} // namespace label_manager_test
