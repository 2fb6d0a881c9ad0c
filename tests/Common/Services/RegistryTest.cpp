/*
 * Checks the registry that finds services by resource name and the global record that plugins read
 * them from. Managers are added to the registry, which is then asked for single services or told
 * to fill a whole record. The record is looked at as a row of pointer-sized fields, so the tests
 * can say by position which were set and which stayed null. The last test follows notifications
 * from that record to the screen.
 */
#include "Common/InterfaceSetManager.h"
#include "Common/ModuleManager.h"
#include "DeviceFuncLogical/IDeviceFunctionManager.h"
#include "Startup/Startup.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <array>
#include <cstring>
#include <set>

using VeskPluginAPI::IAbstractResourceManager;
using VeskPluginAPI::IMoudleManager;

namespace {

// Carries whatever name it is given, so it can be found by name and yet be of a different type
// from the manager the name promises.
struct NamedManager : DeviceFuncLogical::IDeviceFunctionManager
{
    explicit NamedManager(const char* resourceName)
        : name(resourceName)
    {}

    std::string GetResourceName() const override { return name; }

    std::string name;
};

class Registry : public HostFixture
{
protected:
    Ambrel::CInterfaceSetManager m_registry;
};

using Fields = std::array<quintptr, 63>;
// Fails the build when the record changes size, since the positions and counts below would no
// longer fit.
static_assert(sizeof(Fields) == sizeof(IMoudleManager));

/// A record whose pointers are all set, and must not be followed.
IMoudleManager FullRecord()
{
    IMoudleManager record;
    // Fills each byte with 0x10, which makes every pointer non-null but of no use as an address.
    std::memset(static_cast<void*>(&record), 0x10, sizeof record);
    return record;
}

std::set<int> NullFields(const IMoudleManager& record)
{
    Fields fields;
    // Copying the bytes reads the fields as numbers without touching what they point to.
    std::memcpy(fields.data(), &record, sizeof record);
    std::set<int> positions;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i])
            positions.insert(i);
    }
    return positions;
}

} // namespace

TEST_F(Registry, FirstManagerWithTheExactNameServes)
{
    // Differs from the right name in its capitals only.
    NamedManager nearMiss("kivpluginmanager");
    NamedManager second("KIVPluginManager");
    NamedManager functions("DeviceFunction");
    EXPECT_EQ(m_registry.GetDeviceManager(), nullptr);

    // The host's services come before the second manager of the same name, so they must win. Null
    // is accepted as an entry too, once, like the others.
    const std::vector<IAbstractResourceManager*> added{nullptr, &nearMiss, &m_host.Services(), &second, &functions};
    for (IAbstractResourceManager* manager : added) {
        EXPECT_TRUE(m_registry.AddResourceManager(manager));
        EXPECT_FALSE(m_registry.AddResourceManager(manager));
    }

    // Starts with an entry to show that the list is replaced and not added to.
    std::vector<IAbstractResourceManager*> listed{&second};
    EXPECT_TRUE(m_registry.GetAllResourceManagers(listed));
    EXPECT_EQ(listed, added);
    EXPECT_EQ(m_registry.GetDeviceManager(), &m_host.Devices());
    EXPECT_EQ(m_registry.GetDeviceFunctionManager(), &functions);

    IMoudleManager record;
    m_registry.FillModuleManager(record);
    EXPECT_EQ(record.pUserManager, &m_host.Users());
}

TEST_F(Registry, ManagerOfAnotherTypeEmptiesOnlyTheServiceFields)
{
    NamedManager impostor("KIVPluginManager");
    m_registry.AddResourceManager(&impostor);

    IMoudleManager record = FullRecord();
    EXPECT_TRUE(m_registry.FillModuleManager(record));
    // 45 of the 63 fields are emptied and the other 18 keep their value. The call still returns
    // true.
    EXPECT_EQ(NullFields(record).size(), 45u);
    EXPECT_NE(record.pMainWindow, nullptr);
}

TEST(ModuleRecord, StartUpCopiesTheFieldsThatTheLibraryKeeps)
{
    Ambrel::AdoptHostModules(FullRecord());
    // Sixteen positions stay null, so 47 of the 63 fields are copied.
    EXPECT_EQ(NullFields(g_ModuleManager), std::set({2, 3, 5, 6, 15, 16, 17, 18, 22, 25, 26, 27, 29, 38, 61, 62}));
    // Clears the global record again, because its pointers lead nowhere and later tests share it.
    g_ModuleManager = {};
}

TEST(ModuleRecord, OnlyNotificationsOfFilesShowBothTexts)
{
    NoticeRecorder notices;
    for (int type = 0; type <= 5; ++type)
        g_ModuleManager.AddNotification("first", QString::number(type), type);

    ASSERT_TRUE(WaitUntil([&] { return notices.texts.size() == 6; }));
    EXPECT_EQ(notices.texts.join(','), "0,1,2,3,4,5");
    // The titles are joined in the order of the types: empty for 0, 1 and 5, and "first" for 2, 3
    // and 4.
    EXPECT_EQ(notices.titles.join(','), ",,first,first,first,");
}
