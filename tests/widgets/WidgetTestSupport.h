#pragma once
// Small helpers of the window tests: descriptors in one line, a frame to host panels, the
// commit paths of text fields driven without focus (unreliable under Xvfb), and the Italian
// catalogues with a check that a field shows a text whole.

#include "core/DescriptorList.h"
#include "core/Translate.h"
#include "support/FieldText.h"
#include "widgets/StringDescriptorGUI.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/translation.h>

#include <string>

namespace widgets_test
{

inline ParamDescriptor makeDescriptor(const std::string& bind, const std::string& type,
                                      const std::wstring& name, const boost::any& def)
{
    ParamDescriptor d;
    d["bind"] = bind;
    d["type"] = type;
    if (!name.empty())
        d["name"] = name;
    if (!def.empty())
        d["default"] = def;
    return d;
}

/// The deferred work of handlers (alternative switches, tree navigation) runs here.
inline void runPendingEvents()
{
    wxTheApp->ProcessPendingEvents();
}

/// Types into the field and commits it as leaving the field would.
template <class Editor> void typeAndCommit(Editor& editor, const wxString& text)
{
    editor.getTextCtrl()->ChangeValue(text);
    wxFocusEvent lost(wxEVT_KILL_FOCUS, editor.getTextCtrl()->GetId());
    lost.SetEventObject(editor.getTextCtrl());
    editor.onTextKillFocus(lost);
}

/// The Italian catalogues of the material windows while it lives, for the toolkit's lookup and
/// for ky::translate (the program installs that translator at start), when `italian`; English
/// (no catalogue) otherwise.
class ItalianCatalogues
{
public:
    explicit ItalianCatalogues(bool italian) : italian(italian)
    {
        if (!italian)
            return;
        EXPECT_EQ(wxTranslations::Get(), nullptr);
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage(wxLANGUAGE_ITALIAN);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
        for (const char* name :
             {"wxZavokConstructionMaterialsPanel", "wxZavokConstructionMaterials2"})
            EXPECT_TRUE(translations->AddCatalog(name)) << name;
        ky::setTranslator(
            [](const char* english, std::wstring& result)
            { result = wxGetTranslation(wxString::FromUTF8(english)).ToStdWstring(); });
    }
    ~ItalianCatalogues()
    {
        if (!italian)
            return;
        ky::setTranslator(ky::translator_t());
        wxTranslations::Set(nullptr);
    }
    ItalianCatalogues(const ItalianCatalogues&) = delete;
    ItalianCatalogues& operator=(const ItalianCatalogues&) = delete;

private:
    bool italian;
};

using termivo_test::showsWhole;

/// A frame that owns the windows of one test and goes with it.
class HostFrame
{
public:
    HostFrame() : frame(new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(600, 400)))
    {
    }
    ~HostFrame()
    {
        runPendingEvents();
        delete frame;
    }
    wxFrame* get() const { return frame; }

private:
    wxFrame* frame;
};

} // namespace widgets_test
