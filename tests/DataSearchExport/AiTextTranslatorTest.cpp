/*
 * Checks the texts an AiTextTranslator gives for numeric codes, picture paths and timestamps.
 * Fixed texts are compared in one table-driven test. Dictionary texts depend on the language code
 * in the shared QSystem settings, so a test has to set that before it asks for them. Each test
 * gets its own translator from the fixture.
 */
#include "DataSearchExport/AiTextTranslator.h"
#include "System/qsystem.h"
#include "support/HostFixture.h"

#include <QDateTime>

#include <functional>

namespace {

class AiTextTranslatorTest : public HostFixture
{
protected:
    // Changes the process-wide settings, not the translator. The tests switch languages on one and
    // the same m_texts, so a translator that kept the language it was built with would fail them.
    static void SetLanguage(const QString& code)
    {
        QSystem::GetInstance()->m_stProductSettings.m_strLanguageCode = code;
    }

    Ambrel::AiTextTranslator m_texts;
};

struct FixedCase
{
    const char* what;
    // Built from a member function pointer, so the first argument is the object:
    // translate(m_texts, 0) with &T::TransGender runs m_texts.TransGender(0).
    std::function<std::string(Ambrel::AiTextTranslator&, int)> translate;
    int code;
    std::string text;
};

TEST_F(AiTextTranslatorTest, FixedTextsFollowTheirTablesAndFallBackToUnknown)
{
    using T = Ambrel::AiTextTranslator;
    // The ages stand at the borders between groups: 6 ends one and 7 starts the next, and so do 59
    // and 60. 60 itself already belongs to the group labelled ">60".
    const FixedCase cases[] = {
        {"gender 0", &T::TransGender, 0, "Male"},
        {"gender 1", &T::TransGender, 1, "Female"},
        {"gender 2", &T::TransGender, 2, "Unknown"},
        {"age -1", &T::TransAgeGroup, -1, "Unknown"},
        {"age 0", &T::TransAgeGroup, 0, "Child(0-6)"},
        {"age 6", &T::TransAgeGroup, 6, "Child(0-6)"},
        {"age 7", &T::TransAgeGroup, 7, "Children(7-13)"},
        {"age 14", &T::TransAgeGroup, 14, "Juvenile(14-19)"},
        {"age 20", &T::TransAgeGroup, 20, "Youth(20-39)"},
        {"age 59", &T::TransAgeGroup, 59, "Middle age(40-59)"},
        {"age 60", &T::TransAgeGroup, 60, "Old age(>60)"},
        {"mask 1", &T::TransMask, 1, "Unknown"},
        {"mask 2", &T::TransMask, 2, "Wear mask"},
        {"mask 3", &T::TransMask, 3, "No Mask"},
        {"beard 0", &T::TransBeard, 0, "Unknown"},
        {"beard 2", &T::TransBeard, 2, "Bearded"},
        {"beard 3", &T::TransBeard, 3, "No beard"},
        {"coat 2", &T::TransCoat, 2, "Long Sleeve"},
        {"coat 3", &T::TransCoat, 3, "Short sleeve"},
        {"trousers 4", &T::TransTrousers, 4, "Skirt"},
        {"trousers 5", &T::TransTrousers, 5, "Unknown"},
        // The hat's codes run the other way round.
        {"hat 2", &T::TransHat, 2, "Not Have"},
        {"hat 3", &T::TransHat, 3, "Have"},
        {"hat 4", &T::TransHat, 4, "Unknown"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(c.translate(m_texts, c.code), c.text) << c.what;
}

TEST_F(AiTextTranslatorTest, PersonTypesWithoutANameGiveAnEmptyText)
{
    EXPECT_EQ(m_texts.TransPersonType(0), "Normal User");
    EXPECT_EQ(m_texts.TransPersonType(1), "BlockList User");
    EXPECT_EQ(m_texts.TransPersonType(4), "VIP User");
    EXPECT_EQ(m_texts.TransPersonType(6), "Other User");
    // 0x100000000 is 2^32, whose low 32 bits are 0: cut to 32 bits it would give "Normal User"
    // instead of an empty text.
    for (qint64 type : {5LL, 7LL, -1LL, 0x100000000LL})
        EXPECT_EQ(m_texts.TransPersonType(type), "") << type;
}

TEST_F(AiTextTranslatorTest, DictionaryTextsAreInTheClientsLanguage)
{
    // Clothes colour 5 is red, bag 4 a backpack, glasses 3 sunglasses, emotion 1 a smile.
    SetLanguage("en");
    EXPECT_EQ(m_texts.TransCoatColor(5), "Red");
    EXPECT_EQ(m_texts.TransTrousersColor(5), "Red");
    EXPECT_EQ(m_texts.TransBag(4), "Backpack");
    EXPECT_EQ(m_texts.TransGlasses(3), "Sunglasses");
    EXPECT_EQ(m_texts.TransEmotion(1), "Smile");
    SetLanguage("zh_cn");
    EXPECT_EQ(m_texts.TransCoatColor(5), "\xE7\xBA\xA2\xE8\x89\xB2");
    SetLanguage("es");
    EXPECT_EQ(m_texts.TransCoatColor(5), "Rojo");
    SetLanguage("fr");
    EXPECT_EQ(m_texts.TransCoatColor(5), "Rouge");

    // A known colour in a language without texts gives an empty text, not "Unknown". "ZH_CN" shows
    // that the case of the language code counts.
    for (const char* other : {"de", "ZH_CN", ""}) {
        SetLanguage(other);
        EXPECT_EQ(m_texts.TransCoatColor(5), "") << other;
    }
    // A code the dictionary lacks is unknown in every language.
    EXPECT_EQ(m_texts.TransCoatColor(4711), "Unknown");
    EXPECT_EQ(m_texts.TransBag(-3), "Unknown");
}

TEST_F(AiTextTranslatorTest, FileNamesAreCutAtTheLastForwardSlashOnly)
{
    EXPECT_EQ(m_texts.TransFileName("Pictures/2026/car.jpg"), "car.jpg");
    EXPECT_EQ(m_texts.TransFileName("C:\\pictures\\car.jpg"), "C:\\pictures\\car.jpg");
    EXPECT_EQ(m_texts.TransFileName("/pictures/"), "");
    EXPECT_EQ(m_texts.TransFileName("car.jpg"), "car.jpg");
}

TEST_F(AiTextTranslatorTest, TimestampsAreLocalTimesOfTheirLow32Bits)
{
    // Built with Qt in the machine's own time zone, so the expected texts hold wherever the test
    // runs.
    const auto local = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).toString("yyyy-MM-dd hh:mm:ss").toStdString();
    };
    EXPECT_EQ(m_texts.TransTimestamp(0), local(0));
    EXPECT_EQ(m_texts.TransTimestamp(1767000000), local(1767000000));
    // Bit 32 is dropped: 4294967296 + 86400 leaves 86400, one day after the epoch.
    EXPECT_EQ(m_texts.TransTimestamp(0x100000000LL + 86400), local(86400));
}

} // namespace
