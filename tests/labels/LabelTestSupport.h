#pragma once
// Fixtures of the label tests: a font double with fixed metrics (every glyph 10 pixels wide,
// line height 12, so a line of n characters measures 10 n x 18), a report-tag factory holding
// one text tag "temp", one text tag "raw" whose value looks like a tag, and one picture tag
// "picture" of 64 x 48 pixels, and cameras that map world metres straight to pixels.

#include "labels/LabelValidator.h"
#include "project/Matrix4.h"
#include "rendering/OGLText.h"
#include "reports/ReportTag.h"
#include "reports/ReportTagFactory.h"
#include "reports/TextReportTag.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace labels_test
{

typedef Termivo::LabelValidator::vec2f vec2f;
typedef Termivo::LabelValidator::vec3f vec3f;
typedef Termivo::LabelValidator::vec4f vec4f;
typedef Termivo::LabelValidator::Fonts Fonts;
typedef Termivo::LabelValidator::Matrix Matrix;

/// A font without a texture whose glyphs (printable ASCII and the degree sign) are all
/// 10 x 12 pixels, with a line height of `lineHeight`.
inline Termivo::LabelValidator::Font fixedFont(int lineHeight = 12)
{
    ky::rendering::FontData data;
    data.lineHeight = lineHeight;
    for (int code = 0x20; code <= 0xB0; ++code)
        if (code < 0x7F || code == 0xB0)
        {
            ky::rendering::GlyphRecord g;
            g.code = code;
            g.width = 10.0f;
            g.height = 12.0f;
            data.glyphs.push_back(g);
        }
    auto font = boost::make_shared<ky::rendering::OGLText<wchar_t>>();
    font->setFontData(data);
    return font;
}

/// The regular, large and medium fonts of a view, told apart by their line heights 12, 24, 16.
inline Fonts fixedFonts()
{
    return {fixedFont(12), fixedFont(24), fixedFont(16)};
}

/// A picture tag of 64 x 48 pixels that counts its drawings.
class PictureTag : public Termivo::ReportTag
{
public:
    PictureTag() : ReportTag(L"", nullptr, parameter_map_t()) { path = L"picture"; }
    void insertIntoReport(wxRichTextCtrl&, const Termivo::ReportTagArguments&) override {}
    void getName(std::wstring& name) const override { name = L"Picture"; }
    bool isDrawableInLabel() const override { return true; }
    void getLabelSize(const Termivo::ReportTagArguments&, const Termivo::LabelValidator::Font&,
                      int& width, int& height) override
    {
        width = 64;
        height = 48;
    }
    void drawInLabel(const Termivo::ReportTagArguments&, double, int x, int y,
                     const Termivo::LabelValidator::Font&, double scale) override
    {
        drawnAt.push_back(vec2f(static_cast<float>(x), static_cast<float>(y)));
        drawnScale = scale;
    }

    std::vector<vec2f> drawnAt;
    double drawnScale = 0.0;
};

inline Termivo::ReportTagPtr textTag(const wchar_t* key, const wchar_t* value)
{
    parameter_map_t descriptor;
    descriptor["__tag__"] = std::wstring(key);
    descriptor["type"] = std::string("string");
    return boost::make_shared<Termivo::TextReportTag>(L"", nullptr, std::wstring(value),
                                                      descriptor);
}

struct TagFactory
{
    boost::shared_ptr<Termivo::ReportTagFactory> factory;
    boost::shared_ptr<PictureTag> picture;

    TagFactory()
    {
        factory = boost::make_shared<Termivo::ReportTagFactory>(nullptr, nullptr);
        picture = boost::make_shared<PictureTag>();
        factory->tags = {textTag(L"temp", L"21.5"), textTag(L"raw", L"<temp>"),
                         textTag(L"dash", L"-"), picture};
    }
};

/// World metres are pixels of a width x height viewport.
inline Matrix pixelCamera(int width, int height)
{
    return ky::math::orthographic(0, width, 0, height, -1, 1);
}

/// The label's "label" map; the test fails when there is none.
inline parameter_map_t& labelMap(Termivo::LabelValidator& label)
{
    parameter_map_t* map = label.getLabelMap();
    if (!map)
        throw std::logic_error("no label map");
    return *map;
}

/// A label kind whose viewport can be set without drawing.
template <class Kind> class Sized : public Kind
{
public:
    using Kind::Kind;
    void setViewport(int width, int height)
    {
        this->viewportWidth = width;
        this->viewportHeight = height;
    }
};

} // namespace labels_test
