/*
 * Checks how paths are made absolute, cleaned and joined, and which folders are created on the
 * way. The central rule is that the last step of a path is taken for a file and not created,
 * unless a separator follows it. Most tests work below a temporary base folder and then look at
 * what really exists there. The last one lets several threads create the same folders at once.
 */
#include "Common/qcommon.h"
#include "support/Files.h"

#include <QDir>

#include <future>
#include <vector>

#include <gtest/gtest.h>

TEST(Paths, AbsolutePathCreatesTheFoldersButNotTheLastStep)
{
    const QString base = TempPath("base");
    const QString elsewhere = TempPath("elsewhere/file");
    const std::pair<QString, QString> cases[] = {{"", base},
                                                 {"name", base + "/name"},
                                                 {"a\\b\\c.txt", base + "/a/b/c.txt"},
                                                 {"d//e/", base + "/d/e"},
                                                 {base + "/f/file", base + "/f/file"}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(QGetAbsolutePath(path, base), expected);
    // "name" is absent because it was a last step; "a", "d" and "f" were passed on the way. In
    // "d//e/" the closing separator makes "e" a folder as well.
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a", "d", "f"}));
    EXPECT_TRUE(QDir(base + "/a/b").isEmpty());
    EXPECT_TRUE(QDir(base + "/d/e").exists());

    WriteFile(base + "/file", "x");
    // A plain file stands where a folder is needed, so the path comes back exactly as given,
    // backslashes included.
    EXPECT_EQ(QGetAbsolutePath("file\\below\\x", base), "file\\below\\x");
    EXPECT_EQ(QGetAbsolutePath(QGetUserDataDirPath() + "/Backup"), QGetUserDataDirPath() + "Backup");
}

TEST(Paths, ALeadingSeparatorOutsideOurFoldersIsWalkedFromTheBase)
{
    const QString base = TempPath("walked");
    EXPECT_EQ(QGetAbsolutePath("/EventPic//day/", base), base + "/EventPic/day");
    EXPECT_TRUE(QDir(base + "/EventPic/day").exists());
    EXPECT_FALSE(QDir("/EventPic").exists());

    const QString elsewhere = TempPath("elsewhere/file");
    // Even a complete path is appended to the base if it lies outside the known folders, so
    // nothing is created at its original place.
    EXPECT_EQ(QGetAbsolutePath(elsewhere, base), base + elsewhere);
    EXPECT_FALSE(QDir(TempPath("elsewhere")).exists());

    // The data folders count as absolute whatever the base.
    const QString data = QGetUserDataDirPath() + "Kept/file";
    EXPECT_EQ(QGetAbsolutePath(data, base), data);
    EXPECT_TRUE(QDir(QGetUserDataDirPath() + "Kept").exists());
}

TEST(Paths, FoldersOfAnyLengthAreMade)
{
    // Two names of 200 letters each stay within the usual limit of 255 for one name but make a
    // path of more than 400 characters, too long for a small fixed buffer.
    const QString folder = TempPath(QString(200, 'a') + '/' + QString(200, 'b'));
    EXPECT_EQ(QCommon::MakeSureDirectoryExist(qUtf8Printable(folder + "/file")), 0);
    EXPECT_TRUE(QDir(folder).exists() && QDir(folder).isEmpty());
    WriteFile(folder + "/file", "x");
    // The path needs a folder where a file already stands, which gives -1; an empty path needs
    // nothing and gives 0.
    EXPECT_EQ(QCommon::MakeSureDirectoryExist(qUtf8Printable(folder + "/file/below/")), -1);
    EXPECT_EQ(QCommon::MakeSureDirectoryExist(""), 0);
}

TEST(Paths, JoiningLeavesOneSeparator)
{
    EXPECT_EQ(QCommon::PatchPath("", "x"), "x");
    EXPECT_EQ(QCommon::PatchPath("dir", "x"), QCommon::PatchPath("dir/", "x"));
    // Each pair becomes one separator in a single pass, so three in a row leave two.
    EXPECT_EQ(QReomveRedundantChar("a//b///c//", '/'), "a/b//c/");
}

TEST(Paths, AFolderThatAnotherThreadJustMadeCountsAsMade)
{
    const QString deep = TempPath("race/a/b/c/d/e/f/g/h");
    std::vector<std::future<bool>> results;
    for (int thread = 0; thread < 8; ++thread) {
        // Odd and even threads use the two different functions, so they race each other as well as
        // themselves. The number is captured by value because the loop goes on changing it;
        // launch::async makes sure that each call gets a thread of its own.
        results.push_back(std::async(std::launch::async, [&, thread] {
            const QString file = deep + "/file";
            return thread % 2 ? QCommon::MakeSureDirectoryExist(qUtf8Printable(file)) == 0
                              : QGetAbsolutePath(file, TempPath()) == file;
        }));
    }
    for (auto& result : results)
        EXPECT_TRUE(result.get());
    EXPECT_TRUE(QDir(deep).exists());
}
