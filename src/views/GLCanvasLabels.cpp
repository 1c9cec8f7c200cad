// The labels of the result views on the main canvas: handing the label manager the camera,
// fonts and callback, and drawing the labels with the manager's drag preview.

#include "views/GLCanvas.h"

#include "labels/WorldSampleLabelValidator.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/OGLText.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"

#include <algorithm>

namespace Termivo
{

namespace
{

LabelValidator::Fonts labelFonts(const std::vector<std::shared_ptr<GLCanvas::text_t>>& fonts)
{
    // The labels hold boost pointers; each shares ownership with the canvas's font.
    LabelValidator::Fonts out;
    for (const auto& font : fonts)
        out.push_back(font ? LabelValidator::Font(font.get(), [font](GLCanvas::text_t*) {})
                           : LabelValidator::Font());
    return out;
}

} // namespace

LabelGUIManager* GLCanvas::getLabelManager() const
{
    return dynamic_cast<LabelGUIManager*>(labelManager.get());
}

void GLCanvas::connectLabelManager()
{
    if (LabelGUIManager* labels = getLabelManager())
    {
        labels->setCamera(camera.get(), labelFonts(fonts));
        labels->setLabelCallback(labelManagerCallback);
    }
}

void GLCanvas::drawLabels(const ky::math::vec4<float>& red)
{
    LabelGUIManager* labels = getLabelManager();
    if (viewMode < Temperature || !labels)
        return;
    const LabelValidator::Fonts labelFontList = labelFonts(fonts);
    const LabelValidator::Matrix& view = camera->getModelViewProjection();
    const bool interpolating = transitionTimer.IsRunning();
    for (const auto& entry : labels->getLabels())
    {
        const LabelValidatorPtr label =
            boost::dynamic_pointer_cast<LabelValidator>(entry.second.lock());
        if (!label)
            continue;
        label->setUnitsManager(unitsManager);
        if (!labels->isLayerVisible(label->getLayer()))
            continue;
        if (auto* sample = dynamic_cast<WorldSampleLabelValidator*>(label.get()))
        {
            // The sampled value follows the shown simulation and step.
            sample->setSampleSource(resultsManager);
            sample->invalidate();
        }
        glLineWidth(static_cast<float>(std::max(renderScale * 0.5, 1.0)));
        label->validate();
        label->draw(labelFontList, view, labels->isSelected(label), red, width, height,
                    interpolating, renderScale);
        glLineWidth(1.f);
    }
    const auto& preview = labels->getPreviewPoints();
    if (preview.empty() || renderScale != 1.0)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width - 1, height - 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    drawDashedLines(preview, red);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace Termivo
