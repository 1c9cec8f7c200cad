// Which language a template is written in: the words it shares with one language's shipped
// templates and not the other's.

#include "reports_core/TemplateLanguage.h"

#include <gtest/gtest.h>

namespace Termivo
{
namespace
{

const std::map<std::wstring, std::wstring> shipped = {
    {L"en_US", L"Thermal analysis report <project_name> Date: <date> Results Quantity Value "
               L"Thermal coupling coefficient L2D <lf2d> Boundary groups"},
    {L"it_IT", L"Relazione di analisi termica <project_name> Data: <date> Risultati Grandezza "
               L"Valore Coefficiente di accoppiamento termico L2D <lf2d> Gruppi di contorno "
               L"Umidit\u00E0 relativa"}};

TEST(TemplateLanguage, TheWordsOfOneLanguageAloneTellIt)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* fallback;
        const wchar_t* language;
    } cases[] = {
        {L"Thermal analysis report\n<project_name>\nDate: <date>", L"it_IT", L"en_US"},
        {L"Relazione di analisi termica\nData: <date>", L"en_US", L"it_IT"},
        // Changed by the user, mostly still English; capitals and accents read alike.
        {L"MY WALL\nResults\nValue <lf2d>\nRisultati", L"it_IT", L"en_US"},
        {L"UMIDIT\u00C0 RELATIVA <rh>", L"en_US", L"it_IT"},
        // Tags, numbers and words both languages share tell nothing: the fallback.
        {L"<project_name> <date> L2D <lf2d> 2024", L"it_IT", L"it_IT"},
        {L"Quantity Grandezza", L"en_US", L"en_US"},
        {L"", L"en_US", L"en_US"},
        {L"Ein neuer Bericht", L"it_IT", L"it_IT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(templateLanguage(c.text, shipped, c.fallback), c.language) << c.text;
}

TEST(TemplateLanguage, AnXmlTemplatesTextIsItsCharacterData)
{
    const std::wstring xml =
        L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\">"
        L"<paragraphlayout><paragraph><text fontweight=\"700\">Results</text></paragraph>"
        L"<paragraph><text>Date: &lt;date&gt; &amp; &quot;time&quot;</text>"
        L"<text>Value</text></paragraph></paragraphlayout></richtext>";
    const std::wstring text = templateXmlText(xml);
    for (const wchar_t* part : {L"Results", L"Date: <date> & \"time\"", L"Value"})
        EXPECT_NE(text.find(part), std::wstring::npos) << part;
    for (const wchar_t* markup : {L"fontweight", L"paragraph", L"richtext", L"700", L"ResultsDate"})
        EXPECT_EQ(text.find(markup), std::wstring::npos) << markup;
}

} // namespace
} // namespace Termivo
