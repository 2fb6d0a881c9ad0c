/*
 * Reads and writes the XML list of HTTP servers, keeping each address encrypted in the file while
 * names stay readable. Reading resolves the current server's name to an index, and writing turns
 * the index back into a name. Both apply the same validity check, reading at its end and writing
 * before it builds anything. The key is fetched anew for each address, so no state lasts between
 * calls.
 */
#include "NetworkManager/HttpClient/ServerCluster.h"

#include "Encryption/Aes.h"
#include "VeskGUI/VeskDomNodeResolve.h"

#include <optional>

// The file: <UpgradeServer><CurrServer>name</CurrServer><Servers><Server name=".." svrurl="hex"/>...</Servers>.
// Addresses are enciphered under the deployment's server-cluster key and written as lower-case hexadecimal.

using VeskGUI::VeskDomNodeResolve;

namespace {

constexpr char kRoot[] = "UpgradeServer";
constexpr char kCurrent[] = "CurrServer";
constexpr char kServers[] = "Servers";
constexpr char kServer[] = "Server";
constexpr char kName[] = "name";
constexpr char kAddress[] = "svrurl";

/// The deployment's key; none when it has not supplied one.
std::optional<QByteArray> buildClusterKey()
{
    return Ambrel::GetDeploymentKey(Ambrel::DeploymentKey::ServerCluster);
}

bool isClusterInfoValid(const HttpServerClusterInfo& info)
{
    // The bounds are tested before the index is used; -1, the value for no current server, fails
    // here, as does any index into an empty list.
    if (info.currServer < 0 || info.currServer >= info.servers.size())
        return false;
    const HttpServerInfo& current = info.servers[info.currServer];
    return !current.name.isEmpty() && !current.svrurl.isEmpty();
}

int encryptClusterValue(const QByteArray& plain, QByteArray& cipher)
{
    const auto key = buildClusterKey();
    // A missing key is reported as a cipher failure, so callers have one error path.
    return key ? Ambrel::AES_EncryptWithKey(plain, cipher, *key) : Ambrel::ERR_CODE_CIPHER_FAILED;
}

/// False for a wrong key or a damaged value: a meaningless address must not pass for a server.
bool decryptClusterValue(const QByteArray& cipher, QByteArray& plain)
{
    const auto key = buildClusterKey();
    return key && Ambrel::AES_DecryptWithKey(cipher, plain, *key);
}

bool setNodeAttributeEncrypt(VeskDomNodeResolve& element, const QString& attribute, const QString& value)
{
    if (value.isEmpty())
        return element.SetAttribute(attribute, QString());
    QByteArray cipher;
    if (encryptClusterValue(value.toUtf8(), cipher) != Ambrel::ERR_CODE_OK)
        return false;
    // Cipher bytes are not valid text, so each becomes two hex digits: 16 bytes give 32
    // characters.
    return element.SetAttribute(attribute, QString::fromLatin1(cipher.toHex()));
}

bool readNodeAttributeDecrypt(const VeskDomNodeResolve& element, const QString& attribute, QString& value)
{
    const QString text = element.GetAttribute(attribute, QString());
    if (element.GetNodeName().isEmpty() || text.isEmpty())
        return false;
    QByteArray plain;
    // fromHex skips characters that are not hex digits instead of failing, so a damaged text can
    // only be noticed by the decryption.
    if (!decryptClusterValue(QByteArray::fromHex(text.toUtf8()), plain))
        return false;
    value = QString::fromUtf8(plain);
    return true;
}

bool setChildNodeValue(VeskDomNodeResolve& parent, const QString& name, const QString& text)
{
    // A child already there is reused, so setting a value twice does not add a second node. A node
    // with an empty name stands for one not found or not created.
    VeskDomNodeResolve child = parent.FindChildByNodeName(name);
    if (child.GetNodeName().isEmpty())
        child = parent.CreateChildNode(name);
    return !child.GetNodeName().isEmpty() && child.SetNodeValue(text);
}

bool addChildNode(VeskDomNodeResolve& parent, const QString& name, VeskDomNodeResolve& child)
{
    child = parent.CreateChildNode(name);
    return !child.GetNodeName().isEmpty();
}

} // namespace

bool ReadHttpServerClusterInfoFromXML(const QString& path, HttpServerClusterInfo& info)
{
    VeskDomNodeResolve root;
    if (!root.LoadXML(path))
        return false;
    const VeskDomNodeResolve current = root.FindChildByNodeName(kCurrent);
    if (current.GetNodeName().isEmpty())
        return false;
    const QString currentName = current.GetNodeValue();
    // Clears any index the caller passed in; if no server bears the current name, -1 remains and
    // the final check refuses the file.
    info.currServer = -1;
    const VeskDomNodeResolve servers = root.FindChildByNodeName(kServers);
    if (servers.GetNodeName().isEmpty())
        return false;

    // One bad entry fails the whole read, but entries appended before it stay in info, so its
    // content counts only when the result is true.
    for (int i = 0; i < servers.GetChildNodeCount(); ++i) {
        const VeskDomNodeResolve server = servers.GetChild(i);
        if (server.GetNodeName().isEmpty())
            return false;
        HttpServerInfo entry;
        entry.name = server.GetAttribute(kName, QString());
        if (entry.name.isEmpty() || !readNodeAttributeDecrypt(server, kAddress, entry.svrurl) || entry.svrurl.isEmpty())
            return false;
        // The loop goes on after a match, so the last of several equal names wins: for A, B, A
        // with A current, the index ends as 2.
        if (entry.name == currentName)
            info.currServer = i;
        info.servers.append(entry);
    }
    return isClusterInfoValid(info);
}

bool WriteHttpServerClusterInfoToXml(const HttpServerClusterInfo& info, const QString& path)
{
    // Must come first, because the current server is looked up by this index below.
    if (!isClusterInfoValid(info))
        return false;
    // A file that the reader would refuse must not replace a good one.
    for (const HttpServerInfo& server : info.servers)
        if (server.name.isEmpty() || server.svrurl.isEmpty())
            return false;

    VeskDomNodeResolve root;
    if (!root.CreateRootNode(kRoot) || !setChildNodeValue(root, kCurrent, info.servers[info.currServer].name))
        return false;
    VeskDomNodeResolve servers;
    if (!addChildNode(root, kServers, servers))
        return false;
    for (const HttpServerInfo& server : info.servers) {
        VeskDomNodeResolve element;
        if (!addChildNode(servers, kServer, element) || !element.SetAttribute(kName, server.name) ||
            !setNodeAttributeEncrypt(element, kAddress, server.svrurl))
            return false;
    }
    // The tree is built in memory and the path is first used here, so a failed encryption never
    // touches the file.
    return root.SaveXML(path);
}
