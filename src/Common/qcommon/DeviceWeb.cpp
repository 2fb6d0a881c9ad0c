#include "Common/qcommon.h"

#include "Common/DeviceLookup.h"
#include "VeskGUI/VeskMessageBox.h"
#include "kalp/Log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void QCommon::GotoDeviceConfigWeb(qint64 deviceId)
{
    using Box = VeskGUI::VeskMessageBox;
    const QString question =
        QObject::tr(
            "About to jump to the device web page through the IE browser, please confirm whether to continue?") +
        QObject::tr("(If the IE browser cannot log in, please use another browser.)");
    if (Box::ShowInformation(nullptr, QObject::tr("Prompt"), question, Box::Yes | Box::No) == Box::Yes)
        GotoSystemBrowser(GetDeviceWebUrl(deviceId));
}

std::string QCommon::GetDeviceWebUrl(qint64 deviceId)
{
    const auto device = Ambrel::FindDevice(deviceId);
    if (!device)
        return {};
    const bool withPort = device->loginType != ULVOLogic::DeviceInfo::kLoginByAddressOnly;
    return "http://" + device->address + (withPort ? ':' + std::to_string(device->port) : "");
}

void QCommon::GotoSystemBrowser(std::string url)
{
    if (url.empty()) {
        KALP_LOG(Warning, "url is null");
        return;
    }

    // Anything else could start a program. The address stays out of the log, since it may hold a password.
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() || address.host().isEmpty() || (address.scheme() != "http" && address.scheme() != "https")) {
        KALP_LOG(Warning, "Refused to open what is no valid web address, scheme:[%s]",
                 qUtf8Printable(address.scheme()));
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [address] {
        if (!QDesktopServices::openUrl(address))
            KALP_LOG(Error, "Cannot start a browser for %s", qUtf8Printable(address.host()));
    });
}
