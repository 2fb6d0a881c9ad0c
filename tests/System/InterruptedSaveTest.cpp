#include "System/private/SettingsTable.h"
#include "UICommonMdl/IniFile.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

void Save(UICommonMdl::CIniFile& file, QString text)
{
    Settings::Write(file, {{"Section", {{"Key", &text}}}});
}

/// The system ends the process at the write that passes the size limit.
void DieWhileSaving(UICommonMdl::CIniFile& file)
{
    constexpr rlimit kNothing{0, 0};
    constexpr rlimit kOnePage{4096, 4096};
    setrlimit(RLIMIT_CORE, &kNothing);
    setrlimit(RLIMIT_FSIZE, &kOnePage);
    std::signal(SIGXFSZ, SIG_DFL);
    Save(file, QString(2 * kOnePage.rlim_cur, 'x'));
}

TEST(InterruptedSaveTest, KilledProcessLeavesTheFileWholeAndWritable)
{
    const QString path = TempPath("SystemConfig.ini");
    UICommonMdl::CIniFile file(path);
    Save(file, "before");
    const QByteArray before = ReadFile(path);

    EXPECT_EXIT(DieWhileSaving(file), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(ReadFile(path), before);

    Save(file, "after");
    EXPECT_TRUE(ReadFile(path).contains("Key=after"));
}

} // namespace
