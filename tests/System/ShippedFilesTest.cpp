#include "System/private/ShippedFiles.h"
#include "support/Files.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ShippedFilesTest, RecorderLanguageIsReplacedOnlyWhereFileAndTemplateExist)
{
    const QString templates = TempPath("templates");
    const QString program = TempPath("opt/Client");
    const QString language = TempPath("opt/Dorvex/Config/Lang.ini");
    WriteFile(program + "/client", "x");
    WriteFile(templates + "/Chn/Lang.ini", "Chinese");

    ShippedFiles::InstallRecorderLanguage(templates, program, true);
    EXPECT_FALSE(QFile::exists(language));

    WriteFile(language, "old");
    ShippedFiles::InstallRecorderLanguage(templates, program, false);
    EXPECT_EQ(ReadFile(language), "old");
    ShippedFiles::InstallRecorderLanguage(templates, program, true);
    EXPECT_EQ(ReadFile(language), "Chinese");
}
