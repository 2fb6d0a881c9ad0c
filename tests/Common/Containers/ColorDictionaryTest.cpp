/*
 * Checks colour lookups by code and by name against an XML file that is first missing, then cut
 * off, then complete; one record is reused, so each check sees what the latest lookup left there.
 */
#include "Common/ColorDictionaryInfo.h"
#include "UICommonMdl/CommonFun.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

// One test, because the skin folder is shared between test processes.
TEST(ColorDictionary, ReadsTheSkinsFileAndFallsBackToUnknown)
{
    const LogCapture log;
    const QString path = UICommonMdl::CommonFun::GetSkinPath("Ambrel/xml", "ColorDictionary.xml");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(path); });
    QFile::remove(path);
    ColorDictionaryInfo info;
    EXPECT_EQ(CColorDictionaryInfo().GetColorDictionaryByCode(0, info), -1);

    WriteFile(path, R"(<ColorDictionary><ColorInfo idCode="0"/>)");
    EXPECT_EQ(CColorDictionaryInfo().GetColorDictionaryByCode(0, info), -1);
    EXPECT_EQ(info.id, -1);
    EXPECT_EQ(log.Count("ColorDictionary.xml not exists"), 1);

    WriteFile(path, R"(<ColorDictionary><Skipped/>
        <ColorInfo id="1" idCode="-1" strInName="Unknown" strParam2="Other"/>
        <ColorInfo id="2" idCode="5" strInName="Red" strMemo="R&amp;D" strParam1="#f00"/>
        <ColorInfo id="3" idCode="5" strInName="Red"/><Foreign/></ColorDictionary>)");
    const CColorDictionaryInfo dictionary;
    std::vector<ColorDictionaryInfo> all;
    dictionary.GetColorDictionary(all);
    // The three ColorInfo elements and one of the two others make four. The last record has code
    // 0, which none of the ColorInfo elements here carries.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].idCode, 0u);

    EXPECT_EQ(dictionary.GetColorDictionaryByCode(5, info), 0);
    EXPECT_EQ(info.strMemo + info.strParam1, "R&D#f00");
    // Names are case sensitive. A miss returns -1 but still fills the record from the entry with
    // idCode -1: its strParam2 becomes the name, and -1 reads as 4294967295 in the unsigned
    // idCode.
    EXPECT_EQ(dictionary.GetColorDictionaryByInName("red", info), -1);
    EXPECT_EQ(info.strInName, "Other");
    EXPECT_EQ(info.idCode, 4294967295u);
    EXPECT_EQ(dictionary.GetColorDictionaryByInName("Red", info), 0);
    EXPECT_EQ(info.id, 2);
}
