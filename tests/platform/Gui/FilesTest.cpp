/*
 * Tests settings and XML storage by writing real files under a temporary path and reading them
 * back. The INI tests mix writes through the class with direct writes to the same file, so both
 * directions of exchange are covered. The XML test saves a document, loads it again and then makes
 * a load fail while a child handle is still held.
 */
#include "support/Files.h"
#include "UICommonMdl/IniFile.h"
#include "VeskGUI/VeskDomNodeResolve.h"

#include <gtest/gtest.h>

using UICommonMdl::CIniFile;
using VeskGUI::VeskDomNodeResolve;

TEST(IniFile, WritesUtf8AtOnceAndKeepsForeignKeys)
{
    const QString path = TempPath("a.ini");
    WriteFile(path, "[Other]\nPorts=1,2\nbroken line\n");
    CIniFile ini(path);
    EXPECT_TRUE(ini.WriteValue("Main", "Name", "Tür 一"));
    // The value 1LL << 40 needs more than 32 bits, so a narrowing conversion on the way would show
    // when it is read back.
    EXPECT_TRUE(ini.WriteValues("Main", {{"List", QStringList{"a", "b"}}, {"None", QStringList()}, {"Id", 1LL << 40}}));

    EXPECT_TRUE(ReadFile(path).contains("Tür 一"));
    EXPECT_EQ(ini.ReadValue("Other", "Ports").toString(), "1,2");
    EXPECT_EQ(ini.ReadValue("Main", "List").toString(), "a,b");
    // An empty list is stored as a present key with an empty value, so the default does not apply.
    EXPECT_EQ(ini.ReadValue("Main", "None", "default").toString(), "");
    EXPECT_EQ(ini.ReadValue("Main", "Id").toLongLong(), 1LL << 40);
    EXPECT_EQ(ini.ReadValue("Main", "Absent", 7).toInt(), 7);
    EXPECT_EQ(ini.ReadAllSecName(), (QStringList{"Main", "Other"}));
}

TEST(IniFile, NoticesAReplacedFileAndReportsAFailedWrite)
{
    const QString path = TempPath("a.ini");
    CIniFile ini(path);
    ASSERT_TRUE(ini.WriteValue("Main", "Key", 1));
    WriteFile(path, "[Main]\nKey=größer\n");
    EXPECT_EQ(ini.ReadValue("Main", "Key").toString(), "größer");
    // The parent of this path is a regular file, so nothing can be created below it and the write
    // has to fail.
    EXPECT_FALSE(CIniFile(path + "/below-a-file.ini").WriteValue("Main", "Key", 1));
}

TEST(DomNode, SavedDocumentReadsBackThroughHandlesThatOutliveTheRoot)
{
    VeskDomNodeResolve root;
    ASSERT_TRUE(root.CreateRootNode("Root"));
    EXPECT_TRUE(root.SetNodeValue("text is no child"));
    EXPECT_TRUE(root.CreateChildNode("First").SetNodeValue("<ü>"));
    EXPECT_TRUE(root.CreateChildNode("Second").SetAttribute("name", "a\"b"));
    ASSERT_TRUE(root.SaveXML(TempPath("a.xml")));

    ASSERT_TRUE(root.LoadXML(TempPath("a.xml")));
    EXPECT_EQ(root.GetChildNodeCount(), 2);
    EXPECT_EQ(root.FindChildByNodeName("First").GetNodeValue(), "<ü>");
    // With two children the valid indexes are 0 and 1; index 2 gives an empty node, not a crash.
    EXPECT_EQ(root.GetChild(2).GetNodeName(), "");
    const VeskDomNodeResolve second = root.GetChild(1);

    // A failed load leaves the root without a document, so changing and saving it are refused too,
    // while the handle taken before keeps its node.
    EXPECT_FALSE(root.LoadXML(TempPath("missing.xml")));
    EXPECT_FALSE(root.SetAttribute("name", "x"));
    EXPECT_FALSE(root.SaveXML(TempPath("a.xml")));
    EXPECT_EQ(second.GetAttribute("name", ""), "a\"b");
    EXPECT_EQ(second.GetAttribute("absent", "default"), "default");
}
