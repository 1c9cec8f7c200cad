#include "reports/SectionElementResultsReportTag.h"

#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "rendering/OGLText.h"
#include "reports/RichTextInsertion.h"
#include "reports/SectionResultsChart.h"
#include "reports/ViewPicture.h"

#include <GL/glew.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

using namespace ky::heat_conduction_2d;

SectionElementResultsReportTag::SectionElementResultsReportTag(
    const std::wstring& parentPath, const boost::shared_ptr<ky::UnitsManager>& units,
    const boost::any& value_, const parameter_map_t& descriptor_)
    : ReportTag(parentPath, units, descriptor_), value(value_)
{
    std::wstring key;
    ky::getWStringParameter("__tag__", descriptor, key);
    appendKey(key);
}

SectionElementResultsReportTag::~SectionElementResultsReportTag() = default;

void SectionElementResultsReportTag::getName(std::wstring& name) const
{
    ky::getWStringParameter("name", descriptor, name);
}

SectionRecordPtr SectionElementResultsReportTag::record() const
{
    if (const auto* base = boost::any_cast<SectionRecordPtr>(&value))
        return *base;
    if (const auto* p = boost::any_cast<boost::shared_ptr<SectionElementResultsInputGlaser13788>>(
            &value))
        return *p;
    if (const auto* p =
            boost::any_cast<boost::shared_ptr<SectionElementResultsInputGlaserSimulation>>(&value))
        return *p;
    if (const auto* p = boost::any_cast<boost::shared_ptr<SectionElementResultsInputSample>>(&value))
        return *p;
    return SectionRecordPtr();
}

void SectionElementResultsReportTag::getLabelSize(const ReportTagArguments& arguments,
                                                  const LabelFont&, int& width, int& height)
{
    width = 0;
    height = 0;
    const SectionRecordPtr r = record();
    if (!r)
        return;
    width = r->print_size.x;
    height = r->print_size.y;
    for (const auto& argument : arguments)
    {
        // Arguments come from documents: a value that is not an integer keeps the size.
        if (argument.first != L"width" && argument.first != L"height")
            continue;
        if (const std::optional<int> number = parseDecimalInt(argument.second))
            (argument.first == L"width" ? width : height) = *number;
    }
    width = clampInt(width, kMinSize, kMaxSize);
    height = clampInt(height, kMinSize, kMaxSize);
}

std::vector<wxImage> renderSectionResultImages(const wxFont& font, const SectionRecordPtr& record,
                                               const boost::shared_ptr<ky::UnitsManager>& units,
                                               int width, int height)
{
    std::vector<int> months{0};
    int widthKind = 0, labelKind = 0;
    if (const auto monthly = queryResultsInput<SectionElementResultsInputGlaser13788>(record))
    {
        widthKind = monthly->width_type;
        labelKind = monthly->label_type;
        if (monthly->print_month == -1)
            months = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        else
            months = {monthly->print_month};
    }
    std::vector<wxImage> images;
    for (int month : months)
    {
        wxBitmap bitmap(width, height, wxBITMAP_SCREEN_DEPTH);
        {
            wxMemoryDC dc(bitmap);
            if (font.IsOk())
                dc.SetFont(font);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(0, 0, width, height);
            drawSectionResults(dc, wxRect(0, 0, width, height), record, units, widthKind,
                               labelKind, month);
            dc.SelectObject(wxNullBitmap);
        }
        images.push_back(bitmap.ConvertToImage());
        frameImage(images.back(), 1);
    }
    return images;
}

void SectionElementResultsReportTag::insertIntoReport(wxRichTextCtrl& ctrl,
                                                      const ReportTagArguments& arguments)
{
    RichTextInsertion insertion(ctrl, false, true);
    const SectionRecordPtr r = record();
    if (!r)
    {
        insertion.writeStyled(L"-");
        return;
    }
    int width = 0, height = 0;
    getLabelSize(arguments, LabelFont(), width, height);
    const std::vector<wxImage> images =
        renderSectionResultImages(insertion.style.GetFont(), r, unitsManager, width, height);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ctrl.SetInsertionPoint(insertion.position);
    for (const wxImage& image : images)
        ctrl.WriteImage(image, wxBITMAP_TYPE_PNG);
    ctrl.SetInsertionPoint(insertion.position + static_cast<long>(images.size()));
}

void SectionElementResultsReportTag::drawInLabel(const ReportTagArguments& arguments, double,
                                                 int x, int y, const LabelFont& font,
                                                 double scale)
{
    const SectionRecordPtr r = record();
    // Without the label font there is no GL context to draw in either.
    if (!r || !font)
        return;
    int width = 0, height = 0;
    getLabelSize(arguments, font, width, height);
    if (cachedRecord != r || cachedWidth != width || cachedHeight != height)
    {
        if (!textures.empty())
            glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        textures.clear();
        const int pointSize = font->getLineHeight() > 0 ? font->getLineHeight() : 10;
        const wxFont chartFont(pointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                               wxFONTWEIGHT_NORMAL);
        const std::vector<wxImage> images =
            renderSectionResultImages(chartFont, r, unitsManager, width, height);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const wxImage& image : images)
        {
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexImage2D(GL_TEXTURE_2D, 0, 3, image.GetWidth(), image.GetHeight(), 0, GL_RGB,
                         GL_UNSIGNED_BYTE, image.GetData());
            textures.push_back(id);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        cachedRecord = r;
        cachedWidth = width;
        cachedHeight = height;
    }
    const double w = width * scale, h = height * scale;
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (std::size_t k = 0; k < textures.size(); ++k)
    {
        const double yk = y + double(k) * h;
        glBindTexture(GL_TEXTURE_2D, textures[k]);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2d(x, yk);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2d(x + w, yk);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2d(x + w, yk + h);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2d(x, yk + h);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

void SectionElementResultsReportTag::releaseGLResources()
{
    if (!textures.empty())
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    textures.clear();
    cachedRecord.reset();
    cachedWidth = -1;
    cachedHeight = -1;
    ReportTag::releaseGLResources();
}

} // namespace Termivo
