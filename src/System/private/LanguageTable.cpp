/*
 * Builds the language section of the settings from a fixed table, as rows that are written and not
 * read. EditionLanguages puts the number of offered languages first and then has AddLanguage
 * append the same set of rows for each table entry, with the entry's number, counted from 1,
 * worked into every key.
 */
#include "System/private/LanguageTable.h"

#include "Common/Edition.h"
#include "System/private/ProductSections.h"

namespace Settings {
namespace {

// The prefix and the two language tags serve to build document names; one tag is for manuals, the
// other for legal pages.
struct Language
{
    const char* code;
    const char* name;
    const char* documentPrefix;
    const char* manualsIn;
    const char* legalPagesIn;
};

// The entries after these are not offered, but a user who selected one earlier keeps it.
constexpr int kOfferedLanguages = 3;

// The position decides the number in the keys, "en" being 1 and "turkish" 9, and whether a
// language is offered. Inserting or moving an entry renumbers those after it, so a stored number
// would then mean another language.
constexpr Language kLanguages[] = {
    {"en", "English", EDITION_NAME, "Eng", "Eng"},
    {"es", "Español", EDITION_NAME, "Eng", "Es"},
    {"fr", "Français", EDITION_NAME, "Eng", "Fr"},
    {"it", "Italiano", EXTRA_LANGUAGE_PREFIX, "Eng", "Eng"},
    {"pt", "Português", EXTRA_LANGUAGE_PREFIX, "Eng", "Eng"},
    {"ru", "Русский", EXTRA_LANGUAGE_PREFIX, "Eng", "Eng"},
    {"th", "ภาษาไทย", EXTRA_LANGUAGE_PREFIX, "th", "Eng"},
    {"latam_es", "Latina", EXTRA_LANGUAGE_PREFIX, "Eng", "Eng"},
    {"turkish", "Türk", EXTRA_LANGUAGE_PREFIX, "Eng", "Eng"},
};

void AddLanguage(Section& section, int entry, const Language& language)
{
    // For "fr" the license agreement becomes the edition name followed by "_License
    // Agreement_Fr.html". Passing all parts to one arg call replaces them in a single pass, so a
    // percent sign inside a part is not taken for a placeholder.
    const auto document = [&language](const char* title, const char* writtenIn, const char* type) {
        return QString("%1_%2_%3.%4").arg(language.documentPrefix, title, writtenIn, type);
    };

    // Spelled as the installed documents have it.
    const std::pair<QString, QString> values[] = {
        {"LanguageCode%1", language.code},
        {"StyleSheetFile%1DustyBlue", "General_Skin_en.css"},
        {"StyleSheetFile%1White", kWhiteStyleSheet},
        {"HelpFile%1", document("User's Manual", language.manualsIn, "pdf")},
        {"AttInstruct%1", document("Attendence Manual", language.manualsIn, "pdf")},
        {"AttIntruduction%1", document("Attendence Intrudution", "Eng", "pdf")},
        {"AcsInstruct%1", document("Access Manual", language.manualsIn, "pdf")},
        {"AcsIntruduction%1", document("Access Intrudution", "Eng", "pdf")},
        {"VisitorInstruct%1", document("Visitor Manual", "Eng", "pdf")},
        {"MonitorInstruct%1", document("Monitor Manual", "Eng", "pdf")},
        {"LicenseAgreementFile%1", document("License Agreement", language.legalPagesIn, "html")},
        {"UserPrivacyFile%1", document("Privacy Policy", language.legalPagesIn, "html")},
        {"UserExperienceFile%1", document("Experience Plan", "Eng", "html")},
        {"LanguageName%1", language.name},
    };
    // The number replaces "%1" wherever it stands in the key: entry 2 gives "LanguageCode2" and
    // "StyleSheetFile2White".
    for (const auto& [key, value] : values)
        section.rows.push_back({key.arg(entry), Constant{}, value, kWrite});
}

} // namespace

Section EditionLanguages()
{
    // The count written is 3, although the rows of all nine table entries follow.
    Section section{kLanguage, {{"LanguageCount", Constant{}, QString::number(kOfferedLanguages), kWrite}}};
    int entry = 0;
    for (const Language& language : kLanguages)
        AddLanguage(section, ++entry, language);
    return section;
}

} // namespace Settings
